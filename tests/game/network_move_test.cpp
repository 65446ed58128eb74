// A partner's move enters the game only as a legal move of the current position; own network
// moves leave their record and their capture.

#include "game/captured_pieces.h"
#include "game/network_game.h"
#include "rules/fen.h"

#include <gtest/gtest.h>

namespace {

// Maps a name such as "e2" to its file and rank counted from zero.
rules::SquareCode Sq(const char* name) { return rules::MakeSquare(name[0] - 'a', name[1] - '1'); }

// A client-mode game whose history holds only the given position, so every accepted move adds
// exactly one position.
game::ModeRunState Playing(const char* fen)
{
    game::ModeRunState state;
    state.GameMode = resources::GameMode::Client;
    state.game.history.emplace(*rules::NodeFromFen(fen).node);
    return state;
}

// One partner move: the position it is tried in, its squares, its signed piece code and what
// should follow.
struct PartnerMoveRow {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int piece;
    // Empty: refused; else the position after it.
    const char* after;
    // Passed to `AddCapture` to build the expected captured-piece table, including 0 for rows
    // without a capture.
    int captured = 0;
};

class PartnerMove : public testing::TestWithParam<PartnerMoveRow> { };

TEST_P(PartnerMove, IsMadeOnlyWhenLegal)
{
    const PartnerMoveRow& row = GetParam();
    game::ModeRunState state = Playing(row.fen);
    // Copied before the call so that a refused move can be shown to leave the position untouched.
    const rules::PositionNode before = state.game.history->Current();
    const auto report
        = game::NetworkGame(state).ApplyPartnerMove(Sq(row.from), Sq(row.to), row.piece);
    // An empty `after` marks a row whose move must be refused.
    if (std::string(row.after).empty()) {
        EXPECT_FALSE(report);
        EXPECT_EQ(state.game.history->Size(), 1u);
        // A refusal must also leave the castling, en passant and side-to-move fields unchanged,
        // which the full FEN comparison covers.
        EXPECT_EQ(rules::FenFromNode(state.game.history->Current()), rules::FenFromNode(before));
        EXPECT_TRUE(state.game.moveList.empty());
        return;
    }
    ASSERT_TRUE(report);
    // Only as much of the FEN as the row gives is compared, normally the board and the side to
    // move, and for the castling rows also the remaining rights.
    EXPECT_EQ(
        rules::FenFromNode(state.game.history->Current()).substr(0, std::string(row.after).size()),
        row.after);
    // The accepted move must both be stored and become the current position.
    EXPECT_EQ(state.game.history->CurrentIndex(), 1u);
    EXPECT_EQ(state.input.partnerLastMove.from, Sq(row.from));
    EXPECT_EQ(state.input.partnerLastMove.to, Sq(row.to));
    EXPECT_FALSE(state.game.moveList.empty());
    // The move text always fills seven characters, as in the move list.
    EXPECT_EQ(state.game.MoveText.size(), 7u);
    // The game's table must match a fresh one given only this row's capture, so no other capture
    // may have been recorded.
    game::CapturedPieceTable expected {};
    game::AddCapture(expected, row.captured);
    EXPECT_EQ(state.game.capturedPieceTable, expected);
}

// The rows are tried in these four positions.
const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const Castle = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
const char* const EnPassant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2";
const char* const Promotion = "8/4P1k1/8/8/8/8/8/4K3 w - - 0 1";

// The rows' names pair each piece code with its piece; the sign of the code is ignored, but its
// kind must match the piece standing on the origin square.
const PartnerMoveRow PartnerMoveRows[] = {
    { "PawnDoubleStep", Start, "e2", "e4", 5, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b" },
    { "SignOfThePieceIsIgnored", Start, "g1", "f3", -4,
        "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b" },
    { "PawnTooFar", Start, "e2", "e5", 5, "" },
    { "WrongPiece", Start, "e2", "e4", 4, "" },
    { "EmptySquare", Start, "e3", "e4", 5, "" },
    { "BlackOnWhitesTurn", Start, "e7", "e5", -5, "" },
    { "OffTheBoard", Start, "e2", "e9", 5, "" },
    { "ShortCastling", Castle, "e1", "g1", 6, "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 b kq" },
    { "LongCastling", Castle, "e1", "c1", 6, "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b kq" },
    { "EnPassantCapture", EnPassant, "e5", "d6", 5, "4k3/8/3P4/8/8/8/8/4K3 b", -5 },
    { "PromotionToKnight", Promotion, "e7", "e8", 4, "4N3/6k1/8/8/8/8/8/4K3 b" },
    { "PromotionToQueen", Promotion, "e7", "e8", 3, "4Q3/6k1/8/8/8/8/8/4K3 b" },
    { "PromotionWithoutPiece", Promotion, "e7", "e8", 5, "" },
};

// Names each instance after its row, so a failure reports the case that failed.
INSTANTIATE_TEST_SUITE_P(Network, PartnerMove, testing::ValuesIn(PartnerMoveRows),
    [](const testing::TestParamInfo<PartnerMoveRow>& row) { return std::string(row.param.name); });

TEST(PartnerMoveOffBoard, SquaresWithHighNibblesAreRefused)
{
    game::ModeRunState state = Playing(Start);
    // Raw codes are used here because `MakeSquare` cannot produce them; each of the two calls
    // spoils one of its two squares.
    EXPECT_FALSE(game::NetworkGame(state).ApplyPartnerMove(0x48, 0x43, 5));
    EXPECT_FALSE(game::NetworkGame(state).ApplyPartnerMove(0x41, 0x83, 5));
    // Neither refused move may leave a position in the history.
    EXPECT_EQ(state.game.history->Size(), 1u);
}

TEST(PartnerMoveVerdict, AMateEndsTheGameAndTheList)
{
    // Black to move, one move away from mate with the queen.
    game::ModeRunState state
        = Playing("rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2");
    // The queen's code is given with black's sign, which the rows show is ignored anyway.
    const auto report = game::NetworkGame(state).ApplyPartnerMove(Sq("d8"), Sq("h4"), -3);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->result, rules::ResultCode::WhiteMated);
    EXPECT_EQ(report->resultText, " MATT");
    // The result text is appended to the move list as its own line.
    EXPECT_EQ(state.game.moveList.back(), " MATT");
    // Once a verdict has ended the game, even a move on the board is no longer taken from the
    // partner.
    EXPECT_FALSE(game::NetworkGame(state).ApplyPartnerMove(Sq("e1"), Sq("f2"), 6));
}

TEST(OwnNetworkMove, TheRecordAndTheCaptureOfTheCurrentMove)
{
    game::ModeRunState state = Playing("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    // Makes white's pawn capture, so the current move holds both a record and a capture.
    ASSERT_TRUE(game::NetworkGame(state).ApplyPartnerMove(Sq("e4"), Sq("d5"), 5));
    // Empties the table so that only `TakeOwnNetworkMove` can put the capture back.
    state.game.capturedPieceTable = {};
    const auto own = game::NetworkGame(state).TakeOwnNetworkMove();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->from, Sq("e4"));
    EXPECT_EQ(own->to, Sq("d5"));
    EXPECT_EQ(own->piece, 5);
    // The captured piece is kept with its sign in the record of the own last move.
    EXPECT_EQ(state.input.ownLastMove.capturedPiece, -5);
    game::CapturedPieceTable expected {};
    game::AddCapture(expected, -5);
    EXPECT_EQ(state.game.capturedPieceTable, expected);
    // Marks that the whole table was rebuilt rather than one capture added to it.
    EXPECT_EQ(state.game.PendingCapture, game::TableReplaced);
}

TEST(DeclaredResults, BelongToTheSideThatDeclaresThem)
{
    EXPECT_TRUE(game::IsDeclaredResultOf(6, rules::White));
    EXPECT_TRUE(game::IsDeclaredResultOf(10, rules::White));
    EXPECT_TRUE(game::IsDeclaredResultOf(7, rules::Black));
    EXPECT_TRUE(game::IsDeclaredResultOf(11, rules::Black));
    // Codes 7 and 11, which belong to black above, are refused for white, so every code is tied to
    // one side only.
    for (int code : { 0, 4, 5, 7, 8, 9, 11, 240 })
        EXPECT_FALSE(game::IsDeclaredResultOf(static_cast<std::uint8_t>(code), rules::White));
}

} // namespace
