#pragma once

// The legal moves of the side to move, as the solver and perft walk them.

#include "rules/packed_move.h"
#include "rules/position.h"

#include <cstddef>
#include <cstdint>

namespace rules {

constexpr int MoveListCapacity = 500;

// Count of a list whose side to move has no legal move: mated / stalemated.
constexpr int NoMovesMated = -1;
constexpr int NoMovesStalemated = -2;

//  offset width content
//       0     4 count: number of moves, or -1 (mated) / -2 (stalemated)
//       4     4 cursor: 1-based index of the move being examined, 0 before the first
//       8  2000 500 PackedMoves; move i (1-based) at offset 4 + 4 * i, that is moves[i - 1]
struct MoveList {
    std::int32_t count;
    std::int32_t cursor;
    PackedMove moves[MoveListCapacity];
};

static_assert(sizeof(MoveList) == 2008);
static_assert(std::is_standard_layout_v<MoveList>);
static_assert(offsetof(MoveList, moves) == 8);

// Writes the legal moves of the side to move into list.moves and returns their number, or
// -1 (mated) / -2 (stalemated) when there is none; count and cursor are left to the caller.
// Order: the king's moves first, then each other own piece in board order (a1, a2, ..., h8),
// each piece in generator order. The king moves only when its stored square holds it; a king
// elsewhere on the board and codes outside -6..6 do not move; more than 500 moves (possible
// only on impossible boards) are cut at 500.
int LegalMoves(const PositionNode& node, MoveList& list);

// Tells whether a pseudo-legal move of the side to move leaves its king safe. Castling must
// find its from, to and middle squares unattacked. Off-board squares make a move illegal; a
// side without a king square on the board is never in check.
bool IsLegalPackedMove(const PositionNode& node, PackedMove move);

// Tells whether the side to move has at least one legal move (the same test as LegalMoves).
bool HasLegalMove(const PositionNode& node);

} // namespace rules
