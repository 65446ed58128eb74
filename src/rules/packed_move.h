#pragma once

// A move as four bytes, the form the solver and the move lists keep.

#include "rules/position.h"

#include <cstdint>

namespace rules {

// What a move does beyond taking a piece from one square to another.
enum class MoveKind : std::uint8_t {
    Normal = 0, // move or capture
    Castling = 1, // the king's move e1-g1, e1-c1, e8-g8 or e8-c8
    EnPassant = 2,
    DoubleStep = 3,
    Promotion = 4, // with or without capture
};

//  byte field  meaning
//     0 from   SquareCode
//     1 to     SquareCode
//     2 piece  signed PieceCode on `to` after the move (the new piece, the king for castling)
//     3 kind   MoveKind
// As a 32-bit word byte 0 is the lowest.
struct PackedMove {
    SquareCode from = 0;
    SquareCode to = 0;
    PieceCode piece = 0;
    MoveKind kind = MoveKind::Normal;

    friend bool operator==(const PackedMove&, const PackedMove&) = default;
};

static_assert(sizeof(PackedMove) == 4);
static_assert(std::is_standard_layout_v<PackedMove>);

// The move as a little-endian 32-bit word.
constexpr std::uint32_t ToWord(PackedMove move)
{
    return std::uint32_t { move.from } | std::uint32_t { move.to } << 8
        | std::uint32_t { static_cast<std::uint8_t>(move.piece) } << 16
        | std::uint32_t { static_cast<std::uint8_t>(move.kind) } << 24;
}

// The move a little-endian 32-bit word holds.
constexpr PackedMove FromWord(std::uint32_t word)
{
    return PackedMove { static_cast<SquareCode>(word & 0xFF),
        static_cast<SquareCode>((word >> 8) & 0xFF),
        static_cast<PieceCode>(static_cast<std::uint8_t>((word >> 16) & 0xFF)),
        static_cast<MoveKind>((word >> 24) & 0xFF) };
}

} // namespace rules
