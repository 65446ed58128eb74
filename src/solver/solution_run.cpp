#include "solver/solution_run.h"

#include "game/puzzle_run.h"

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

void SolutionRun::ShowStart(game::ModeRunState& state) { game::ShowPuzzleStart(state); }

void SolutionRun::Begin(game::ModeRunState& state)
{
    game::BeginSolution(
        state, std::string(state.board.AnalysisMode ? HeadingAnalysis : HeadingOpti));
}

DriverReport SolutionRun::Solve(game::ModeRunState& state, const ElapsedSeconds& elapsed)
{
    const rules::PositionNode first = state.game.history->First();
    const DriverReport report
        = SolveProblem(m_solver, first, state.puzzle, state.game.moveList, elapsed);
    if (report.stopped)
        return report;
    const bool keyless = state.puzzle.KeyMoveList.count == 0;
    game::EndSolutionSearch(state, keyless, report.current.result);
    if (!keyless)
        game::TakeMachineMove(state, report.current, report.moveText, false);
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
        game::TakeMachineMove(state, report.current, report.moveText, false);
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
    game::TakeMachineMove(state, report.current, report.moveText, true);
    return report;
}

} // namespace solver
