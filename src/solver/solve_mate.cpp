/*
 * Answers a mate problem by deepening: FindShortestMate tries lengths 1 to n on one solver until a
 * length has a key, and SolveMate then reads that key, and with allKeys the rest of that length,
 * from the solver's state.
 */
#include "solver/solve_mate.h"

#include "rules/notation.h"

namespace solver {

std::string FromToText(rules::PackedMove move)
{
    std::string text = rules::SquareName(move.from) + rules::SquareName(move.to);
    if (move.kind == rules::MoveKind::Promotion) {
        // Indexed by the piece's kind, so its order follows the rules' kinds from Rook to Knight;
        // other kinds add no letter.
        static constexpr char Letters[] = " rbqn";
        const int kind = rules::KindOf(move.piece);
        if (kind >= rules::Rook && kind <= rules::Knight)
            text += Letters[kind];
    }
    return text;
}

ShortestMate FindShortestMate(MateSolver& solver, const rules::PositionNode& start, int n)
{
    ShortestMate result;
    if (n < 1 || n > MaxLevels) {
        result.status = MateStatus::BadPosition;
        result.error = "mate length outside 1-9";
        return result;
    }
    for (int d = 1; d <= n; ++d) {
        solver.Level(d).attacker = start;
        // A mate in 2 asked with n = 3 fails at d = 1 and comes back Solved with length 2 at d =
        // 2.
        const bool found = solver.MateSearch(d);
        if (!solver.PositionError().empty()) {
            result.status = MateStatus::BadPosition;
            result.error = solver.PositionError();
            return result;
        }
        if (solver.Stopped()) {
            result.status = MateStatus::Stopped;
            return result;
        }
        if (found) {
            result.status = MateStatus::Solved;
            result.length = d;
            return result;
        }
    }
    return result;
}

MateOutcome SolveMate(MateSolver& solver, const rules::PositionNode& start, int n, bool allKeys)
{
    MateOutcome outcome;
    const ShortestMate shortest = FindShortestMate(solver, start, n);
    outcome.status = shortest.status;
    outcome.error = shortest.error;
    outcome.length = shortest.length;
    if (shortest.status != MateStatus::Solved)
        return outcome;
    const int d = shortest.length;
    // The first key is read without a further search, since MateSearch left it at KeyAt(d); a stop
    // while listing more keys keeps those already found.
    for (bool found = true; found; found = allKeys && solver.NextKeySearch(d))
        outcome.keys.push_back(solver.KeyAt(d));
    outcome.status = solver.Stopped() ? MateStatus::Stopped : MateStatus::Solved;
    return outcome;
}

} // namespace solver
