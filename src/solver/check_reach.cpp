#include "solver/check_reach.h"

#include <algorithm>

namespace solver {

namespace {

// Moves counted apart; a knight, the slowest piece, needs at most 6 to reach any square.
constexpr int Counted = 8;

struct ReachTables {
    // [kind][from][j]: the king squares a man of that kind attacks after at most j moves from
    // `from` on an empty board; the pawn's by colour, promotions included.
    Bitboard piece[7][64][Counted];
    Bitboard pawn[2][64][Counted];
};

Bitboard EmptyBoardMoves(int kind, int sq)
{
    switch (kind) {
    case rules::Knight:
        return Tables.knight[sq];
    case rules::Bishop:
        return Tables.bishopReach[sq];
    case rules::Rook:
        return Tables.rookReach[sq];
    default:
        return Tables.rookReach[sq] | Tables.bishopReach[sq];
    }
}

void FillPieces(ReachTables& t)
{
    for (const int kind : { rules::Knight, rules::Bishop, rules::Rook, rules::Queen }) {
        for (int from = 0; from < 64; ++from) {
            Bitboard reached = Bit(from);
            for (int j = 0; j < Counted; ++j) {
                Bitboard attacked = 0;
                Bitboard next = reached;
                for (Bitboard set = reached; set;) {
                    const Bitboard moves = EmptyBoardMoves(kind, PopLowest(set));
                    attacked |= moves;
                    next |= moves;
                }
                t.piece[kind][from][j] = attacked;
                reached = next;
            }
        }
    }
}

void FillPawns(ReachTables& t)
{
    for (int colour = 0; colour < 2; ++colour) {
        const int forward = colour == WhiteIndex ? 8 : -8;
        const int startRank = colour == WhiteIndex ? 1 : 6;
        const Bitboard lastRank = colour == WhiteIndex ? Rank8 : Rank1;
        for (int from = 8; from < 56; ++from) {
            Bitboard reached = Bit(from);
            Bitboard promoted = 0; // promotion squares reached in fewer moves than j
            for (int j = 0; j < Counted; ++j) {
                Bitboard attacked = 0;
                Bitboard next = reached;
                for (Bitboard set = reached & ~lastRank; set;) {
                    const int sq = PopLowest(set);
                    attacked |= Tables.pawn[colour][sq];
                    // Steps and captures, on an empty board any of them.
                    next |= Bit(sq + forward) | Tables.pawn[colour][sq];
                    if (RankOfIndex(sq) == startRank)
                        next |= Bit(sq + 2 * forward);
                }
                // A piece promoted on this very move checks from its square, as a queen or a
                // knight would (a rook's and a bishop's lines are a queen's); one with a move
                // left reaches a check anywhere, as a queen does.
                if (promoted)
                    attacked = ~Bitboard { 0 };
                for (Bitboard set = reached & lastRank; set;) {
                    const int sq = PopLowest(set);
                    attacked |= EmptyBoardMoves(rules::Queen, sq) | Tables.knight[sq];
                }
                t.pawn[colour][from][j] = attacked;
                promoted |= reached & lastRank;
                reached = next;
            }
        }
    }
}

ReachTables BuildReach()
{
    ReachTables t {};
    FillPieces(t);
    FillPawns(t);
    return t;
}

const ReachTables Reach = BuildReach();

// The squares a king reaches in up to `steps` steps.
Bitboard KingZone(int sq, int steps)
{
    constexpr Bitboard FileA = 0x0101010101010101ull;
    constexpr Bitboard FileH = FileA << 7;
    Bitboard zone = Bit(sq);
    for (int i = 0; i < steps && zone != ~Bitboard { 0 }; ++i) {
        zone |= (zone << 8) | (zone >> 8);
        zone |= ((zone << 1) & ~FileA) | ((zone >> 1) & ~FileH);
    }
    return zone;
}

} // namespace

bool MayCheckWithin(const SearchBoard& b, int colour, int moves, int otherMoves)
{
    if (moves < 1)
        return false;
    const ReachTables& t = Reach;
    const int other = colour ^ 1;
    // A castling moves the king two squares, once.
    const std::uint8_t rights
        = other == WhiteIndex ? (WhiteShort | WhiteLong) : (BlackShort | BlackLong);
    const Bitboard zone
        = KingZone(b.kingSquare[other], otherMoves + ((b.castling & rights) ? 1 : 0));
    const int j = std::min(moves, Counted - 1);
    // The likeliest checkers first.
    for (const int kind : { rules::Queen, rules::Rook, rules::Bishop, rules::Knight }) {
        for (Bitboard men = b.Pieces(colour, kind); men;) {
            if (t.piece[kind][PopLowest(men)][j] & zone)
                return true;
        }
    }
    for (Bitboard pawns = b.Pieces(colour, rules::Pawn); pawns;) {
        if (t.pawn[colour][PopLowest(pawns)][j] & zone)
            return true;
    }
    return false;
}

} // namespace solver
