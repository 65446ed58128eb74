#pragma once

// The solution run bound to the mode run's state, as the main window drives it: the window
// reads the state and asks this for each step. Input stays closed while the solver works.

#include "game/mode_run_state.h"
#include "solver/solution_run.h"

namespace solver {

class SolutionSession {
public:
    SolutionSession(game::ModeRunState& state, const SolverSettings& settings)
        : m_state(state)
        , m_run(settings)
    {
    }

    MateSolver& Solver() { return m_run.Solver(); }
    const ProblemState& Problem() const { return m_state.puzzle; }
    bool KeysComplete() const { return SolutionRun::KeysComplete(m_state); }

    void ShowStart() { SolutionRun::ShowStart(m_state); }
    void Begin();
    DriverReport Solve(const ElapsedSeconds& elapsed);
    void ListDefence();
    DriverReport AnswerDefence(const ElapsedSeconds& elapsed);
    DriverReport SelectKey(bool previous) { return m_run.SelectKey(m_state, previous); }

private:
    game::ModeRunState& m_state;
    SolutionRun m_run;
};

} // namespace solver
