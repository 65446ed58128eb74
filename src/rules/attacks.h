#pragma once

// Which pieces attack a square, whether the side to move is in check, and whether a king
// would stand attacked after one of its moves.

#include "rules/move_buffer.h"
#include "rules/position.h"

namespace rules {

// Clears the buffer and appends one entry (from = attacker, to = square, piece = attacker's
// code, kind 0) for every piece of `side` that attacks `square`, in the order: straight
// lines, diagonals, knights, then the neighbours (kings and pawns). The content of `square`
// itself is not looked at. Returns the count. `side` +1 is white, any other value black.
// An off-board square has no attackers; codes outside -6..6 attack nothing but block lines.
int AttackersOf(const PositionNode& position, SquareCode square, int side, MoveBuffer& buffer);

// Tells whether any piece of `side` attacks `square` (AttackersOf without the list).
bool IsAttacked(const PositionNode& position, SquareCode square, int side);

// Tells whether the side to move is in check, trusting the stored king square.
// A king square off the board means no king, hence no check.
bool IsInCheck(const PositionNode& node);

// Tells whether the king of the side to move would be attacked after its move from `from`
// to `to`, entry `index` of `moves` (a castling entry also moves the rook). Off-board
// squares count as attacked, so such a move is never offered.
bool KingTargetAttacked(
    SquareCode from, SquareCode to, const MoveBuffer& moves, int index, const PositionNode& node);

} // namespace rules
