#pragma once

// The mate solver's part of the main window: the "Megoldás" button, the solution run's
// reports, the key moves under Alt+Up/Alt+Down and the information window under Alt+X. The
// solution run decides; the panel shows its reports and keeps the window alive while the
// search runs.

#include "game/display_mode.h"
#include "game/mode_run_state.h"
#include "platform/clock.h"
#include "platform/label.h"
#include "solver/solution_session.h"
#include "solver/solution_tree.h"

#include <QDateTime>
#include <QPushButton>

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
    platform::NowFunction now;
    // The pause before the machine answers a defence.
    std::function<std::chrono::milliseconds()> replyPause;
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
    // Handles window events for a while with the board closed.
    std::function<void(std::chrono::milliseconds)> pause;
    // Runs work with the board closed to moves and commands.
    std::function<void(const std::function<void()>&)> withInputClosed;
    // Shows an internal inconsistency and ends the program.
    std::function<void(const std::string&)> stop;
    // Plays a move on the board as the user's drag would (a defence from the solution tree).
    std::function<void(rules::PackedMove)> playMove;
};

class SolverPanel {
public:
    // Makes "Megoldás" on `window`.
    SolverPanel(QWidget& window, const game::ModeRunState& state, SolverPanelSetup setup);

    void SetButtonShown(bool shown);
    // "Megoldás".
    void SolveProblem();
    // The machine's answer to the user's defence, just made on the board.
    void AnswerDefence();
    // Alt+Up/Alt+Down over the key moves, once the keys are all known.
    bool MayChooseKey() const;
    void ChooseKey(bool previous);
    // Alt+X.
    void ShowInfo();
    // Hides the information window and the solution tree and drops their text: they belong
    // to the ending run.
    void CloseInfo();
    // The first move of the shortest mate in at most n moves for the side to move of `node`,
    // searched with the board closed and the window alive; nothing when there is none.
    std::optional<rules::PackedMove> WatchMateInN(const rules::PositionNode& node, int n);

private:
    solver::SolutionSession& Solution();
    // Drops the session when the window's solver settings changed since it was made: a new
    // solve then runs with them.
    void ApplyChangedSettings();
    void RunSolution();
    // Runs a solver step with the board closed and the window kept alive by the search.
    solver::DriverReport Searching(const std::function<solver::DriverReport()>& step);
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
    QPushButton* Button5;
};

} // namespace board_ui
