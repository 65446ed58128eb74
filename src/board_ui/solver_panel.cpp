/*
 * Drives the solve button and each solver search of the board's modes. A press asks SolutionRun
 * whether to show a hint or run the solution. Each run, defence answer, tree build and mate-in-N
 * watch goes through SearchThread, with Hold closing the board's input until the Finish step on
 * the window's thread calls Release. While the search runs, progress snapshots are posted at most
 * every 50 ms for ShowInfo to read. After a complete analysis run a second search builds the
 * solution tree, whose window lets a click play its defences one at a time, each after the
 * machine's answer has arrived. StopSearch resets all of this pending state.
 */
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

// The same position on the board with the same side to move.
bool SamePosition(const rules::PositionNode& a, const rules::PositionNode& b)
{
    // Only the side to move and the raw board bytes are compared; other fields of the node, such
    // as its result, are ignored.
    return a.sideToMove == b.sideToMove && std::memcmp(a.board, b.board, sizeof a.board) == 0;
}

// How often a search's progress reaches the window: often enough for Alt+X, rarely enough to
// cost the search nothing.
constexpr std::chrono::milliseconds ProgressPostInterval { 50 };

} // namespace

SolverPanel::SolverPanel(QWidget& window, const game::ModeRunState& state, SolverPanelSetup setup)
    : m_window(window)
    , m_state(state)
    , m_setup(std::move(setup))
    , solveButton(MakeButton(&window, "Button5", QStringLiteral("Megoldás"), 249, 595))
{
    QObject::connect(solveButton, &QPushButton::clicked, solveButton, [this] { SolveProblem(); });
    // Each defence answer waits out one pause, after which AnswerAfterPause starts its search.
    m_replyTimer.setSingleShot(true);
    QObject::connect(
        &m_replyTimer, &QTimer::timeout, &m_replyTimer, [this] { AnswerAfterPause(); });
}

SolverPanel::~SolverPanel() { StopSearch(); }

void SolverPanel::SetButtonShown(bool shown) { solveButton->setVisible(shown); }

// The pause before an answer counts as busy, the same as a running search.
bool SolverPanel::Busy() const { return m_search.Running() || m_replyTimer.isActive(); }

void SolverPanel::StopSearch()
{
    // The timer stops first, so a waiting pause cannot start a search once this returns. The
    // thread is then joined before the flags and snapshots are reset.
    m_replyTimer.stop();
    // The genre searches poll their own flag: it stops them at once.
    if (m_genreSolver && m_search.Running())
        m_genreSolver->RequestStop();
    m_search.Stop();
    m_solverInUse = false;
    m_treeLine.reset();
    m_progressPuzzle.reset();
    // Only a step still under way cancels the session's step and hides the exit button.
    if (m_stepPending) {
        m_stepPending = false;
        if (m_solution)
            m_solution->Cancel();
        m_setup.exitButton->hide();
    }
    Release();
}

void SolverPanel::Hold()
{
    // m_holding pairs Hold with Release, so repeated calls push one override cursor and one input
    // hold, which one Release undoes.
    if (m_holding)
        return;
    m_holding = true;
    m_setup.holdInput(true);
    // The hourglass for as long as the solver works.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void SolverPanel::Release()
{
    if (!m_holding)
        return;
    m_holding = false;
    QApplication::restoreOverrideCursor();
    m_setup.holdInput(false);
}

solver::SolutionSession& SolverPanel::Solution()
{
    // The session is made on first use with the settings of that moment, which are kept for
    // ApplyChangedSettings to compare.
    if (!m_solution) {
        m_solutionSettings = m_setup.settings();
        m_solution = m_setup.makeSolution(m_solutionSettings);
    }
    return *m_solution;
}

void SolverPanel::ApplyChangedSettings()
{
    // A dropped session is remade by the next Solution() call. In the shown code this is called
    // only after StopSearch, since a running step holds the session by reference.
    if (m_solution && m_setup.settings() != m_solutionSettings)
        m_solution.reset();
}

bool SolverPanel::MayChooseKey() const
{
    // Choosing needs at least one genre choice and no search or pause under way; otherwise the run
    // must be on, idle and have all its keys.
    if (GenrePosed())
        return m_genreSolution && !m_genreSolution->choices.empty() && !Busy();
    return m_state.input.SolutionRunning && m_solution && !Busy() && m_solution->KeysComplete();
}

solver::ElapsedSeconds SolverPanel::SecondsSinceSearchStart() const
{
    // A copy of the clock: the search thread calls it.
    return [start = m_searchStart, now = m_setup.clock()] {
        return static_cast<std::int64_t>(platform::SecondsBetween(start, now()));
    };
}

solver::ProgressCallback SolverPanel::ReportProgress(
    const SearchThread::Job& job, const game::PuzzleWork* work)
{
    // Runs on the search thread, which alone reads `work` meanwhile.
    return [this, &job, work, last = std::chrono::steady_clock::time_point {}](
               const solver::SearchProgress& progress) mutable {
        const auto now = std::chrono::steady_clock::now();
        if (now - last >= ProgressPostInterval) {
            last = now;
            std::optional<game::PuzzleState> puzzle;
            // The puzzle state is copied here on the search thread, so the posted step carries a
            // snapshot and not `work`.
            if (work)
                puzzle = work->State().puzzle;
            // Through Post, a step of a stopped or replaced run is dropped before it touches
            // m_progress.
            job.Post([this, progress, puzzle = std::move(puzzle)] {
                m_progress = progress;
                if (puzzle)
                    m_progressPuzzle = puzzle;
            });
        }
        return !job.Stopped();
    };
}

void SolverPanel::StartStep(SessionStep step, std::function<void(const solver::DriverReport&)> then)
{
    solver::SolutionSession& session = Solution();
    // The search works on a copy of the session's puzzle work, which session.Finish receives back
    // with the report on the window's thread.
    std::shared_ptr<game::PuzzleWork> work = session.WorkCopy();
    m_stepPending = true;
    m_solverInUse = true;
    // The snapshot is set before the search, so ShowInfo has a problem state straight away.
    m_progressPuzzle = work->State().puzzle;
    Hold();
    m_search.Start([this, &session, work, step = std::move(step), then = std::move(then),
                       elapsed = SecondsSinceSearchStart()](
                       const SearchThread::Job& job) -> SearchThread::Finish {
        solver::MateSolver& search = session.Solver();
        search.SetProgressCallback(ReportProgress(job, work.get()));
        const solver::DriverReport report = step(session, *work, elapsed);
        // The callback is cleared before the work returns, because it refers to `job`, which ends
        // with the thread's lambda.
        search.SetProgressCallback({});
        return [this, &session, work, report, then] {
            // The flags are reset and the input released before `then`, so `then` may start the
            // next step, as PlayTreeLine does through playMove.
            m_stepPending = false;
            m_solverInUse = false;
            m_progressPuzzle.reset();
            session.Finish(*work, report);
            Release();
            then(report);
        };
    });
}

void SolverPanel::SolveProblem()
{
    // The run's own search finishes first; a solution tree still being built is dropped.
    if (m_stepPending)
        return;
    StopSearch();
    if (GenrePosed()) {
        SolveGenre();
        return;
    }
    platform::Label& info = *m_setup.infoLine;
    const auto decision = solver::SolutionRun::Press(m_state);
    if (!decision)
        return;
    // The hint path returns to the start position, shows the hint in bold and starts no search.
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
    // A new solve replaces whatever search was under way.
    StopSearch();
    ApplyChangedSettings();
    CloseSolutionTree();
    solver::SolutionSession& run = Solution();
    m_setup.exitButton->show();
    m_setup.messageLine->clear();
    m_setup.backButton->setEnabled(false);
    // Begin comes before the redraw, so the move list and board show the run's start.
    run.Begin();
    m_setup.renderMoveList();
    m_setup.redrawBoard();
    m_setup.showCurrent(game::DisplayMode::RedrawOnly);
    // The elapsed clock that the search sees counts from here.
    m_searchStart = m_setup.clock()();
    StartStep([](solver::SolutionSession& session, game::PuzzleWork& work,
                  const solver::ElapsedSeconds& elapsed) { return session.Solve(work, elapsed); },
        [this](const solver::DriverReport& report) {
            ShowDriverReport(report);
            // The tree is built only after a run that was not stopped, in analysis mode, with
            // every key found.
            if (!report.stopped && m_state.board.AnalysisMode && Solution().KeysComplete())
                BuildSolutionTree();
        });
}

void SolverPanel::BuildSolutionTree()
{
    // The tree start is the history's first position, which ShowChosenKeyTree and NextDefenceOf
    // compare against.
    m_treeStart = m_state.game.history->First();
    // A solver of its own, made here and used only by the search thread: the run's levels
    // stay as its answers need them.
    auto search = std::make_shared<solver::MateSolver>(m_setup.settings());
    Hold();
    m_search.Start([this, search, start = m_treeStart, moves = m_state.puzzle.ProblemMoveCount](
                       const SearchThread::Job& job) -> SearchThread::Finish {
        // The board waits for the tree: a deep problem's is cut short and shown as far as
        // found.
        const auto deadline = std::chrono::steady_clock::now() + TreeTimeLimit;
        search->SetProgressCallback([&job, deadline](const solver::SearchProgress&) {
            return !job.Stopped() && std::chrono::steady_clock::now() < deadline;
        });
        auto tree = std::make_shared<solver::SolutionTree>(
            solver::BuildSolutionTree(*search, start, moves, {}));
        search->SetProgressCallback({});
        // Release comes first; a tree with no keys leaves m_tree and the window as they were.
        return [this, tree] {
            Release();
            if (tree->keys.empty())
                return;
            m_tree = std::move(*tree);
            // The window is made once, as a child of the main window, and reused.
            if (!m_treeWindow) {
                m_treeWindow = std::make_unique<SolutionTreeWindow>(&m_window);
                m_treeWindow->onLineClicked
                    = [this](const std::vector<rules::PackedMove>& line) { PlayTreeLine(line); };
            }
            ShowChosenKeyTree();
        };
    });
}

void SolverPanel::ShowChosenKeyTree()
{
    const rules::GameHistory& history = *m_state.game.history;
    if (!m_tree || !m_treeWindow || history.Size() < 2)
        return;
    // The key shown is the one whose move leads to the history's second position; when no key
    // matches, nothing is shown.
    for (const solver::TreeMove& key : m_tree->keys) {
        rules::PositionNode after {};
        rules::ApplyPackedMove(m_treeStart, after, key.move);
        if (!SamePosition(after, history.At(1)))
            continue;
        std::string note;
        if (m_tree->cut > 0)
            note = "kihagyva: " + std::to_string(m_tree->cut) + " védekezés és folytatás";
        // When the build was stopped, this note replaces the cut-count note.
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
    // An odd count means the defender is to move. For example, for the line key, d1, r1, d2 with 3
    // moves played, the three are checked and d2 is returned; with 1 played it is d1.
    if (played >= line.size() || played % 2 == 0 || !SamePosition(history.First(), m_treeStart))
        return std::nullopt;
    rules::PositionNode node = m_treeStart;
    for (std::size_t i = 0; i < played; ++i) {
        rules::PositionNode next {};
        rules::ApplyPackedMove(node, next, line[i]);
        // Every played move must match the line's move at that place, not just the final position.
        if (!SamePosition(next, history.At(i + 1)))
            return std::nullopt;
        node = next;
    }
    return line[played];
}

void SolverPanel::PlayTreeLine(const std::vector<rules::PackedMove>& line)
{
    // Each defence of the line in turn, for as long as the machine's answers follow it: the
    // next one once the answer to this one has arrived.
    m_treeLine.reset();
    const std::optional<rules::PackedMove> defence = NextDefenceOf(line);
    if (!defence || !m_setup.playMove)
        return;
    m_setup.playMove(*defence);
    // Busy means the machine's answer is under way, and its finish in AnswerAfterPause plays the
    // line's next defence. When not busy, the line ends here.
    if (Busy())
        m_treeLine = line;
}

void SolverPanel::CloseSolutionTree()
{
    m_treeLine.reset();
    m_tree.reset();
    // The genre solution is dropped together with the tree.
    m_genreSolution.reset();
    if (m_treeWindow) {
        m_treeWindow->hide();
        m_treeWindow->TreeView1->clear();
    }
}

void SolverPanel::AnswerDefence()
{
    StopSearch();
    solver::SolutionSession& run = Solution();
    // The defence is listed before the pause, so it shows on the board while the pause runs.
    run.ListDefence();
    m_setup.renderMoveList();
    m_setup.showCurrent(game::DisplayMode::SolutionListing);
    m_setup.exitButton->show();
    m_searchStart = m_setup.clock()();
    // The board stays closed through the pause and the search.
    m_stepPending = true;
    Hold();
    m_replyTimer.start(m_setup.replyPause());
}

void SolverPanel::AnswerAfterPause()
{
    StartStep(
        [](solver::SolutionSession& session, game::PuzzleWork& work,
            const solver::ElapsedSeconds& elapsed) { return session.AnswerDefence(work, elapsed); },
        [this](const solver::DriverReport& report) {
            // A halt message stops the program through the setup's service; the report is not
            // shown and no tree line goes on.
            if (!report.haltMessage.empty()) {
                m_setup.exitButton->hide();
                m_setup.stop(report.haltMessage);
                return;
            }
            ShowDriverReport(report);
            if (m_treeLine) {
                const std::vector<rules::PackedMove> line = std::move(*m_treeLine);
                PlayTreeLine(line);
            }
        });
}

void SolverPanel::ShowDriverReport(const solver::DriverReport& report)
{
    // A stopped report leaves the board as it is; the exit button is hidden either way.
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
    if (GenrePosed()) {
        if (!m_genreSolution || m_genreSolution->choices.empty())
            return;
        std::size_t& chosen = m_genreSolution->chosen;
        // The choice stays at the ends: back from 0 and forward from the last are ignored.
        if (previous && chosen > 0)
            --chosen;
        else if (!previous && chosen + 1 < m_genreSolution->choices.size())
            ++chosen;
        ShowGenreChoice();
        return;
    }
    const solver::DriverReport report = Solution().SelectKey(previous);
    m_setup.renderMoveList();
    m_setup.showCurrent(game::DisplayMode::RedrawOnly);
    if (report.status)
        m_setup.setStatus(QString::fromStdString(report.status->text), report.status->bold);
    // The tree window follows the new key, if a tree exists.
    ShowChosenKeyTree();
}

void SolverPanel::WatchMateInN(const rules::PositionNode& node, int n, WatchResult found)
{
    StopSearch();
    ApplyChangedSettings();
    solver::MateSolver& search = Solution().Solver();
    m_solverInUse = true;
    Hold();
    m_search.Start([this, &search, node, n, found = std::move(found)](
                       const SearchThread::Job& job) -> SearchThread::Finish {
        // Without puzzle work, the progress posts carry no puzzle snapshot.
        search.SetProgressCallback(ReportProgress(job, nullptr));
        const std::optional<rules::PackedMove> first = solver::WatchMateInN(search, node, n);
        search.SetProgressCallback({});
        return [this, first, found] {
            m_solverInUse = false;
            Release();
            found(first);
        };
    });
}

void SolverPanel::ShowInfo()
{
    TForm8* window = m_setup.infoWindow();
    if (!window || !m_state.game.history)
        return;
    solver::InfoFacts facts;
    // The solver belongs to the search thread while it runs: its last report stands for it.
    facts.searching = !m_state.input.MayMove || m_solverInUse;
    facts.progress = m_progress;
    // The loaded file's name; a position set up in the editor has only the caption's words.
    const std::string& file = m_state.game.sourceFile;
    facts.fileName = solver::CaptionFileName(file.empty() ? m_setup.caption().toStdString() : file);
    facts.current = m_state.game.history->Current();
    facts.moveText = m_state.game.MoveText;
    facts.allocatedBytes = platform::AllocatedBytes();
    // The copied clock is called at once: seconds since the last search start.
    facts.secondsSinceSearchStart = SecondsSinceSearchStart()();
    const solver::ProblemState& problem
        = m_progressPuzzle ? *m_progressPuzzle : Solution().Problem();
    const solver::InfoText info = solver::SolverInfo(Solution().Solver(), problem, facts);
    window->ShowSolverInfo(m_window, info.caption, info.lines);
}

void SolverPanel::CloseInfo()
{
    // Closing the info window also closes and empties the solution tree.
    CloseSolutionTree();
    TForm8* window = m_setup.infoWindow();
    if (!window)
        return;
    window->hide();
    window->infoMemo->Clear();
}

} // namespace board_ui
