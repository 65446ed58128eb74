#include "solver/solution_session.h"

namespace solver {

void SolutionSession::Begin()
{
    game::CloseInput(m_state);
    m_run.Begin(m_state);
}

DriverReport SolutionSession::Solve(const ElapsedSeconds& elapsed)
{
    const DriverReport report = m_run.Solve(m_state, elapsed);
    game::OpenInput(m_state);
    return report;
}

void SolutionSession::ListDefence()
{
    game::CloseInput(m_state);
    m_run.ListDefence(m_state);
}

DriverReport SolutionSession::AnswerDefence(const ElapsedSeconds& elapsed)
{
    const DriverReport report = m_run.AnswerDefence(m_state, elapsed);
    game::OpenInput(m_state);
    return report;
}

} // namespace solver
