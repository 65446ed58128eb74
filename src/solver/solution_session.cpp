#include "solver/solution_session.h"

namespace solver {

void SolutionSession::Begin()
{
    m_puzzle.CloseBoard();
    m_run.Begin(m_puzzle);
}

DriverReport SolutionSession::Solve(const ElapsedSeconds& elapsed)
{
    const DriverReport report = m_run.Solve(m_puzzle, elapsed);
    m_puzzle.OpenBoard();
    return report;
}

void SolutionSession::ListDefence()
{
    m_puzzle.CloseBoard();
    m_puzzle.ListDefence();
}

DriverReport SolutionSession::AnswerDefence(const ElapsedSeconds& elapsed)
{
    const DriverReport report = m_run.AnswerDefence(m_puzzle, elapsed);
    m_puzzle.OpenBoard();
    return report;
}

} // namespace solver
