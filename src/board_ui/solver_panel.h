#pragma once

// The mate solver's part of the main window: the "Megoldás" button, the solution run's
// reports, the key moves under Alt+Up/Alt+Down and the information window under Alt+X. The
// solution run decides; the panel shows its reports. Every search runs on a thread of its
// own while the window stays live with the board closed; its result arrives as an event.

#include "board_ui/search_thread.h"
#include "game/display_mode.h"
#include "game/mode_run_state.h"
#include "platform/clock.h"
#include "platform/label.h"
#include "solver/genre_solver.h"
#include "solver/solution_session.h"
#include "solver/solution_tree.h"
#include "solver/solve_genre.h"

#include <QDateTime>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace board_ui {

class TForm8;
class SolutionTreeWindow;

// What the panel takes from the window around it. The window's services are read when used:
// its owner may change them after the window is made.
struct SolverPanelSetup {
    std::function<std::unique_ptr<solver::SolutionSession>(const solver::SolverSettings&)>
        makeSolution;
    std::function<solver::SolverSettings()> settings;
    // The window's clock, handed to a search that times itself on its own thread.
    std::function<platform::NowFunction()> clock;
    // The pause before the machine answers a defence.
    std::function<std::chrono::milliseconds()> replyPause;
    // The window's caption, which names the work when no file was loaded.
    std::function<QString()> caption;
    // The information window; none in windows that do not show it.
    std::function<TForm8*()> infoWindow;
    // The window's controls the panel writes to but does not own: the info line, the
    // message line, "Visszalépés" and "Exit" (the stop button of a search).
    platform::Label* infoLine = nullptr;
    platform::Label* messageLine = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* exitButton = nullptr;
    // The window's views: the move list, the empty board, the current position in a mode.
    std::function<void()> renderMoveList;
    std::function<void()> redrawBoard;
    std::function<void(game::DisplayMode)> showCurrent;
    std::function<void(const QString& text, bool bold)> setStatus;
    // Closes the board to moves and commands (true) and opens it again (false), in pairs.
    std::function<void(bool)> holdInput;
    // Shows an internal inconsistency and ends the program.
    std::function<void(const std::string&)> stop;
    // Plays a move on the board as the user's drag would (a defence from the solution tree).
    std::function<void(rules::PackedMove)> playMove;
    // The move list shows these lines and nothing else (another genre's solutions).
    std::function<void(game::MoveLines)> listLines;
};

class SolverPanel {
public:
    // Makes "Megoldás" on `window`.
    SolverPanel(QWidget& window, const game::ModeRunState& state, SolverPanelSetup setup);
    ~SolverPanel();
    SolverPanel(const SolverPanel&) = delete;
    SolverPanel& operator=(const SolverPanel&) = delete;

    void SetButtonShown(bool shown);
    // "Megoldás".
    void SolveProblem();
    // The machine's answer to the user's defence, just made on the board: after the pause
    // before an answer, searched while the window stays live.
    void AnswerDefence();
    // A search or the pause before an answer is under way.
    bool Busy() const;
    // Ends the search or pause under way at once (the window closes, the mode ends, the
    // program ends); its result is dropped and the board opens again.
    void StopSearch();
    // Alt+Up/Alt+Down over the key moves, once the keys are all known.
    bool MayChooseKey() const;
    void ChooseKey(bool previous);
    // Alt+X.
    void ShowInfo();
    // Hides the information window and the solution tree and drops their text: they belong
    // to the ending run.
    void CloseInfo();
    // Searches the first move of the shortest mate in at most n moves for the side to move of
    // `node` with the board closed and the window live, then gives it to `found` (nothing when
    // there is none).
    using WatchResult = std::function<void(std::optional<rules::PackedMove>)>;
    void WatchMateInN(const rules::PositionNode& node, int n, WatchResult found);
    // A self- or reflex-mate posed in the analyser, the user's attacking move just made and
    // the defender to move with moves left: the machine defends.
    bool MachineDefends() const;
    // The machine's defence, searched while the window stays live, then played on the board.
    void AnswerGenreMove();

private:
    // Help-, self- and reflex-mates have no solution run: "Megoldás" searches every solution
    // or key at once, lists them and shows the chosen one's tree; Alt+Up/Alt+Down choose.
    struct GenreSolution {
        game::MoveLines lines; // the move list's
        std::size_t firstChoice = 0; // the line of the first solution or key
        std::vector<std::string> choices; // the solutions' or keys' texts
        std::size_t chosen = 0;
    };
    bool GenrePosed() const;
    solver::GenreSolver& GenreSearch();
    void SolveGenre();
    void ShowGenreSolution(solver::SolutionTree tree, std::vector<std::string> helpLines,
        const solver::HelpOutcome& help);
    void ShowGenreChoice();

    solver::SolutionSession& Solution();
    // Drops the session when the window's solver settings changed since it was made: a new
    // solve then runs with them.
    void ApplyChangedSettings();
    void RunSolution();
    // A step of the solution run on the search thread, on a copy of the state; `then` runs on
    // the window's thread once its findings are the state's.
    using SessionStep = std::function<solver::DriverReport(
        solver::SolutionSession&, game::PuzzleWork&, const solver::ElapsedSeconds&)>;
    void StartStep(SessionStep step, std::function<void(const solver::DriverReport&)> then);
    void AnswerAfterPause();
    // The search's reports for Alt+X, posted at most a few times a second.
    solver::ProgressCallback ReportProgress(
        const SearchThread::Job& job, const game::PuzzleWork* work);
    void Hold();
    void Release();
    void ShowDriverReport(const solver::DriverReport& report);
    solver::ElapsedSeconds SecondsSinceSearchStart() const;
    // The analysis mode's solution tree beside the board: built once the keys are known, shown
    // for the key chosen; a click on a line plays its defences while the board follows it.
    void BuildSolutionTree();
    static constexpr std::chrono::seconds TreeTimeLimit { 10 };
    void ShowChosenKeyTree();
    void PlayTreeLine(const std::vector<rules::PackedMove>& line);
    std::optional<rules::PackedMove> NextDefenceOf(
        const std::vector<rules::PackedMove>& line) const;
    void CloseSolutionTree();

    QWidget& m_window;
    const game::ModeRunState& m_state;
    SolverPanelSetup m_setup;
    std::unique_ptr<solver::SolutionSession> m_solution;
    solver::SolverSettings m_solutionSettings; // what m_solution was made with
    std::unique_ptr<SolutionTreeWindow> m_treeWindow;
    std::optional<solver::SolutionTree> m_tree;
    rules::PositionNode m_treeStart {};
    QDateTime m_searchStart;
    QPushButton* solveButton; // Button5
    // The pause before the machine's answer.
    QTimer m_replyTimer;
    // The board is held closed for a search or the pause.
    bool m_holding = false;
    // A solution step's board is closed until it finishes or is given up.
    bool m_stepPending = false;
    // A search thread works with the session's solver: the window leaves it alone.
    bool m_solverInUse = false;
    // The rest of a solution tree line clicked, played on as the machine answers.
    std::optional<std::vector<rules::PackedMove>> m_treeLine;
    // The running search's last report, and the puzzle as its step last had it.
    solver::SearchProgress m_progress;
    std::optional<game::PuzzleState> m_progressPuzzle;
    std::optional<GenreSolution> m_genreSolution;
    // Made for the posed genre; used by one search at a time on the search thread.
    std::unique_ptr<solver::GenreSolver> m_genreSolver;
    // Last: its thread, which uses the session's solver, ends before anything else goes.
    SearchThread m_search;
};

} // namespace board_ui
