#pragma once

// A brute-force reference on the rules alone, independent of the solver's board and cache:
// the solver's tests compare what it finds with searches built from these.

#include "rules/apply_move.h"
#include "rules/fen.h"
#include "rules/legal_moves.h"
#include "rules/position.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

inline rules::PositionNode FromFen(const std::string& fen)
{
    const rules::FenResult parsed = rules::NodeFromFen(fen);
    EXPECT_TRUE(parsed.node.has_value()) << fen;
    return parsed.node.value_or(rules::PositionNode {});
}

inline std::vector<rules::PackedMove> Moves(const rules::PositionNode& node)
{
    rules::MoveList list {};
    const int n = rules::LegalMoves(node, list);
    return { list.moves, list.moves + std::max(n, 0) };
}

inline rules::PositionNode After(const rules::PositionNode& node, rules::PackedMove move)
{
    rules::PositionNode next {};
    rules::ApplyPackedMove(node, next, move);
    return next;
}

} // namespace testsupport
