#include "game/captured_pieces.h"
#include "rules/fen.h"

#include <gtest/gtest.h>

namespace {

using game::CapturedPieceTable;

rules::PositionNode Fen(const char* fen) { return *rules::NodeFromFen(fen).node; }

TEST(CapturedPieces, KindsTakeTheFirstFreeSlotAndCountUp)
{
    CapturedPieceTable table {};
    game::AddCapture(table, -4);
    game::AddCapture(table, -5);
    game::AddCapture(table, -4);
    game::AddCapture(table, 1);
    EXPECT_EQ(table[10], 4);
    EXPECT_EQ(table[11], 5);
    EXPECT_EQ(table[15], 2);
    EXPECT_EQ(table[16], 1);
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[5], 1);
}

TEST(CapturedPieces, CaptureSquareComesFromTheFirstX)
{
    EXPECT_EQ(game::CaptureSquareOf("e4xd5  "), rules::MakeSquare(3, 4));
    EXPECT_EQ(game::CaptureSquareOf("Hg1-f3 "), std::nullopt);
    EXPECT_EQ(game::CaptureSquareOf("e4x"), std::nullopt);
    EXPECT_EQ(game::CaptureSquareOf("e4xz9"), std::nullopt);
}

TEST(CapturedPieces, EnPassantByBlackCountsAWhitePawnAndTakingItBackRemovesIt)
{
    const rules::PositionNode before = Fen("4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1");
    CapturedPieceTable table {};
    game::CountMoveCapture(table, before, "e4xd3  ");
    EXPECT_EQ(table[0], 5);
    EXPECT_EQ(table[5], 1);
    game::UncountMoveCapture(table, before, "e4xd3  ", {});
    EXPECT_EQ(table, CapturedPieceTable {});
}

TEST(CapturedPieces, TakingBackTheOnlyRookCompactsTheHalf)
{
    CapturedPieceTable table {};
    for (int piece : { -1, -5, -2 })
        game::AddCapture(table, piece);
    const rules::PositionNode before = Fen("4k3/8/8/8/8/8/8/r3K2R w - - 0 1");
    game::UncountMoveCapture(table, before, "Be1xa1 ", {});
    EXPECT_EQ(table[10], 2);
    EXPECT_EQ(table[11], 5);
    EXPECT_EQ(table[12], 0);
    EXPECT_EQ(table[15], 1);
    EXPECT_EQ(table[16], 1);
}

TEST(CapturedPieces, AnUnlistedKindIsTakenFromThePawnsAndAMissingOneStops)
{
    CapturedPieceTable table {};
    game::AddCapture(table, 5);
    game::AddCapture(table, 5);
    const rules::PositionNode before = Fen("4k3/8/8/8/8/8/8/Q3K3 b - - 0 1");
    game::UncountMoveCapture(table, before, "Vb2xa1 ", {});
    EXPECT_EQ(table[5], 1);
    std::string stopped;
    CapturedPieceTable empty {};
    game::UncountMoveCapture(empty, before, "Vb2xa1 ", [&](const std::string& m) { stopped = m; });
    EXPECT_EQ(stopped, "DEL_TAB hiba V");
}

} // namespace
