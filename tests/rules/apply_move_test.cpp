/*
 * Checks ApplyPackedMove, which builds the position after one packed move into an output node,
 * along with PositionCounter and the packing of a move into a 32-bit word. Positions start from
 * InitialPosition, or from KingsOnly plus pieces placed by hand. test::S and test::At translate
 * square names. The tests cover move numbering, the passed square after double steps, castling
 * rights, castling and en passant, the fields copied unchanged from the source node, and the
 * counter's pump callback.
 */
#include "rules/apply_move.h"
#include "test_squares.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::At;
using test::S;

// Builds a PackedMove from square names. The piece is a signed code, negative for black, and the
// kind defaults to Normal.
PackedMove Move(const char* from, const char* to, int piece, MoveKind kind = MoveKind::Normal)
{
    return PackedMove { S(from), S(to), static_cast<PieceCode>(piece), kind };
}

// A node with only the two kings and the given side to move.
PositionNode KingsOnly(int side)
{
    // Starts from an empty node {}, so only the kings and the side to move are set here.
    PositionNode node {};
    node.board[BoardIndex(Sq::E1)] = King;
    node.board[BoardIndex(Sq::E8)] = -King;
    node.whiteKing = Sq::E1;
    node.blackKing = Sq::E8;
    node.sideToMove = static_cast<std::int8_t>(side);
    return node;
}

TEST(ApplyPackedMove, DoubleStepsSetMoveNumberSideAndPassedSquare)
{
    const PositionNode start = InitialPosition();
    PositionNode afterE4 {};
    ApplyPackedMove(start, afterE4, Move("e2", "e4", Pawn, MoveKind::DoubleStep));
    // The move number rises only after black moves: 1 after e4, still 1 after e5, and 2 after Nf3.
    EXPECT_EQ(afterE4.moveNumber, 1);
    // The passed square is the one the pawn crossed: e3 is coded 0x42 and e6 is coded 0x45. Any
    // other move clears it to 0.
    EXPECT_EQ(afterE4.epSquare, 0x42);
    EXPECT_EQ(afterE4.sideToMove, Black);
    EXPECT_EQ(At(afterE4, "e4"), Pawn);
    EXPECT_EQ(At(afterE4, "e2"), Empty);

    PositionNode afterE5 {};
    ApplyPackedMove(afterE4, afterE5, Move("e7", "e5", -Pawn, MoveKind::DoubleStep));
    EXPECT_EQ(afterE5.moveNumber, 1);
    EXPECT_EQ(afterE5.epSquare, 0x45);
    EXPECT_EQ(afterE5.sideToMove, White);

    PositionNode afterNf3 {};
    ApplyPackedMove(afterE5, afterNf3, Move("g1", "f3", Knight));
    EXPECT_EQ(afterNf3.epSquare, 0);
    EXPECT_EQ(afterNf3.moveNumber, 2);
}

TEST(ApplyPackedMove, KingMoveClearsBothRightsEvenWhenItReturns)
{
    PositionNode node = KingsOnly(White);
    node.castleWhiteShort = node.castleWhiteLong = 1;
    node.castleBlackShort = 1;
    PositionNode out {};
    ApplyPackedMove(node, out, Move("e1", "e2", King));
    EXPECT_EQ(out.whiteKing, S("e2"));
    // Output and source may be the same node, as these chained in-place calls show. A king move
    // ends both of that side's rights for good, so returning to e1 leaves them at 0, and black's
    // king move ends black's short right.
    ApplyPackedMove(out, out, Move("e8", "d8", -King));
    ApplyPackedMove(out, out, Move("e2", "e1", King));
    EXPECT_EQ(out.whiteKing, Sq::E1);
    EXPECT_EQ(out.castleWhiteShort, 0);
    EXPECT_EQ(out.castleWhiteLong, 0);
    EXPECT_EQ(out.castleBlackShort, 0);
    EXPECT_EQ(out.blackKing, S("d8"));
}

TEST(ApplyPackedMove, CaptureOnACornerEndsThatRight)
{
    struct Row {
        const char* name;
        PackedMove move;
    };
    // A capture landing on h8 ends black's short right, whether it is a rook capture or a pawn
    // promoting there; the other rights stay. For the promotion, the move's piece code is what
    // ends up on h8.
    const Row rows[] = {
        { "rook capture", Move("h1", "h8", Rook) },
        { "promotion capture", Move("g7", "h8", Queen, MoveKind::Promotion) },
    };
    for (const Row& row : rows) {
        PositionNode node = KingsOnly(White);
        node.board[BoardIndex(S("h8"))] = -Rook;
        node.board[BoardIndex(S("h1"))] = Rook;
        node.board[BoardIndex(S("g7"))] = Pawn;
        node.castleBlackShort = node.castleBlackLong = node.castleWhiteLong = 1;
        PositionNode out {};
        ApplyPackedMove(node, out, row.move);
        EXPECT_EQ(out.castleBlackShort, 0) << row.name;
        EXPECT_EQ(out.castleBlackLong, 1) << row.name;
        EXPECT_EQ(out.castleWhiteLong, 1) << row.name;
        EXPECT_EQ(At(out, "h8"), row.move.piece) << row.name;
    }
}

TEST(ApplyPackedMove, CastlingMovesKingAndRook)
{
    struct Row {
        int side;
        PackedMove move;
        const char* kingTo;
        const char* rookTo;
        const char* corner;
    };
    const Row rows[] = {
        { White, Move("e1", "g1", King, MoveKind::Castling), "g1", "f1", "h1" },
        { White, Move("e1", "c1", King, MoveKind::Castling), "c1", "d1", "a1" },
        { Black, Move("e8", "g8", -King, MoveKind::Castling), "g8", "f8", "h8" },
        { Black, Move("e8", "c8", -King, MoveKind::Castling), "c8", "d8", "a8" },
    };
    for (const Row& row : rows) {
        PositionNode node = KingsOnly(row.side);
        for (const char* corner : { "a1", "h1" })
            node.board[BoardIndex(S(corner))] = Rook;
        for (const char* corner : { "a8", "h8" })
            node.board[BoardIndex(S(corner))] = -Rook;
        node.castleWhiteShort = node.castleWhiteLong = 1;
        node.castleBlackShort = node.castleBlackLong = 1;
        PositionNode out {};
        // Castling puts the king two files over and the rook on the square the king crossed, and
        // empties the corner and the king's home square. It also updates the stored king square
        // and clears both of the mover's rights, while the opponent keeps both of theirs.
        ApplyPackedMove(node, out, row.move);
        EXPECT_EQ(At(out, row.kingTo), row.side * King) << row.kingTo;
        EXPECT_EQ(At(out, row.rookTo), row.side * Rook) << row.kingTo;
        EXPECT_EQ(At(out, row.corner), Empty) << row.kingTo;
        EXPECT_EQ(At(out, row.side == White ? "e1" : "e8"), Empty) << row.kingTo;
        EXPECT_EQ(KingSquare(out, row.side), S(row.kingTo)) << row.kingTo;
        const int rightsLeft = row.side == White ? out.castleWhiteShort + out.castleWhiteLong
                                                 : out.castleBlackShort + out.castleBlackLong;
        const int otherRights = row.side == White ? out.castleBlackShort + out.castleBlackLong
                                                  : out.castleWhiteShort + out.castleWhiteLong;
        EXPECT_EQ(rightsLeft, 0) << row.kingTo;
        EXPECT_EQ(otherRights, 2) << row.kingTo;
    }
}

TEST(ApplyPackedMove, EnPassantRemovesThePassedPawn)
{
    PositionNode node = KingsOnly(White);
    node.board[BoardIndex(S("e5"))] = Pawn;
    node.board[BoardIndex(S("d5"))] = -Pawn;
    node.epSquare = S("d6");
    PositionNode out {};
    // The captured pawn stands on d5, beside the moving pawn's start and behind the target d6. It
    // is removed and the passed square is cleared.
    ApplyPackedMove(node, out, Move("e5", "d6", Pawn, MoveKind::EnPassant));
    EXPECT_EQ(At(out, "d6"), Pawn);
    EXPECT_EQ(At(out, "d5"), Empty);
    EXPECT_EQ(At(out, "e5"), Empty);
    EXPECT_EQ(out.epSquare, 0);
}

TEST(ApplyPackedMove, KeepsLinksResultAndMoveBytesAndLeavesTheSourceAlone)
{
    PositionNode node = InitialPosition();
    node.next = 7;
    node.prev = 5;
    node.result = 240;
    node.nextFrom = 0x11;
    // The source's byte image is taken before the call and compared after it, showing
    // ApplyPackedMove does not write to the source. next, prev, result and nextFrom are copied
    // through unchanged.
    const NodeBytes before = ToBytes(node);
    PositionNode out {};
    ApplyPackedMove(node, out, Move("g1", "f3", Knight));
    EXPECT_EQ(ToBytes(node), before);
    EXPECT_EQ(out.next, 7u);
    EXPECT_EQ(out.prev, 5u);
    EXPECT_EQ(out.result, 240);
    EXPECT_EQ(out.nextFrom, 0x11);
}

TEST(PositionCounter, CountsEveryPositionAndPumpsAtItsInterval)
{
    PositionCounter counter;
    int pumps = 0;
    // With a pump interval of 3, ten applications pump at the third, sixth and ninth, so 3 times.
    // The overload that takes a counter counts each application.
    counter.SetPump([&pumps] { ++pumps; }, 3);
    const PositionNode start = InitialPosition();
    PositionNode out {};
    for (int i = 0; i < 10; ++i)
        ApplyPackedMove(start, out, Move("g1", "f3", Knight), counter);
    EXPECT_EQ(counter.Count(), 10u);
    EXPECT_EQ(pumps, 3);
    counter.Reset();
    EXPECT_EQ(counter.Count(), 0u);
}

TEST(PackedMove, WordIsLittleEndian)
{
    const PackedMove move { 0x14, 0x17, -Queen, MoveKind::Promotion };
    // Bytes run from low to high: from-square 0x14, to-square 0x17, -Queen stored as the byte
    // 0xFD, and the kind byte 0x04.
    EXPECT_EQ(ToWord(move), 0x04FD1714u);
    EXPECT_EQ(FromWord(0x04FD1714u), move);
}

} // namespace
} // namespace rules
