#include "solver/bitboards.h"

#include <random>

#include <gtest/gtest.h>

namespace solver {
namespace {

// A slider's attacks found the slow way: step along each direction until a piece stops it.
Bitboard Walked(int sq, Bitboard occupied, const int (&dirs)[4][2])
{
    Bitboard attacks = 0;
    for (const auto& d : dirs) {
        int file = FileOfIndex(sq) + d[0];
        int rank = RankOfIndex(sq) + d[1];
        while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
            attacks |= Bit(IndexOf(file, rank));
            if (occupied & Bit(IndexOf(file, rank)))
                break;
            file += d[0];
            rank += d[1];
        }
    }
    return attacks;
}

constexpr int Straight[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
constexpr int Diagonal[4][2] = { { 1, 1 }, { 1, -1 }, { -1, 1 }, { -1, -1 } };

TEST(SliderAttacks, LookupsAgreeWithAWalkOnEverySquare)
{
    std::mt19937_64 random(7);
    for (int sq = 0; sq < 64; ++sq) {
        // Sparse, middling and crowded boards; the piece's own square may be set or not.
        for (int trial = 0; trial < 300; ++trial) {
            Bitboard occupied = random();
            if (trial % 3 == 0)
                occupied &= random();
            if (trial % 3 == 1)
                occupied &= random() & random();
            ASSERT_EQ(RookAttacks(sq, occupied), Walked(sq, occupied, Straight)) << sq;
            ASSERT_EQ(BishopAttacks(sq, occupied), Walked(sq, occupied, Diagonal)) << sq;
        }
        ASSERT_EQ(RookAttacks(sq, 0), Tables.rookReach[sq]);
        ASSERT_EQ(BishopAttacks(sq, ~Bitboard { 0 }), Walked(sq, ~Bitboard { 0 }, Diagonal));
    }
}

} // namespace
} // namespace solver
