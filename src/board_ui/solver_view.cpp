// The mate solver in the main window: "Megoldás", the answers to the user's defence, the key
// moves under Alt+Up/Alt+Down and the information window under Alt+X. The solution run
// decides; this file shows its reports and keeps the window alive while the search runs.

#include "board_ui/main_window.h"
#include "board_ui/solver_info.h"
#include "platform/memory_use.h"
#include "solver/solver_info.h"

#include <QApplication>

namespace board_ui {

namespace {

// The hourglass for as long as the solver works.
class WaitCursor {
public:
    // The override cursor is pushed on construction and popped on destruction, so every return
    // path out of a scope holding one restores the cursor; copying is deleted because a copy would
    // pop it twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// The session is made on first use from the window's solver settings and then kept, so later calls
// reuse the same session and its solver.
solver::SolutionSession& TForm1::Solution()
{
    if (!m_solution)
        m_solution = m_core.makeSolution(m_services.solverSettings);
    return *m_solution;
}

// The session pointer is checked before KeysComplete, so asking whether a key may be chosen never
// makes a session.
bool TForm1::MayChooseKey() const
{
    return m_state.input.SolutionRunning && m_solution && m_solution->KeysComplete();
}

// Returns a function rather than a number: each call reads the clock anew, so the solver gets the
// current elapsed seconds as its search goes on. It captures this, so it must not outlive the
// window.
solver::ElapsedSeconds TForm1::SecondsSinceSearchStart() const
{
    return [this] {
        return static_cast<std::int64_t>(platform::SecondsBetween(m_searchStart, m_services.now()));
    };
}

void TForm1::SolveProblem()
{
    // Press decides from the run state and the info line's current text; no decision means the
    // press does nothing.
    const auto decision = solver::SolutionRun::Press(m_state, Label_info->text().toStdString());
    if (!decision)
        return;
    // The hint case shows the start position, puts the resolve hint in bold on the info line and
    // returns without searching.
    if (*decision == solver::PressDecision::ShowResolveHint) {
        Solution().ShowStart();
        RenderMoveList();
        RedrawBoard();
        ShowPosition(game::DisplayMode::SideLabel, m_state.game.history->Current());
        QFont bold = Label_info->font();
        bold.setBold(true);
        Label_info->setFont(bold);
        Label_info->setText(QString::fromUtf8(
            solver::ResolveHint.data(), static_cast<qsizetype>(solver::ResolveHint.size())));
        Label4->clear();
        Button11->setEnabled(false);
        return;
    }
    if (*decision == solver::PressDecision::ClearInfoAndSolve)
        Label_info->clear();
    RunSolution();
}

void TForm1::RunSolution()
{
    const WaitCursor hourglass;
    solver::SolutionSession& run = Solution();
    Button4->show();
    Label4->clear();
    Button11->setEnabled(false);
    run.Begin();
    RenderMoveList();
    RedrawBoard();
    ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    // The start time is taken just before the search, so the elapsed seconds given to Solve count
    // the search alone.
    m_searchStart = m_services.now();
    const solver::DriverReport report
        = Searching([&] { return run.Solve(SecondsSinceSearchStart()); });
    ShowDriverReport(report);
}

void TForm1::AnswerDefence()
{
    const WaitCursor hourglass;
    solver::SolutionSession& run = Solution();
    run.ListDefence();
    RenderMoveList();
    ShowPosition(game::DisplayMode::SolutionListing, m_state.game.history->Current());
    Button4->show();
    m_searchStart = m_services.now();
    // A predicate that is never true makes this wait out the whole reply pause while window
    // messages are still processed.
    PumpUntil([] { return false; }, m_services.replyPause);
    const solver::DriverReport report
        = Searching([&] { return run.AnswerDefence(SecondsSinceSearchStart()); });
    // A halt message ends the program through Stop instead of showing the report.
    if (!report.haltMessage.empty()) {
        Button4->hide();
        Stop(report.haltMessage);
        return;
    }
    ShowDriverReport(report);
}

solver::DriverReport TForm1::Searching(const std::function<solver::DriverReport()>& step)
{
    // The guard keeps input closed for the whole step, while the progress callback below keeps
    // processing messages.
    const InputGuard closed(*this);
    solver::MateSolver& search = Solution().Solver();
    // The solver calls back every few milliseconds; a closed window ends the search.
    search.SetProgressCallback([this](const solver::SearchProgress&) {
        platform::ProcessMessages();
        return isVisible();
    });
    const solver::DriverReport report = step();
    // The callback captures this and is cleared after the step, so no later search calls into it.
    search.SetProgressCallback({});
    return report;
}

void TForm1::ShowDriverReport(const solver::DriverReport& report)
{
    // A stopped report leaves the move list, board and status as they were; Button4 is hidden in
    // both cases.
    if (!report.stopped) {
        RenderMoveList();
        RedrawBoard();
        ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
        if (report.status)
            SetStatus(QString::fromStdString(report.status->text), report.status->bold);
    }
    Button4->hide();
}

void TForm1::SelectPreviousKey() { ChooseKey(true); }

void TForm1::SelectNextKey() { ChooseKey(false); }

void TForm1::ChooseKey(bool previous)
{
    const solver::DriverReport report = Solution().SelectKey(previous);
    RenderMoveList();
    ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    if (report.status)
        SetStatus(QString::fromStdString(report.status->text), report.status->bold);
}

// The search runs inside Searching only for its closed input and live window; the empty report it
// returns is discarded.
std::optional<rules::PackedMove> TForm1::WatchMateInN(const rules::PositionNode& node, int n)
{
    const WaitCursor hourglass;
    std::optional<rules::PackedMove> first;
    Searching([&] {
        first = solver::WatchMateInN(Solution().Solver(), node, n);
        return solver::DriverReport {};
    });
    return first;
}

void TForm1::ShowSolverInfo()
{
    if (!m_services.solverInfo || !m_state.game.history)
        return;
    solver::InfoFacts facts;
    // The window counts as searching while moves are closed to the user.
    facts.searching = !m_state.input.MayMove;
    facts.fileName = solver::CaptionFileName(windowTitle().toStdString());
    facts.current = m_state.game.history->Current();
    facts.moveText = m_state.game.MoveText;
    facts.allocatedBytes = platform::AllocatedBytes();
    // The trailing call evaluates the elapsed-seconds function once, at this moment.
    facts.secondsSinceSearchStart = SecondsSinceSearchStart()();
    const solver::InfoText info
        = solver::SolverInfo(Solution().Solver(), Solution().Problem(), facts);
    m_services.solverInfo->ShowSolverInfo(*this, info.caption, info.lines);
}

} // namespace board_ui
