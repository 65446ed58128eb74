#include "solver/solution_run.h"

namespace solver {

SolutionRun::SolutionRun(const SolverSettings& settings)
    : m_solver(settings)
{
}

std::optional<PressDecision> SolutionRun::Press(
    const game::ModeRunState& state, std::string_view infoLine)
{
    if (state.input.PieceLifted || !state.input.MayMove || !state.game.history)
        return std::nullopt;
    return DecideSolvePress(state.input.FirstMovePending, infoLine);
}

void SolutionRun::ShowStart(game::ModeRunState& state)
{
    // The shown solution is given up: moves made now are attempts again, not defences.
    state.input.SolutionRunning = false;
    state.game.moveList.clear();
    // The board shows the first position, so the next move must start from it.
    if (state.game.history)
        state.game.history->SetCurrent(0);
}

void SolutionRun::Begin(game::ModeRunState& state)
{
    state.input.FirstMovePending = false;
    state.input.ownLastMove.kind = game::LastMoveKind::None;
    state.input.SolutionRunning = true;
    rules::TruncateHistory(*state.game.history);
    state.game.moveList.clear();
    m_problem = {};
    m_problem.ProblemMoveCount = state.puzzle.ProblemMoveCount;
    m_problem.statedMoveCount = state.puzzle.ProblemMoveCount;
    m_problem.AttackerSide = state.puzzle.AttackerSide;
    m_problem.analysisRun = state.board.AnalysisMode;
    m_problem.ProblemLevel = state.puzzle.ProblemMoveCount;
    Mirror(state);
    // The heading stands in the list while the search runs.
    state.game.moveList.emplace_back(m_problem.analysisRun ? HeadingAnalysis : HeadingOpti);
}

DriverReport SolutionRun::Solve(game::ModeRunState& state, const ElapsedSeconds& elapsed)
{
    rules::GameHistory& history = *state.game.history;
    const rules::PositionNode first = history.First();
    const DriverReport report
        = SolveProblem(m_solver, first, m_problem, state.game.moveList, elapsed);
    Mirror(state);
    if (report.stopped)
        return report;
    state.ExitState = game::ClosingExpected;
    if (m_problem.KeyMoveList.count == 0)
        history.First().result = report.current.result;
    else
        TakeMachineMove(state, report, false);
    return report;
}

void SolutionRun::ListDefence(game::ModeRunState& state)
{
    AppendSolutionMove(
        state.game.moveList, state.game.history->Current(), state.game.MoveText, m_problem);
}

DriverReport SolutionRun::AnswerDefence(game::ModeRunState& state, const ElapsedSeconds& elapsed)
{
    const rules::PositionNode current = state.game.history->Current();
    const DriverReport report
        = AnswerReply(m_solver, current, m_problem, state.game.moveList, elapsed);
    Mirror(state);
    if (!report.stopped && report.haltMessage.empty())
        TakeMachineMove(state, report, false);
    return report;
}

bool SolutionRun::KeysComplete() const
{
    return m_problem.KeyMoveList.cursor == -1 && m_problem.KeyMoveList.count > 0;
}

DriverReport SolutionRun::SelectKey(game::ModeRunState& state, bool previous)
{
    const DriverReport report = solver::SelectKey(
        m_solver, m_problem, state.game.moveList, previous, state.game.history->Current());
    Mirror(state);
    TakeMachineMove(state, report, true);
    return report;
}

void SolutionRun::Mirror(game::ModeRunState& state) const
{
    state.puzzle.ProblemMoveCount = m_problem.ProblemMoveCount;
    state.puzzle.AttackerSide = m_problem.AttackerSide;
    state.puzzle.ProblemLevel = m_problem.ProblemLevel;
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
