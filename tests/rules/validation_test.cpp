/*
 * Tests the legality check run on a set-up position. A parameterised table pairs each position
 * with the report it must produce: an error code (0 when legal), whether one side is forced to be
 * the mover, and which side. Each run also checks that the position is left untouched. Further
 * tests read the per-side table of lost pieces, where promoted pieces must not count as lost
 * pawns, and the text for each error code. WithPieces builds positions the FEN reader would refuse
 * by writing piece codes straight into the board.
 */
#include "rules/validation.h"
#include "test_squares.h"

#include <string>

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::Fen;
using test::S;

// A position from a FEN with extra pieces the FEN reader would refuse.
PositionNode WithPieces(const char* fen, std::initializer_list<std::pair<const char*, int>> extra)
{
    // The FEN is parsed first, then each listed square is overwritten with its raw code, replacing
    // any piece already there; the rows use a negative code for a black piece and a positive one
    // for white.
    PositionNode node = Fen(fen);
    for (const auto& [square, code] : extra)
        node.board[BoardIndex(S(square))] = static_cast<PieceCode>(code);
    return node;
}

// One row of the table; every row that forces no side expects White as forcedSide.
struct LegalityCase {
    const char* name;
    PositionNode node;
    int code;
    bool forced;
    int forcedSide;
};

class LegalityTable : public testing::TestWithParam<LegalityCase> { };

TEST_P(LegalityTable, JudgesTheSetUpPosition)
{
    const LegalityCase& c = GetParam();
    // The node's byte image from before the call must match the one after it, so the check may not
    // alter the position it judges.
    const NodeBytes before = ToBytes(c.node);
    const LegalityReport report = LegalityCheck(c.node);
    EXPECT_EQ(report.code, c.code);
    EXPECT_EQ(report.forced, c.forced);
    EXPECT_EQ(report.forcedSide, c.forcedSide);
    EXPECT_EQ(ToBytes(c.node), before);
}

// TwoLightBishopsEightPawns expects 3, the code the piece-count rows use, rather than 4, so that
// rule wins when no pawn is missing; when the mover is stalemated, as in
// WhiteStalematedSoBlackMoves, the other side becomes the forced one.
const LegalityCase LegalityCases[] = {
    { "EmptyBoard", EmptyAnalyserPosition(), 1, false, White },
    { "TwoBlackKings", WithPieces("4k3/8/8/8/8/8/8/4K3 w - - 0 1", { { "a5", -King } }), 1, false,
        White },
    { "NineWhitePawns", Fen("4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1"), 2, false, White },
    { "TwoQueensEightPawns", Fen("3qk3/8/8/8/8/8/PPPPPPPP/2QQK3 w - - 0 1"), 3, false, White },
    { "TwoQueensSevenPawns", Fen("3qk3/8/8/8/8/8/1PPPPPPP/2QQK3 w - - 0 1"), 0, false, White },
    { "TwoLightBishopsEightPawns", Fen("4k3/8/8/8/8/8/PPPPPPPP/3BKB2 w - - 0 1"), 3, false, White },
    { "BishopPairEightPawns", Fen("4k3/8/8/8/8/8/PPPPPPPP/2B1KB2 w - - 0 1"), 0, false, White },
    { "BlackPawnsTooManyPieces", Fen("rr1rk3/pppppppp/8/8/8/8/8/4K3 w - - 0 1"), 3, false, White },
    { "WhitePawnOnE8", WithPieces("k7/8/8/8/8/8/8/4K3 w - - 0 1", { { "e8", Pawn } }), 5, false,
        White },
    { "BlackPawnOnD1", WithPieces("k7/8/8/8/8/8/8/4K3 w - - 0 1", { { "d1", -Pawn } }), 5, false,
        White },
    { "BothKingsInCheck", WithPieces("4k3/8/8/8/8/8/8/4K2r w - - 0 1", { { "e2", Rook } }), 6,
        false, White },
    { "BlackInCheckMustMove", Fen("4k3/8/8/8/8/8/8/4R1K1 b - - 0 1"), 0, true, Black },
    { "WhiteInCheckMustMove", Fen("4k3/8/8/8/8/8/8/4K2r w - - 0 1"), 0, true, White },
    { "BlackMated", Fen("R3k3/8/4K3/8/8/8/8/8 b - - 0 1"), 7, false, White },
    { "WhiteStalematedSoBlackMoves", Fen("7k/8/8/8/8/p1p5/P1P5/KB6 w - - 0 1"), 0, true, Black },
    { "BlackStalematedSoWhiteMoves", Fen("7k/5Q2/6K1/8/8/8/8/8 w - - 0 1"), 0, true, White },
    { "DoubleStalemate", Fen("6bk/5p1p/5P1P/8/8/p1p5/P1P5/KB6 w - - 0 1"), 8, false, White },
};

// Each case is named by its name field, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, LegalityTable, testing::ValuesIn(LegalityCases),
    [](const testing::TestParamInfo<LegalityCase>& param) {
        return std::string(param.param.name);
    });

TEST(LegalityCheck, TableListsLostPiecesPerSide)
{
    // White keeps a bishop on each colour; black's two bishops share one colour.
    const LegalityReport report
        = LegalityCheck(Fen("r3kb1r/ppppppp1/3b4/8/8/8/PPPPPP2/RNB1KB1R w - - 0 1"));
    // Legality is asserted first because the lost-piece table is only compared for a legal
    // position.
    ASSERT_EQ(report.code, 0);
    // Each side has ten slots: the lost kinds first, then from slot five the matching counts, with
    // unused slots zero. Black's missing h-pawn is not listed because its second dark-square
    // bishop, on d6, accounts for it.
    const CapturedPieceTable expected = {
        Queen, Knight, Pawn, 0, 0, 1, 1, 2, 0, 0, // white: queen, knight, two pawns
        Bishop, Queen, Knight, 0, 0, 1, 1, 2, 0, 0, // black: one bishop, queen, both knights
    };
    EXPECT_EQ(report.captured, expected);
}

TEST(LegalityCheck, PromotedPiecesAreNotCountedAsLostPawns)
{
    // White lacks only the g- and h-pawns, so slot 0 names Pawn and slot 5 counts 2.
    const LegalityReport report = LegalityCheck(Fen("4k3/8/8/8/8/8/PPPPPP2/RNBQKBNR w - - 0 1"));
    ASSERT_EQ(report.code, 0);
    EXPECT_EQ(report.captured[0], Pawn);
    EXPECT_EQ(report.captured[5], 2);
    // With a queen on h1 instead of the rook, one missing pawn became that second queen: the lost
    // kinds are the rook and a pawn, and slot 6 counts a single pawn.
    const LegalityReport promoted = LegalityCheck(Fen("4k3/8/8/8/8/8/PPPPPP2/RNBQKBNQ w - - 0 1"));
    ASSERT_EQ(promoted.code, 0);
    EXPECT_EQ(promoted.captured[0], Rook);
    EXPECT_EQ(promoted.captured[1], Pawn);
    EXPECT_EQ(promoted.captured[6], 1);
}

// Codes 1 to 8 each have their own text; 0, meaning legal, and 9, one past the last code, give an
// empty string.
TEST(PositionErrorText, HasTheTextOfEveryCode)
{
    EXPECT_EQ(PositionErrorText(1), "Királyhiba/Üres tábla");
    EXPECT_EQ(PositionErrorText(2), "Sok a gyalog");
    EXPECT_EQ(PositionErrorText(3), "Túl sok figura");
    EXPECT_EQ(PositionErrorText(4), "Azonos színű futók");
    EXPECT_EQ(PositionErrorText(5), "Hibás gyalogállás");
    EXPECT_EQ(PositionErrorText(6), "Királyok sakkban");
    EXPECT_EQ(PositionErrorText(7), "Matt állás");
    EXPECT_EQ(PositionErrorText(8), "Kettős Patt állás");
    EXPECT_EQ(PositionErrorText(0), "");
    EXPECT_EQ(PositionErrorText(9), "");
}

} // namespace
} // namespace rules
