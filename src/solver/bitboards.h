#pragma once

// Bitboards of the solver's own fast position: square sets as 64-bit words, attack tables
// and the sliding pieces' attacks looked up by occupancy.
//
// Square index: rank * 8 + file (a1 = 0, h1 = 7, a8 = 56, h8 = 63). The rules number squares
// file * 8 + rank; the conversions below are the only place that knows both.

#include "rules/position.h"

#include <bit>
#include <cstdint>

namespace solver {

using Bitboard = std::uint64_t;

constexpr Bitboard Bit(int sq) { return Bitboard { 1 } << sq; }
constexpr int FileOfIndex(int sq) { return sq & 7; }
constexpr int RankOfIndex(int sq) { return sq >> 3; }
constexpr int IndexOf(int file, int rank) { return rank * 8 + file; }

// Index of the lowest set square; the set must not be empty.
constexpr int LowestSquare(Bitboard b) { return std::countr_zero(b); }

// Index of the highest set square; the set must not be empty.
constexpr int HighestSquare(Bitboard b) { return 63 - std::countl_zero(b); }

// Removes and returns the lowest set square.
constexpr int PopLowest(Bitboard& b)
{
    const int sq = LowestSquare(b);
    b &= b - 1;
    return sq;
}

// Tells whether a set holds more than one square.
constexpr bool MoreThanOne(Bitboard b) { return (b & (b - 1)) != 0; }

// Square code of the rules for an index, and back (the code must be on the board).
constexpr rules::SquareCode CodeOfIndex(int sq)
{
    return rules::MakeSquare(FileOfIndex(sq), RankOfIndex(sq));
}
constexpr int IndexOfCode(rules::SquareCode code)
{
    return IndexOf(rules::FileOf(code), rules::RankOf(code));
}

constexpr Bitboard Rank1 = 0xFFull;
constexpr Bitboard Rank8 = Rank1 << 56;

// Attack tables, computed when the program is compiled.
struct AttackTables {
    Bitboard knight[64];
    Bitboard king[64];
    Bitboard pawn[2][64]; // [colour 0 white, 1 black][square]: squares a pawn there attacks
    Bitboard ray[8][64]; // N, E, NE, NW (increasing), S, W, SW, SE (decreasing)
    Bitboard between[64][64]; // squares strictly between two aligned squares, else 0
    Bitboard line[64][64]; // the whole line through two aligned squares, else 0
    Bitboard rookReach[64]; // a rook's squares on an empty board
    Bitboard bishopReach[64]; // a bishop's squares on an empty board
};

extern const AttackTables Tables;

// A sliding piece's attacks looked up by occupancy: the blockers on its lines times a magic
// number give an index into the square's part of the table.
struct MagicEntry {
    Bitboard mask; // squares whose occupation can stop the piece
    Bitboard magic;
    std::uint32_t offset; // where the square's part of the table starts
    std::uint8_t shift;
};

struct SliderTables {
    MagicEntry rook[64];
    MagicEntry bishop[64];
    Bitboard attacks[102400 + 5248]; // every square's table, rooks' then bishops'

    Bitboard Attacks(const MagicEntry& e, Bitboard occupied) const
    {
        return attacks[e.offset + (((occupied & e.mask) * e.magic) >> e.shift)];
    }
};

// Computed when the program is compiled, as the attack tables.
extern const SliderTables Sliders;

inline Bitboard RookAttacks(int sq, Bitboard occupied)
{
    return Sliders.Attacks(Sliders.rook[sq], occupied);
}

inline Bitboard BishopAttacks(int sq, Bitboard occupied)
{
    return Sliders.Attacks(Sliders.bishop[sq], occupied);
}

} // namespace solver
