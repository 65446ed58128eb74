#pragma once

// The problem run of an analyser mode run as the main window drives it: the driver's steps
// change the mode run's puzzle and move list through the puzzle run's writer as they go, and
// the writer takes the machine's moves onto the board.

#include "game/mode_run_state.h"
#include "game/puzzle_run.h"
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

    // Starts a run: the history cut back to its first position, the list cleared, the
    // solution marked running, the problem taken from the puzzle fields and AnalysisMode.
    void Begin(game::PuzzleRun& puzzle);

    // Searches the problem and takes the report into the state: the key (or nothing, when
    // unsolvable: the first position closed) becomes the current position.
    DriverReport Solve(game::PuzzleRun& puzzle, const ElapsedSeconds& elapsed);

    // Answers the defence at ProblemLevel; the answer becomes the current position. A halt
    // or a stopped search changes nothing but the list.
    DriverReport AnswerDefence(game::PuzzleRun& puzzle, const ElapsedSeconds& elapsed);

    // Alt+Up/Alt+Down: another key replaces the key on the board.
    static bool KeysComplete(const game::ModeRunState& state);
    DriverReport SelectKey(game::PuzzleRun& puzzle, bool previous);

private:
    MateSolver m_solver;
};

} // namespace solver
