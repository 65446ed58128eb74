#pragma once

// Castling rights and the rook's part of a castling move, shared by every move maker.

#include "rules/position.h"

namespace rules {

// Clears both castling rights of a side (+1 white, any other value black).
void ClearCastlingRights(PositionNode& node, int side);

// Clears the right of every corner (a1, h1, a8, h8) the move starts or ends on: a rook that
// leaves, or a piece captured there, ends that right.
void ClearCornerRights(PositionNode& node, SquareCode from, SquareCode to);

// Puts the side's rook half-way between the king's squares and empties its corner (h-file
// when the king moves towards it, else a-file, on the rank of `to`). Off-board squares are
// skipped.
void PlaceCastlingRook(PositionNode& node, SquareCode from, SquareCode to, int side);

} // namespace rules
