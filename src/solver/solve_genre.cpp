#include "solver/solve_genre.h"

#include "rules/legal_moves.h"
#include "solver/search_board.h"

#include <algorithm>
#include <optional>

namespace solver {

namespace {

// The fast position of a problem's start, or the outcome's error.
template <typename Outcome>
std::optional<SearchBoard> StartBoard(const rules::PositionNode& start, int n, Outcome& outcome)
{
    if (n < 1 || n > MaxLevels) {
        outcome.status = MateStatus::BadPosition;
        outcome.error = "mate length outside 1-9";
        return std::nullopt;
    }
    std::string why;
    std::optional<SearchBoard> root = BoardFromNode(start, &why);
    if (!root) {
        outcome.status = MateStatus::BadPosition;
        outcome.error = why;
    }
    return root;
}

} // namespace

MateOutcome SolveGenreKeys(GenreSolver& solver, const rules::PositionNode& start,
    const Stipulation& stipulation, bool allKeys)
{
    MateOutcome outcome;
    const std::optional<SearchBoard> root = StartBoard(start, stipulation.moves, outcome);
    if (!root)
        return outcome;
    solver.Begin();
    rules::MoveList list {};
    const int count = std::max(rules::LegalMoves(start, list), 0);
    // A reflex-mate's attacker that can mate at once must, and is then never mated.
    if (stipulation.genre == Genre::Reflex && solver.CanMateAtOnce(*root))
        return outcome;
    for (int d = 1; d <= stipulation.moves; ++d) {
        for (int i = 0; i < count; ++i) {
            const Move m = MoveOf(list.moves[i]);
            SearchBoard after;
            MakeMove(*root, after, m);
            const bool key = solver.DefenderWithin(after, d);
            if (solver.Stopped()) {
                outcome.status = MateStatus::Stopped;
                return outcome;
            }
            if (!key)
                continue;
            outcome.length = d;
            outcome.keys.push_back(list.moves[i]);
            if (!allKeys)
                break;
        }
        if (!outcome.keys.empty()) {
            outcome.status = MateStatus::Solved;
            return outcome;
        }
    }
    return outcome;
}

HelpOutcome SolveHelpMate(
    GenreSolver& solver, const rules::PositionNode& start, int n, bool setPlay)
{
    HelpOutcome outcome;
    const std::optional<SearchBoard> root = StartBoard(start, n, outcome);
    if (!root)
        return outcome;
    solver.Begin();
    auto collect = [](std::vector<std::vector<rules::PackedMove>>& into) {
        return [&into](const HelpLine& line) {
            std::vector<rules::PackedMove> moves;
            for (const Move m : line)
                moves.push_back(PackedOf(m));
            into.push_back(std::move(moves));
        };
    };
    bool finished = solver.HelpLines(*root, 2 * n, collect(outcome.solutions));
    if (finished && setPlay && !InCheck(*root)) {
        SearchBoard passed;
        MakeNullMove(*root, passed);
        finished = solver.HelpLines(passed, 2 * n - 1, collect(outcome.setPlay));
    }
    if (!finished)
        outcome.status = MateStatus::Stopped;
    else if (!outcome.solutions.empty())
        outcome.status = MateStatus::Solved;
    if (!outcome.solutions.empty())
        outcome.length = n;
    return outcome;
}

} // namespace solver
