#include "game/puzzle_run.h"

#include "rules/game_history.h"

namespace game {

void ShowPuzzleStart(ModeRunState& state)
{
    // Moves made now are attempts again, not defences.
    state.input.SolutionRunning = false;
    state.game.moveList.clear();
    // The board shows the first position, so the next move must start from it.
    if (state.game.history)
        state.game.history->SetCurrent(0);
    state.puzzle.resolveHintShown = true;
}

void BeginSolution(ModeRunState& state, const std::string& heading)
{
    state.input.FirstMovePending = false;
    state.input.ownLastMove.kind = LastMoveKind::None;
    state.input.SolutionRunning = true;
    rules::TruncateHistory(*state.game.history);
    state.game.moveList.clear();
    const PuzzleState set = state.puzzle;
    PuzzleState& problem = state.puzzle;
    problem = {};
    problem.description = set.description;
    problem.ProblemMoveCount = set.ProblemMoveCount;
    problem.statedMoveCount = set.ProblemMoveCount;
    problem.AttackerSide = set.AttackerSide;
    problem.analysisRun = state.board.AnalysisMode;
    problem.ProblemLevel = set.ProblemMoveCount;
    // The heading stands in the list while the search runs.
    state.game.moveList.push_back(heading);
}

void EndSolutionSearch(ModeRunState& state, bool closeFirst, std::uint8_t result)
{
    state.ExitState = ClosingExpected;
    if (closeFirst)
        state.game.history->First().result = result;
}

bool TakeMachineMove(ModeRunState& state, const rules::PositionNode& after,
    const std::string& moveText, bool replace)
{
    rules::GameHistory& history = *state.game.history;
    // Another key takes the place of the one it replaces, after the same position.
    if (replace && !history.StepPrev())
        return false;
    history.AppendAfterCurrent(after);
    history.StepNext();
    if (!moveText.empty())
        state.game.MoveText = moveText;
    return true;
}

} // namespace game
