#include "board_ui/solver_panel.h"

#include "board_ui/solver_info.h"
#include "board_ui/window_controls.h"
#include "platform/memory_use.h"
#include "rules/apply_move.h"
#include "solver/mate_solver.h"
#include "solver/solver_info.h"

#include <QApplication>

#include <cstring>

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

// The same position on the board with the same side to move.
bool SamePosition(const rules::PositionNode& a, const rules::PositionNode& b)
{
    return a.sideToMove == b.sideToMove && std::memcmp(a.board, b.board, sizeof a.board) == 0;
}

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
    const auto decision = solver::SolutionRun::Press(m_state);
    if (!decision)
        return;
    if (*decision == solver::PressDecision::ShowResolveHint) {
        CloseSolutionTree();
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
    CloseSolutionTree();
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
    if (!report.stopped && m_state.board.AnalysisMode && run.KeysComplete())
        BuildSolutionTree();
}

void SolverPanel::BuildSolutionTree()
{
    const WaitCursor hourglass;
    m_treeStart = m_state.game.history->First();
    // A solver of its own: the run's levels stay as its answers need them.
    solver::MateSolver search(m_setup.settings());
    // The board waits for the tree: a deep problem's is cut short and shown as far as found.
    const auto deadline = std::chrono::steady_clock::now() + TreeTimeLimit;
    search.SetProgressCallback([this, deadline](const solver::SearchProgress&) {
        platform::ProcessMessages();
        return m_window.isVisible() && std::chrono::steady_clock::now() < deadline;
    });
    solver::SolutionTree tree;
    m_setup.withInputClosed([&] {
        tree = solver::BuildSolutionTree(search, m_treeStart, m_state.puzzle.ProblemMoveCount, {});
    });
    if (tree.keys.empty() || !m_window.isVisible())
        return;
    m_tree = std::move(tree);
    if (!m_treeWindow) {
        m_treeWindow = std::make_unique<SolutionTreeWindow>(&m_window);
        m_treeWindow->onLineClicked
            = [this](const std::vector<rules::PackedMove>& line) { PlayTreeLine(line); };
    }
    ShowChosenKeyTree();
}

void SolverPanel::ShowChosenKeyTree()
{
    const rules::GameHistory& history = *m_state.game.history;
    if (!m_tree || !m_treeWindow || history.Size() < 2)
        return;
    for (const solver::TreeMove& key : m_tree->keys) {
        rules::PositionNode after {};
        rules::ApplyPackedMove(m_treeStart, after, key.move);
        if (!SamePosition(after, history.At(1)))
            continue;
        std::string note;
        if (m_tree->cut > 0)
            note = "kihagyva: " + std::to_string(m_tree->cut) + " védekezés és folytatás";
        if (m_tree->stopped)
            note = "megállítva: a fa az első " + std::to_string(TreeTimeLimit.count())
                + " másodperc eredménye";
        m_treeWindow->ShowTree(m_window, key, note);
        return;
    }
}

std::optional<rules::PackedMove> SolverPanel::NextDefenceOf(
    const std::vector<rules::PackedMove>& line) const
{
    if (line.empty() || !m_state.input.SolutionRunning || !m_state.input.MayMove
        || !m_state.game.history)
        return std::nullopt;
    const rules::GameHistory& history = *m_state.game.history;
    // The moves on the board so far must be the line's; then its next move, the defender's.
    const std::size_t played = history.CurrentIndex();
    if (played >= line.size() || played % 2 == 0 || !SamePosition(history.First(), m_treeStart))
        return std::nullopt;
    rules::PositionNode node = m_treeStart;
    for (std::size_t i = 0; i < played; ++i) {
        rules::PositionNode next {};
        rules::ApplyPackedMove(node, next, line[i]);
        if (!SamePosition(next, history.At(i + 1)))
            return std::nullopt;
        node = next;
    }
    return line[played];
}

void SolverPanel::PlayTreeLine(const std::vector<rules::PackedMove>& line)
{
    // Each defence of the line in turn, for as long as the machine's answers follow it.
    while (m_setup.playMove) {
        const std::optional<rules::PackedMove> defence = NextDefenceOf(line);
        if (!defence)
            return;
        const std::size_t before = m_state.game.history->CurrentIndex();
        m_setup.playMove(*defence);
        if (!m_state.game.history || m_state.game.history->CurrentIndex() <= before)
            return;
    }
}

void SolverPanel::CloseSolutionTree()
{
    m_tree.reset();
    if (m_treeWindow) {
        m_treeWindow->hide();
        m_treeWindow->TreeView1->clear();
    }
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
    ShowChosenKeyTree();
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
    facts.fileName = solver::CaptionFileName(m_setup.caption().toStdString());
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
    CloseSolutionTree();
    TForm8* window = m_setup.infoWindow();
    if (!window)
        return;
    window->hide();
    window->Memo1->Clear();
}

} // namespace board_ui
