#pragma once

// Pseudo-legal moves of the piece on one square, in the fixed order the solver relies on.

#include "rules/move_buffer.h"
#include "rules/position.h"

namespace rules {

// Clears the buffer and appends every pseudo-legal move of the piece on `square`; returns
// the count. Own-king safety is not tested. The piece's colour alone decides direction and
// enemies (sideToMove is not read). Order: sliders by direction, knights and kings by a
// fixed offset list, then castling (short before long, always from e1/e8), pawns forward,
// capture towards a, capture towards h, double step, en passant; promotions as queen, rook,
// knight, bishop.
// Malformed input: an off-board square, an empty square or a code outside -6..6 give 0;
// targets off the board are never produced.
int GeneratePieceMoves(const PositionNode& position, SquareCode square, MoveBuffer& buffer);

} // namespace rules
