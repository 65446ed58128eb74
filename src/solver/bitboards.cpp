#include "solver/bitboards.h"

namespace solver {

namespace {

constexpr int DirFile[8] = { 0, 1, 1, -1, 0, -1, -1, 1 };
constexpr int DirRank[8] = { 1, 0, 1, 1, -1, 0, -1, -1 };

// The set of on-board squares at the given offsets from a square.
Bitboard Steps(int sq, const int (&offsets)[8][2])
{
    Bitboard set = 0;
    for (const auto& offset : offsets) {
        const int f = FileOfIndex(sq) + offset[0];
        const int r = RankOfIndex(sq) + offset[1];
        if (f >= 0 && f < 8 && r >= 0 && r < 8)
            set |= Bit(IndexOf(f, r));
    }
    return set;
}

AttackTables BuildTables()
{
    static constexpr int KnightOffsets[8][2] = { { 2, 1 }, { 2, -1 }, { -2, 1 }, { -2, -1 },
        { 1, 2 }, { -1, 2 }, { 1, -2 }, { -1, -2 } };
    static constexpr int KingOffsets[8][2]
        = { { 1, 1 }, { 1, -1 }, { -1, 1 }, { -1, -1 }, { 0, 1 }, { 0, -1 }, { 1, 0 }, { -1, 0 } };
    AttackTables t {};
    for (int sq = 0; sq < 64; ++sq) {
        t.knight[sq] = Steps(sq, KnightOffsets);
        t.king[sq] = Steps(sq, KingOffsets);
        const int f = FileOfIndex(sq);
        const int r = RankOfIndex(sq);
        for (int df : { -1, 1 }) {
            if (f + df < 0 || f + df > 7)
                continue;
            if (r < 7)
                t.pawn[0][sq] |= Bit(IndexOf(f + df, r + 1));
            if (r > 0)
                t.pawn[1][sq] |= Bit(IndexOf(f + df, r - 1));
        }
        for (int d = 0; d < 8; ++d) {
            for (int ff = f + DirFile[d], rr = r + DirRank[d];
                 ff >= 0 && ff < 8 && rr >= 0 && rr < 8; ff += DirFile[d], rr += DirRank[d])
                t.ray[d][sq] |= Bit(IndexOf(ff, rr));
        }
        t.rookReach[sq] = t.ray[0][sq] | t.ray[1][sq] | t.ray[4][sq] | t.ray[5][sq];
        t.bishopReach[sq] = t.ray[2][sq] | t.ray[3][sq] | t.ray[6][sq] | t.ray[7][sq];
    }
    for (int a = 0; a < 64; ++a) {
        for (int d = 0; d < 8; ++d) {
            Bitboard walked = 0;
            for (Bitboard ray = t.ray[d][a]; ray;) {
                // Walk outward in ray order so `walked` holds the squares passed so far.
                const int b = d < 4 ? PopLowest(ray) : HighestSquare(ray);
                if (d >= 4)
                    ray ^= Bit(b);
                t.between[a][b] = walked;
                t.line[a][b] = t.ray[d][a] | t.ray[(d + 4) % 8][a] | Bit(a);
                walked |= Bit(b);
            }
        }
    }
    return t;
}

} // namespace

const AttackTables Tables = BuildTables();

} // namespace solver
