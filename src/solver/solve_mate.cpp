#include "solver/solve_mate.h"

#include "rules/notation.h"

namespace solver {

std::string FromToText(rules::PackedMove move)
{
    std::string text = rules::SquareName(move.from) + rules::SquareName(move.to);
    if (move.kind == rules::MoveKind::Promotion) {
        static constexpr char Letters[] = " rbqn";
        const int kind = rules::KindOf(move.piece);
        if (kind >= rules::Rook && kind <= rules::Knight)
            text += Letters[kind];
    }
    return text;
}

MateOutcome SolveMate(MateSolver& solver, const rules::PositionNode& start, int n, bool allKeys)
{
    MateOutcome outcome;
    if (n < 1 || n > MaxLevels) {
        outcome.status = MateStatus::BadPosition;
        outcome.error = "mate length outside 1-9";
        return outcome;
    }
    for (int d = 1; d <= n; ++d) {
        solver.Level(d).attacker = start;
        solver.SetSearchDepth(d);
        bool found = solver.MateSearch(d);
        if (!solver.PositionError().empty()) {
            outcome.status = MateStatus::BadPosition;
            outcome.error = solver.PositionError();
            return outcome;
        }
        if (solver.Stopped()) {
            outcome.status = MateStatus::Stopped;
            return outcome;
        }
        if (!found)
            continue;
        outcome.length = d;
        while (found) {
            outcome.keys.push_back(solver.KeyAt(d));
            found = allKeys && solver.NextKeySearch(d);
        }
        outcome.status = solver.Stopped() ? MateStatus::Stopped : MateStatus::Solved;
        return outcome;
    }
    outcome.status = MateStatus::NotSolvable;
    return outcome;
}

} // namespace solver
