#pragma once

// The problem run of an analyser mode run as the main window drives it: the driver's steps
// applied to the mode run's state (game history, move list, MoveText, and the puzzle, which
// the driver works on where it stands).

#include "game/mode_run_state.h"
#include "solver/mate_solver.h"
#include "solver/problem_driver.h"

#include <optional>
#include <string_view>

namespace solver {

class SolutionRun {
public:
    explicit SolutionRun(const SolverSettings& settings = {});

    MateSolver& Solver() { return m_solver; }
    const MateSolver& Solver() const { return m_solver; }

    // What a press of "Megoldás" does; nothing while a piece is lifted or the user may not act.
    static std::optional<PressDecision> Press(const game::ModeRunState& state);

    // The re-solve hint: the list cleared, the first position current again, the shown
    // solution given up and the hint up until the next press.
    static void ShowStart(game::ModeRunState& state);

    // Starts a run: the history cut back to its first position, the list cleared, the
    // solution marked running, the problem taken from the puzzle fields and AnalysisMode.
    void Begin(game::ModeRunState& state);

    // Searches the problem and takes the report into the state: the key (or nothing, when
    // unsolvable: the first position closed) becomes the current position.
    DriverReport Solve(game::ModeRunState& state, const ElapsedSeconds& elapsed);

    // Lists the user's defence (the current position, MoveText) in the solution's layout.
    void ListDefence(game::ModeRunState& state);

    // Answers the defence at ProblemLevel; the answer becomes the current position. A halt
    // or a stopped search changes nothing but the list.
    DriverReport AnswerDefence(game::ModeRunState& state, const ElapsedSeconds& elapsed);

    // Alt+Up/Alt+Down: another key replaces the key on the board.
    static bool KeysComplete(const game::ModeRunState& state);
    DriverReport SelectKey(game::ModeRunState& state, bool previous);

private:
    MateSolver m_solver;
};

} // namespace solver
