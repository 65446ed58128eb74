// The export of the position demo mode shows.

#include "files/game_file_reader.h"
#include "game/game_core.h"
#include "game/game_operations.h"
#include "game/position_export.h"
#include "rules/fen.h"

#include <gtest/gtest.h>

namespace {

// Demo mode on a one-position game of the given position and result.
game::ModeRunState DemoOn(const char* fen, std::uint8_t result)
{
    // Demo mode over a single position, in the analyser mode and phase.
    game::ModeRunState state;
    state.GameMode = resources::GameMode::Analyser;
    state.WorkPhase = game::Analysis;
    // A pawn on the first rank cannot come from a FEN: it is put there by hand.
    const std::string text(fen);
    // Of the FENs used here, only the position with a pawn on h1 contains "K2P".
    const bool pawnOnH1 = text.find("K2P") != std::string::npos;
    // That case loads bare kings, and the pawn is then written onto h1, file 7 and rank 0.
    rules::PositionNode node
        = *rules::NodeFromFen(pawnOnH1 ? "4k3/8/8/8/8/8/8/4K3 w - - 0 1" : fen).node;
    if (pawnOnH1)
        node.board[rules::BoardIndex(7, 0)] = rules::Pawn;
    // The result is stored on the only position, and the export check reads it from there.
    node.result = result;
    state.game.history.emplace(node);
    state.demo.On = true;
    return state;
}

TEST(PositionExport, GamesEndedOnTheBoardAndIllegalPositionsCannotBeExported)
{
    struct Case {
        const char* fen;
        std::uint8_t result;
        bool selectable;
    };
    // The rows keep the board almost the same and change only the result code or, in the last row,
    // the pawn.
    const Case cases[] = {
        { "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0, true },
        { "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", rules::ResultCode::WhiteResigned, true },
        { "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", rules::ResultCode::DrawBlackToMove, true },
        { "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 4, false }, // mate
        { "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 9, false }, // stalemate
        { "4k3/8/8/8/8/8/8/4K2P w - - 0 1", 0, false }, // a pawn on the first rank, placed by hand
    };
    for (const Case& c : cases) {
        game::ModeRunState state = DemoOn(c.fen, c.result);
        // Sets a captured piece and a move text so their fate after the check can be observed.
        state.game.capturedPieceTable[0] = 3;
        state.game.MoveText = "e2-e4  ";
        EXPECT_EQ(game::GameCore(state).CheckShownPositionForExport().selectable, c.selectable)
            << c.fen << ' ' << int(c.result);
        // The check works on the shown position without replacing the game's captured-piece table.
        EXPECT_EQ(state.game.capturedPieceTable[0], 3) << "the game's table stays";
        // The check always empties the move text, whether or not the position can be exported.
        EXPECT_TRUE(state.game.MoveText.empty());
    }
}

TEST(PositionExport, TheFileKeepsOrDropsTheFlagsAndLoadsAsAStartPosition)
{
    // The same position is exported once keeping and once dropping its castling and en passant
    // fields.
    for (const bool carry : { true, false }) {
        game::ModeRunState state
            = DemoOn("r3k3/8/8/3pP3/8/8/8/4K2R w Kq d6 0 30", rules::ResultCode::BlackResigned);
        const game::ExportCheck check = game::GameCore(state).CheckShownPositionForExport();
        ASSERT_TRUE(check.selectable);
        const std::string bytes = game::ExportedPositionBytes(state, check, carry);
        // The export is always 176 bytes, with the game's result code in byte 3.
        ASSERT_EQ(bytes.size(), 176u);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[3]), rules::ResultCode::BlackResigned);
        // The bytes must read back as an analyser file and load as a start position.
        const auto read = files::QuickReadAnalyserFile(bytes);
        ASSERT_TRUE(read) << carry;
        EXPECT_EQ(read->content, files::FileContent::StartPosition);
        const rules::PositionNode& p = read->file.positions.front();
        // The loaded position has move number 0 and result 0, even though the file's byte 3 holds
        // the game's result.
        EXPECT_EQ(p.moveNumber, 0);
        EXPECT_EQ(p.result, 0);
        // Each flag survives only when `carry` is true.
        EXPECT_EQ(p.castleWhiteShort != 0, carry);
        EXPECT_EQ(p.castleBlackLong != 0, carry);
        EXPECT_EQ(p.epSquare != 0, carry);
    }
    // Black to move is move number 1, whatever its number in the game.
    game::ModeRunState black = DemoOn("4k3/8/8/8/8/8/4P3/4K3 b - - 0 30", 0);
    // The position is black to move at move 30 in the game.
    const std::string bytes = game::ExportedPositionBytes(
        black, game::GameCore(black).CheckShownPositionForExport(), true);
    // Black to move loads as move number 1, whatever move number the game had reached.
    EXPECT_EQ(files::QuickReadAnalyserFile(bytes)->file.positions.front().moveNumber, 1);
}

} // namespace
