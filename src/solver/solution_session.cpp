#include "solver/solution_session.h"

namespace solver {

void SolutionSession::Begin()
{
    m_state.input.MayMove = false;
    m_run.Begin(m_state);
}

DriverReport SolutionSession::Solve(const ElapsedSeconds& elapsed)
{
    const DriverReport report = m_run.Solve(m_state, elapsed);
    m_state.input.MayMove = true;
    return report;
}

void SolutionSession::ListDefence()
{
    m_state.input.MayMove = false;
    m_run.ListDefence(m_state);
}

DriverReport SolutionSession::AnswerDefence(const ElapsedSeconds& elapsed)
{
    const DriverReport report = m_run.AnswerDefence(m_state, elapsed);
    m_state.input.MayMove = true;
    return report;
}

} // namespace solver
