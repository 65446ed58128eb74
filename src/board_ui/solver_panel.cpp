#include "board_ui/solver_panel.h"

#include "board_ui/solver_info.h"
#include "board_ui/window_controls.h"
#include "platform/memory_use.h"
#include "solver/mate_solver.h"
#include "solver/solver_info.h"

#include <QApplication>

namespace board_ui {

namespace {

// The hourglass for as long as the solver works.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

SolverPanel::SolverPanel(QWidget& window, const game::ModeRunState& state, SolverPanelSetup setup)
    : m_window(window)
    , m_state(state)
    , m_setup(std::move(setup))
    , Button5(MakeButton(&window, "Button5", QStringLiteral("Megoldás"), 249, 595))
{
    QObject::connect(Button5, &QPushButton::clicked, Button5, [this] { SolveProblem(); });
}

void SolverPanel::SetButtonShown(bool shown) { Button5->setVisible(shown); }

solver::SolutionSession& SolverPanel::Solution()
{
    if (!m_solution) {
        m_solutionSettings = m_setup.settings();
        m_solution = m_setup.makeSolution(m_solutionSettings);
    }
    return *m_solution;
}

void SolverPanel::ApplyChangedSettings()
{
    if (m_solution && m_setup.settings() != m_solutionSettings)
        m_solution.reset();
}

bool SolverPanel::MayChooseKey() const
{
    return m_state.input.SolutionRunning && m_solution && m_solution->KeysComplete();
}

solver::ElapsedSeconds SolverPanel::SecondsSinceSearchStart() const
{
    return [this] {
        return static_cast<std::int64_t>(platform::SecondsBetween(m_searchStart, m_setup.now()));
    };
}

void SolverPanel::SolveProblem()
{
    platform::Label& info = *m_setup.infoLine;
    const auto decision = solver::SolutionRun::Press(m_state, info.text().toStdString());
    if (!decision)
        return;
    if (*decision == solver::PressDecision::ShowResolveHint) {
        Solution().ShowStart();
        m_setup.renderMoveList();
        m_setup.redrawBoard();
        m_setup.showCurrent(game::DisplayMode::SideLabel);
        QFont bold = info.font();
        bold.setBold(true);
        info.setFont(bold);
        info.setText(QString::fromUtf8(
            solver::ResolveHint.data(), static_cast<qsizetype>(solver::ResolveHint.size())));
        m_setup.messageLine->clear();
        m_setup.backButton->setEnabled(false);
        return;
    }
    if (*decision == solver::PressDecision::ClearInfoAndSolve)
        info.clear();
    RunSolution();
}

void SolverPanel::RunSolution()
{
    const WaitCursor hourglass;
    ApplyChangedSettings();
    solver::SolutionSession& run = Solution();
    m_setup.exitButton->show();
    m_setup.messageLine->clear();
    m_setup.backButton->setEnabled(false);
    run.Begin();
    m_setup.renderMoveList();
    m_setup.redrawBoard();
    m_setup.showCurrent(game::DisplayMode::RedrawOnly);
    m_searchStart = m_setup.now();
    const solver::DriverReport report
        = Searching([&] { return run.Solve(SecondsSinceSearchStart()); });
    ShowDriverReport(report);
}

void SolverPanel::AnswerDefence()
{
    const WaitCursor hourglass;
    solver::SolutionSession& run = Solution();
    run.ListDefence();
    m_setup.renderMoveList();
    m_setup.showCurrent(game::DisplayMode::SolutionListing);
    m_setup.exitButton->show();
    m_searchStart = m_setup.now();
    m_setup.pause(m_setup.replyPause());
    const solver::DriverReport report
        = Searching([&] { return run.AnswerDefence(SecondsSinceSearchStart()); });
    if (!report.haltMessage.empty()) {
        m_setup.exitButton->hide();
        m_setup.stop(report.haltMessage);
        return;
    }
    ShowDriverReport(report);
}

solver::DriverReport SolverPanel::Searching(const std::function<solver::DriverReport()>& step)
{
    solver::DriverReport report;
    m_setup.withInputClosed([&] {
        solver::MateSolver& search = Solution().Solver();
        // The solver calls back every few milliseconds; a closed window ends the search.
        search.SetProgressCallback([this](const solver::SearchProgress&) {
            platform::ProcessMessages();
            return m_window.isVisible();
        });
        report = step();
        search.SetProgressCallback({});
    });
    return report;
}

void SolverPanel::ShowDriverReport(const solver::DriverReport& report)
{
    if (!report.stopped) {
        m_setup.renderMoveList();
        m_setup.redrawBoard();
        m_setup.showCurrent(game::DisplayMode::RedrawOnly);
        if (report.status)
            m_setup.setStatus(QString::fromStdString(report.status->text), report.status->bold);
    }
    m_setup.exitButton->hide();
}

void SolverPanel::ChooseKey(bool previous)
{
    const solver::DriverReport report = Solution().SelectKey(previous);
    m_setup.renderMoveList();
    m_setup.showCurrent(game::DisplayMode::RedrawOnly);
    if (report.status)
        m_setup.setStatus(QString::fromStdString(report.status->text), report.status->bold);
}

std::optional<rules::PackedMove> SolverPanel::WatchMateInN(const rules::PositionNode& node, int n)
{
    const WaitCursor hourglass;
    ApplyChangedSettings();
    std::optional<rules::PackedMove> first;
    Searching([&] {
        first = solver::WatchMateInN(Solution().Solver(), node, n);
        return solver::DriverReport {};
    });
    return first;
}

void SolverPanel::ShowInfo()
{
    TForm8* window = m_setup.infoWindow();
    if (!window || !m_state.game.history)
        return;
    solver::InfoFacts facts;
    facts.searching = !m_state.input.MayMove;
    facts.fileName = solver::CaptionFileName(m_window.windowTitle().toStdString());
    facts.current = m_state.game.history->Current();
    facts.moveText = m_state.game.MoveText;
    facts.allocatedBytes = platform::AllocatedBytes();
    facts.secondsSinceSearchStart = SecondsSinceSearchStart()();
    const solver::InfoText info
        = solver::SolverInfo(Solution().Solver(), Solution().Problem(), facts);
    window->ShowSolverInfo(m_window, info.caption, info.lines);
}

void SolverPanel::CloseInfo()
{
    TForm8* window = m_setup.infoWindow();
    if (!window)
        return;
    window->hide();
    window->Memo1->Clear();
}

} // namespace board_ui
