/*
 * Runs the analyser's problem steps on a mate solver: each step reads the puzzle run's state, asks
 * the problem driver for a report and writes the outcome back through the puzzle run. Solve,
 * AnswerDefence and SelectKey dereference the game history, so one must exist before they are
 * called.
 */
#include "solver/solution_run.h"

namespace solver {

SolutionRun::SolutionRun(const SolverSettings& settings)
    : m_solver(settings)
{
}

std::optional<PressDecision> SolutionRun::Press(const game::ModeRunState& state)
{
    // No decision while a piece is lifted, moves are not allowed, or there is no history yet.
    if (state.input.PieceLifted || !state.input.MayMove || !state.game.history)
        return std::nullopt;
    return DecideSolvePress(state.input.FirstMovePending, state.puzzle.resolveHintShown);
}

void SolutionRun::Begin(game::PuzzleRun& puzzle)
{
    puzzle.Begin(std::string(puzzle.State().board.AnalysisMode ? HeadingAnalysis : HeadingOpti));
}

DriverReport SolutionRun::Solve(game::PuzzleRun& puzzle, const ElapsedSeconds& elapsed)
{
    const game::ModeRunState& state = puzzle.State();
    const rules::PositionNode first = state.game.history->First();
    const DriverReport report = SolveProblem(m_solver, first, puzzle, elapsed);
    // A stopped search leaves the puzzle untouched: no EndSearch and no machine move.
    if (report.stopped)
        return report;
    // An empty key list marks the problem keyless; EndSearch is told so and no key is played.
    const bool keyless = state.puzzle.KeyMoveList.count == 0;
    puzzle.EndSearch(keyless, report.current.result);
    if (!keyless)
        puzzle.TakeMachineMove(report.current, report.moveText, false);
    return report;
}

DriverReport SolutionRun::AnswerDefence(game::PuzzleRun& puzzle, const ElapsedSeconds& elapsed)
{
    const rules::PositionNode current = puzzle.State().game.history->Current();
    const DriverReport report = AnswerReply(m_solver, current, puzzle, elapsed);
    // The answer is played only when the search finished and raised no halt message.
    if (!report.stopped && report.haltMessage.empty())
        puzzle.TakeMachineMove(report.current, report.moveText, false);
    return report;
}

bool SolutionRun::KeysComplete(const game::ModeRunState& state)
{
    return state.puzzle.KeyMoveList.cursor == -1 && state.puzzle.KeyMoveList.count > 0;
}

DriverReport SolutionRun::SelectKey(game::PuzzleRun& puzzle, bool previous)
{
    const rules::PositionNode current = puzzle.State().game.history->Current();
    const DriverReport report = solver::SelectKey(m_solver, puzzle, previous, current);
    puzzle.TakeMachineMove(report.current, report.moveText, true);
    return report;
}

} // namespace solver
