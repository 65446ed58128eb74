#pragma once

// The solution run bound to the mode run's puzzle writer, as the main window drives it: the
// window reads the state and asks this for each step. Input stays closed while the solver
// works.
//
// A search step may run on a thread of its own: it works on a copy of the mode run's state
// (game::PuzzleWork) with the session's solver, and the window's thread takes its findings into
// the state afterwards (Finish). Until then the window's thread leaves the solver alone.

#include "game/puzzle_run.h"
#include "solver/solution_run.h"

#include <memory>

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
    // Closes the board and starts the run.
    void Begin();
    // Closes the board and lists the user's defence.
    void ListDefence();

    // The copy a search step works on, made on the window's thread.
    std::unique_ptr<game::PuzzleWork> WorkCopy() const
    {
        return std::make_unique<game::PuzzleWork>(m_puzzle.State());
    }
    // The steps, on any one thread, with `work` (a WorkCopy) alone.
    DriverReport Solve(game::PuzzleWork& work, const ElapsedSeconds& elapsed);
    DriverReport AnswerDefence(game::PuzzleWork& work, const ElapsedSeconds& elapsed);
    // Back on the window's thread: a step's findings become the state's (a stopped step's
    // are dropped) and the board takes the user's move again.
    void Finish(const game::PuzzleWork& work, const DriverReport& report);
    // A step given up before it ran: the board takes the user's move again.
    void Cancel() { m_puzzle.OpenBoard(); }

    DriverReport SelectKey(bool previous) { return m_run.SelectKey(m_puzzle, previous); }

private:
    game::PuzzleRun& m_puzzle;
    SolutionRun m_run;
};

} // namespace solver
