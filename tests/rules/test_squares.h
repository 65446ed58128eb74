#pragma once

// Small helpers for building positions in tests.

#include "rules/position.h"

#include <initializer_list>
#include <utility>

namespace rules::test {

// Square code of a name such as "e4".
constexpr SquareCode S(const char* name)
{
    return MakeSquare(name[0] - 'a', name[1] - '1');
}

// Piece code on a named square.
inline int At(const PositionNode& node, const char* name)
{
    return node.board[BoardIndex(S(name))];
}

} // namespace rules::test
