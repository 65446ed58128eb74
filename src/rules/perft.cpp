#include "rules/perft.h"

#include "rules/apply_move.h"
#include "rules/legal_moves.h"

#include <memory>

namespace rules {

namespace {

// Counts leaves below a node, reusing one move list per ply.
std::uint64_t CountLeaves(const PositionNode& node, int depth, MoveList* lists)
{
    const int n = LegalMoves(node, lists[0]);
    if (n <= 0)
        return 0;
    if (depth == 1)
        return static_cast<std::uint64_t>(n);
    std::uint64_t total = 0;
    PositionNode child;
    for (int i = 0; i < n; ++i) {
        ApplyPackedMove(node, child, lists[0].moves[i]);
        total += CountLeaves(child, depth - 1, lists + 1);
    }
    return total;
}

} // namespace

// Number of positions reached after exactly `depth` legal moves.
std::uint64_t Perft(const PositionNode& node, int depth)
{
    if (depth <= 0)
        return 1;
    const auto lists = std::make_unique<MoveList[]>(static_cast<std::size_t>(depth));
    return CountLeaves(node, depth, lists.get());
}

} // namespace rules
