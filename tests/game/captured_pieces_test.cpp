/*
 * Tests the captured-piece table. AddCapture files each captured piece in the half for its sign.
 * CaptureSquareOf reads the target square from a long-notation move. CountMoveCapture and
 * UncountMoveCapture add or remove a move's capture by looking at the position before that move.
 * The last test replays imported games forwards and backwards: the table must match the one the
 * import carried, then return to its starting value.
 */
#include "files/pgn_reader.h"
#include "game/captured_pieces.h"
#include "rules/fen.h"
#include "rules/notation.h"

#include <gtest/gtest.h>

namespace {

using game::CapturedPieceTable;

rules::PositionNode Fen(const char* fen) { return *rules::NodeFromFen(fen).node; }

TEST(CapturedPieces, KindsTakeTheFirstFreeSlotAndCountUp)
{
    // Positive pieces fill slots from 0, with their counts five slots further on; negative pieces
    // fill slots from 10, with counts from 15. So -4, -5, -4 give kind 4 at slot 10 with count 2
    // at 15, and kind 5 at 11 with count 1 at 16. The piece 1 lands at slot 0 with count 1 at 5.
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
    // The two characters after the first 'x' are the file letter and the rank digit, so "d5" gives
    // file 3, rank 4. A missing 'x', nothing after it, or an off-board square gives no square.
    EXPECT_EQ(game::CaptureSquareOf("e4xd5  "), rules::MakeSquare(3, 4));
    EXPECT_EQ(game::CaptureSquareOf("Hg1-f3 "), std::nullopt);
    EXPECT_EQ(game::CaptureSquareOf("e4x"), std::nullopt);
    EXPECT_EQ(game::CaptureSquareOf("e4xz9"), std::nullopt);
}

// The target d3 is empty before the move, so counting needs more than the piece on the target
// square to find the captured white pawn. Uncounting with the same position and text empties the
// table again.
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
    // The half holds kinds 1, 5 and 2, each counted once. Uncounting removes kind 1 and moves the
    // last entry, 2 with its count, into the freed slot instead of shifting the rest down. That
    // leaves 2, 5 and an empty third slot.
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
    // The table lists no captured queen, so one is taken from the pawn count and 2 becomes 1. With
    // nothing to take from, the stop callback receives the message instead.
    game::UncountMoveCapture(table, before, "Vb2xa1 ", {});
    EXPECT_EQ(table[5], 1);
    std::string stopped;
    CapturedPieceTable empty {};
    game::UncountMoveCapture(empty, before, "Vb2xa1 ", [&](const std::string& m) { stopped = m; });
    EXPECT_EQ(stopped, "DEL_TAB hiba V");
}

// An imported game carries the table the analyser keeps while it replays the game, so that
// taking the moves back again never finds a capture missing.
TEST(CapturedPieces, AnImportedGameCarriesTheTableItsMovesCount)
{
    for (const char* pgn : { "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qxa2 4. Rxa2 Nf6 5. Nxd5 Nxd5 *",
             "[FEN \"4k3/8/8/3pP3/8/8/6p1/4K2R w K d6 0 1\"]\n1. exd6 gxh1=Q+ 2. Kd2 Qxh2 *" }) {
        const auto imported = files::ImportPgnGame(pgn);
        ASSERT_TRUE(imported) << files::Describe(imported.failure);
        const auto& positions = imported->analysed.file.positions;
        // The table starts from what LegalityCheck reports for the first position, not from zero.
        const auto start = rules::LegalityCheck(positions.front());
        CapturedPieceTable table = start.captured;
        std::string longText;
        std::string compactText;
        const rules::StopProgram stop = [](const std::string& text) { FAIL() << text; };
        // Each position is paired with the next one. DiffNotation writes the long text of the move
        // between them, and the counting reads that text.
        for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
            rules::DiffNotation(positions[i], &positions[i + 1], longText, compactText, stop);
            game::CountMoveCapture(table, positions[i], longText);
        }
        EXPECT_EQ(imported->analysed.file.captured, table) << pgn;
        // Walking back from the last position undoes the moves in reverse order and ends with the
        // pair that starts at position 0.
        for (std::size_t i = positions.size() - 1; i > 0; --i) {
            rules::DiffNotation(positions[i - 1], &positions[i], longText, compactText, stop);
            game::UncountMoveCapture(table, positions[i - 1], longText, stop);
        }
        EXPECT_EQ(table, start.captured) << pgn;
    }
}

} // namespace
