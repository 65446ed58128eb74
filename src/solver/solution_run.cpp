#include "solver/solution_run.h"

namespace solver {

SolutionRun::SolutionRun(const SolverSettings& settings)
    : m_solver(settings)
{
}

std::optional<PressDecision> SolutionRun::Press(const game::ModeRunState& state)
{
    if (state.input.PieceLifted || !state.input.MayMove || !state.game.history)
        return std::nullopt;
    return DecideSolvePress(state.input.FirstMovePending, state.puzzle.resolveHintShown);
}

void SolutionRun::ShowStart(game::ModeRunState& state)
{
    // The shown solution is given up: moves made now are attempts again, not defences.
    state.input.SolutionRunning = false;
    state.game.moveList.clear();
    // The board shows the first position, so the next move must start from it.
    if (state.game.history)
        state.game.history->SetCurrent(0);
    state.puzzle.resolveHintShown = true;
}

void SolutionRun::Begin(game::ModeRunState& state)
{
    state.input.FirstMovePending = false;
    state.input.ownLastMove.kind = game::LastMoveKind::None;
    state.input.SolutionRunning = true;
    rules::TruncateHistory(*state.game.history);
    state.game.moveList.clear();
    // The puzzle as it was set; the findings of an earlier run go.
    const game::PuzzleState set = state.puzzle;
    game::PuzzleState& problem = state.puzzle;
    problem = {};
    problem.description = set.description;
    problem.ProblemMoveCount = set.ProblemMoveCount;
    problem.statedMoveCount = set.ProblemMoveCount;
    problem.AttackerSide = set.AttackerSide;
    problem.analysisRun = state.board.AnalysisMode;
    problem.ProblemLevel = set.ProblemMoveCount;
    // The heading stands in the list while the search runs.
    state.game.moveList.emplace_back(problem.analysisRun ? HeadingAnalysis : HeadingOpti);
}

DriverReport SolutionRun::Solve(game::ModeRunState& state, const ElapsedSeconds& elapsed)
{
    rules::GameHistory& history = *state.game.history;
    const rules::PositionNode first = history.First();
    const DriverReport report
        = SolveProblem(m_solver, first, state.puzzle, state.game.moveList, elapsed);
    if (report.stopped)
        return report;
    state.ExitState = game::ClosingExpected;
    if (state.puzzle.KeyMoveList.count == 0)
        history.First().result = report.current.result;
    else
        TakeMachineMove(state, report, false);
    return report;
}

void SolutionRun::ListDefence(game::ModeRunState& state)
{
    AppendSolutionMove(
        state.game.moveList, state.game.history->Current(), state.game.MoveText, state.puzzle);
}

DriverReport SolutionRun::AnswerDefence(game::ModeRunState& state, const ElapsedSeconds& elapsed)
{
    const rules::PositionNode current = state.game.history->Current();
    const DriverReport report
        = AnswerReply(m_solver, current, state.puzzle, state.game.moveList, elapsed);
    if (!report.stopped && report.haltMessage.empty())
        TakeMachineMove(state, report, false);
    return report;
}

bool SolutionRun::KeysComplete(const game::ModeRunState& state)
{
    return state.puzzle.KeyMoveList.cursor == -1 && state.puzzle.KeyMoveList.count > 0;
}

DriverReport SolutionRun::SelectKey(game::ModeRunState& state, bool previous)
{
    const DriverReport report = solver::SelectKey(
        m_solver, state.puzzle, state.game.moveList, previous, state.game.history->Current());
    TakeMachineMove(state, report, true);
    return report;
}

void SolutionRun::TakeMachineMove(
    game::ModeRunState& state, const DriverReport& report, bool replace)
{
    rules::GameHistory& history = *state.game.history;
    // Another key takes the place of the one it replaces, after the same position.
    if (replace && !history.StepPrev())
        return;
    history.AppendAfterCurrent(report.current);
    history.StepNext();
    if (!report.moveText.empty())
        state.game.MoveText = report.moveText;
}

} // namespace solver
