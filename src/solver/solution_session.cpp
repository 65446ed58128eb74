/*
 * Each step closes the board first and reopens it in Finish or Cancel; Solve and AnswerDefence
 * touch only the work copy's writer.
 */
#include "solver/solution_session.h"

namespace solver {

void SolutionSession::Begin()
{
    m_puzzle.CloseBoard();
    m_run.Begin(m_puzzle);
}

void SolutionSession::ListDefence()
{
    m_puzzle.CloseBoard();
    m_puzzle.ListDefence();
}

DriverReport SolutionSession::Solve(game::PuzzleWork& work, const ElapsedSeconds& elapsed)
{
    return m_run.Solve(work.Writer(), elapsed);
}

DriverReport SolutionSession::AnswerDefence(game::PuzzleWork& work, const ElapsedSeconds& elapsed)
{
    return m_run.AnswerDefence(work.Writer(), elapsed);
}

void SolutionSession::Finish(const game::PuzzleWork& work, const DriverReport& report)
{
    // A stopped step's findings are dropped, yet the board still reopens.
    if (!report.stopped)
        m_puzzle.TakeFindings(work.State());
    m_puzzle.OpenBoard();
}

} // namespace solver
