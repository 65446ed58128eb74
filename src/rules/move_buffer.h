#pragma once

// The fixed buffer the piece move generator and the attack scan write into.

#include "rules/packed_move.h"
#include "rules/position.h"

#include <cstddef>
#include <cstdint>

namespace rules {

// Room for the moves of any one piece (a queen has at most 27).
constexpr int MoveBufferCapacity = 32;

//  offset width content
//       0     1 count n of entries (0-32)
//       1    32 from SquareCode of entry i at 1 + i
//      33    32 to SquareCode of entry i at 33 + i
//      65    32 signed PieceCode standing on `to` after the move, at 65 + i (0 = invalidated)
//      97    32 MoveKind of entry i at 97 + i
struct MoveBuffer {
    std::uint8_t count;
    SquareCode from[MoveBufferCapacity];
    SquareCode to[MoveBufferCapacity];
    PieceCode piece[MoveBufferCapacity];
    std::uint8_t kind[MoveBufferCapacity];
};

static_assert(sizeof(MoveBuffer) == 129);
static_assert(std::is_standard_layout_v<MoveBuffer>);
static_assert(offsetof(MoveBuffer, from) == 1);
static_assert(offsetof(MoveBuffer, to) == 33);
static_assert(offsetof(MoveBuffer, piece) == 65);
static_assert(offsetof(MoveBuffer, kind) == 97);

// Appends one entry; a full buffer drops it (only malformed input could fill it).
inline void AppendEntry(
    MoveBuffer& buffer, SquareCode from, SquareCode to, int piece, MoveKind kind)
{
    const int i = buffer.count;
    if (i >= MoveBufferCapacity)
        return;
    buffer.from[i] = from;
    buffer.to[i] = to;
    buffer.piece[i] = static_cast<PieceCode>(piece);
    buffer.kind[i] = static_cast<std::uint8_t>(kind);
    buffer.count = static_cast<std::uint8_t>(i + 1);
}

// Entry i (0-based) of a buffer as a packed move.
inline PackedMove EntryAt(const MoveBuffer& buffer, int i)
{
    return PackedMove { buffer.from[i], buffer.to[i], buffer.piece[i],
        static_cast<MoveKind>(buffer.kind[i]) };
}

} // namespace rules
