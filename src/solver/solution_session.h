#pragma once

// The solution run bound to the mode run's puzzle writer, as the main window drives it: the
// window reads the state and asks this for each step. Input stays closed while the solver
// works.

#include "game/puzzle_run.h"
#include "solver/solution_run.h"

namespace solver {

class SolutionSession {
public:
    SolutionSession(game::PuzzleRun& puzzle, const SolverSettings& settings)
        : m_puzzle(puzzle)
        , m_run(settings)
    {
    }

    MateSolver& Solver() { return m_run.Solver(); }
    const ProblemState& Problem() const { return m_puzzle.State().puzzle; }
    bool KeysComplete() const { return SolutionRun::KeysComplete(m_puzzle.State()); }

    void ShowStart() { m_puzzle.ShowStart(); }
    void Begin();
    DriverReport Solve(const ElapsedSeconds& elapsed);
    void ListDefence();
    DriverReport AnswerDefence(const ElapsedSeconds& elapsed);
    DriverReport SelectKey(bool previous) { return m_run.SelectKey(m_puzzle, previous); }

private:
    game::PuzzleRun& m_puzzle;
    SolutionRun m_run;
};

} // namespace solver
