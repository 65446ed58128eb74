#include "game/puzzle_run.h"

#include "rules/game_history.h"

namespace game {

void PuzzleRun::ShowStart()
{
    // Moves made now are attempts again, not defences.
    m_state.input.SolutionRunning = false;
    m_state.game.moveList.clear();
    // The board shows the first position, so the next move must start from it.
    if (m_state.game.history)
        m_state.game.history->SetCurrent(0);
    m_state.puzzle.resolveHintShown = true;
}

void PuzzleRun::Begin(const std::string& heading)
{
    m_state.input.FirstMovePending = false;
    m_state.input.ownLastMove.kind = LastMoveKind::None;
    m_state.input.SolutionRunning = true;
    rules::TruncateHistory(*m_state.game.history);
    m_state.game.moveList.clear();
    const PuzzleState set = m_state.puzzle;
    PuzzleState& problem = m_state.puzzle;
    problem = {};
    problem.description = set.description;
    problem.ProblemMoveCount = set.ProblemMoveCount;
    problem.statedMoveCount = set.ProblemMoveCount;
    problem.AttackerSide = set.AttackerSide;
    problem.analysisRun = m_state.board.AnalysisMode;
    problem.ProblemLevel = set.ProblemMoveCount;
    // The heading stands in the list while the search runs.
    m_state.game.moveList.push_back(heading);
}

void PuzzleRun::EndSearch(bool closeFirst, std::uint8_t result)
{
    m_state.ExitState = ClosingExpected;
    if (closeFirst)
        m_state.game.history->First().result = result;
}

bool PuzzleRun::TakeMachineMove(
    const rules::PositionNode& after, const std::string& moveText, bool replace)
{
    rules::GameHistory& history = *m_state.game.history;
    // Another key takes the place of the one it replaces, after the same position.
    if (replace && !history.StepPrev())
        return false;
    history.AppendAfterCurrent(after);
    history.StepNext();
    if (!moveText.empty())
        m_state.game.MoveText = moveText;
    return true;
}

void PuzzleRun::CloseBoard() { m_state.input.MayMove = false; }

void PuzzleRun::OpenBoard() { m_state.input.MayMove = true; }

} // namespace game
