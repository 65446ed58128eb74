/*
 * Checks that GeneratePieceMoves lists the moves of the piece on one square in a fixed order.
 * Entries prints each buffer entry as from square, to square, piece code and move-kind code, and
 * checks that the returned count equals buffer.count. The table pins the order for each piece
 * type, and the separate tests show that the piece's colour, not the side to move, picks the
 * direction, that castling rights alone produce the castling entry, and that off-board or
 * malformed input gives no moves.
 */
#include "rules/movegen.h"
#include "test_squares.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::Fen;
using test::S;

// One generator entry written as "e7e8:3/4" (from, to, piece, kind).
std::string Entry(const MoveBuffer& buffer, int i)
{
    // File and rank come from the square code; for example 0x40 prints as 'a'+4 and '1'+0, giving
    // "e1".
    auto name = [](SquareCode sq) {
        return std::string { static_cast<char>('a' + FileOf(sq)),
            static_cast<char>('1' + RankOf(sq)) };
    };
    // Piece and kind are printed as integers, so black pieces show their negative codes, such as
    // -6 for the black king.
    return name(buffer.from[i]) + name(buffer.to[i]) + ":" + std::to_string(buffer.piece[i]) + "/"
        + std::to_string(buffer.kind[i]);
}

std::vector<std::string> Entries(const PositionNode& node, const char* square)
{
    MoveBuffer buffer {};
    const int n = GeneratePieceMoves(node, S(square), buffer);
    // The returned count and the buffer's own count must agree, because callers may read either
    // one.
    EXPECT_EQ(n, buffer.count);
    std::vector<std::string> entries;
    for (int i = 0; i < n; ++i)
        entries.push_back(Entry(buffer, i));
    return entries;
}

struct GenCase {
    const char* name;
    const char* fen;
    const char* square;
    std::vector<std::string> entries;
};

class GeneratorOrder : public testing::TestWithParam<GenCase> { };

TEST_P(GeneratorOrder, EmitsMovesInTheFixedOrder)
{
    const GenCase& c = GetParam();
    EXPECT_EQ(Entries(Fen(c.fen), c.square), c.entries);
}

// The expected lists fix the order. The knight on b1 gives c3 before a3. Promotions list the same
// four piece codes in the same order for each target square, the straight step first. A black pawn
// captures toward the a-file before the h-file. The king's steps come before castling, and short
// castling comes before long. An empty square, or a queen boxed in by its own pieces, gives an
// empty list.
const GenCase GenCases[] = {
    { "KnightB1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "b1",
        { "b1c3:4/0", "b1a3:4/0" } },
    { "PromotionsStraightThenCapture", "5r1k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7",
        { "e7e8:3/4", "e7e8:1/4", "e7e8:4/4", "e7e8:2/4", "e7f8:3/4", "e7f8:1/4", "e7f8:4/4",
            "e7f8:2/4" } },
    { "EnPassantBesideTheDoubleStep", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5",
        { "e5e6:5/0", "e5d6:5/2" } },
    { "NoEnPassantAfterADistantDoubleStep", "4k3/8/8/4P2p/8/8/8/4K3 w - h6 0 2", "e5",
        { "e5e6:5/0" } },
    { "BlackPawnCapturesTowardsAThenH", "4k3/8/8/8/8/8/3p4/2N1NK2 b - - 0 1", "d2",
        { "d2d1:-3/4", "d2d1:-1/4", "d2d1:-4/4", "d2d1:-2/4", "d2c1:-3/4", "d2c1:-1/4", "d2c1:-4/4",
            "d2c1:-2/4", "d2e1:-3/4", "d2e1:-1/4", "d2e1:-4/4", "d2e1:-2/4" } },
    { "BlackDoubleStepAndEnPassant", "4k3/5p2/8/8/2Pp4/8/8/4K3 b - c3 0 1", "d4",
        { "d4d3:-5/0", "d4c3:-5/2" } },
    { "RookDirections", "4k3/8/8/8/8/8/1p6/RB2K3 w - - 0 1", "a1",
        { "a1a2:1/0", "a1a3:1/0", "a1a4:1/0", "a1a5:1/0", "a1a6:1/0", "a1a7:1/0", "a1a8:1/0" } },
    { "BishopDirections", "4k3/8/8/8/8/2p5/1B6/4K3 w - - 0 1", "b2",
        { "b2a1:2/0", "b2c3:2/0", "b2a3:2/0", "b2c1:2/0" } },
    { "QueenDirections", "4k3/8/8/8/8/8/PP6/QB2K3 w - - 0 1", "a1", {} },
    { "KingStepsThenCastlingShortBeforeLong", "4k3/8/8/8/8/8/3PPP2/R3K2R w KQ - 0 1", "e1",
        { "e1f1:6/0", "e1d1:6/0", "e1g1:6/1", "e1c1:6/1" } },
    { "BlackCastlingNeedsEmptySquaresOnly", "rn2k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8",
        { "e8f7:-6/0", "e8d7:-6/0", "e8e7:-6/0", "e8f8:-6/0", "e8d8:-6/0", "e8g8:-6/1" } },
    { "EmptySquare", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", "d4", {} },
};

INSTANTIATE_TEST_SUITE_P(Table, GeneratorOrder, testing::ValuesIn(GenCases),
    [](const testing::TestParamInfo<GenCase>& param) { return std::string(param.param.name); });

TEST(GeneratePieceMoves, ColourOfThePieceDecidesNotTheSideToMove)
{
    const PositionNode node = Fen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");
    // Black is to move, yet the white pawn on e2 still gets its single and double step.
    EXPECT_EQ(Entries(node, "e2"), (std::vector<std::string> { "e2e3:5/0", "e2e4:5/3" }));
}

TEST(GeneratePieceMoves, CastlingIgnoresWhereKingAndRookStand)
{
    PositionNode node = Fen("4k3/8/8/8/8/8/8/3K4 w - - 0 1");
    // The white king stands on d1, and only the short-castling right is set by hand.
    node.castleWhiteShort = 1;
    const std::vector<std::string> entries = Entries(node, "d1");
    // The castling entry is still emitted from e1 to g1, so the generator reads only the right,
    // not where the king or rook stands.
    EXPECT_EQ(entries.back(), "e1g1:6/1");
}

TEST(GeneratePieceMoves, MalformedSquaresAndCodesGiveNothing)
{
    PositionNode node {};
    // Index 0 is a1; code 7 is not a piece code, and -128 at a2 is another invalid code.
    node.board[0] = 7;
    node.board[1] = -128;
    node.board[7] = Pawn; // white pawn on a8 has no square ahead
    MoveBuffer buffer {};
    // The count is preset to a nonzero value, so the final check shows that every call resets it
    // even when it finds nothing.
    buffer.count = 9;
    // 0x00, 0x01 and 0x07 are on the board but hold invalid or stuck pieces; 0x08, 0x80 and 0xFF
    // are off the board because one nibble is 8 or more.
    for (SquareCode sq : { SquareCode { 0x00 }, SquareCode { 0x01 }, SquareCode { 0x07 },
             SquareCode { 0x08 }, SquareCode { 0x80 }, SquareCode { 0xFF } })
        EXPECT_EQ(GeneratePieceMoves(node, sq, buffer), 0) << int { sq };
    EXPECT_EQ(buffer.count, 0);
}

} // namespace
} // namespace rules
