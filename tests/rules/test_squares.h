#pragma once

// Small helpers for building positions in tests.

#include "rules/fen.h"
#include "rules/position.h"

#include <stdexcept>
#include <string>

namespace rules::test {

// Square code of a name such as "e4".
constexpr SquareCode S(const char* name) { return MakeSquare(name[0] - 'a', name[1] - '1'); }

// Piece code on a named square.
inline int At(const PositionNode& node, const char* name)
{
    return node.board[BoardIndex(S(name))];
}

// The position of a FEN that the test knows to be good.
inline PositionNode Fen(const std::string& fen)
{
    FenResult parsed = NodeFromFen(fen);
    if (!parsed.node)
        throw std::invalid_argument(parsed.error + ": " + fen);
    return *parsed.node;
}

} // namespace rules::test
