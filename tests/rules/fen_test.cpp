/*
 * Checks NodeFromFen and FenFromNode, which convert between FEN text and a PositionNode.
 * NodeFromFen returns a FenResult. It holds an optional node, English and Hungarian errors, notes
 * on anything read differently from how it was written, the half-move clock, and which optional
 * fields were present. A FenForm chooses between the complete form and a board-first form whose
 * later fields may be absent. A FenCastling choice decides whether impossible castling rights
 * refuse the FEN or are dropped with a note. FenFromNode writes a node back, optionally with given
 * counters.
 */
#include "rules/fen.h"
#include "test_squares.h"

#include <string>

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::At;
using test::Fen;
using test::S;

TEST(NodeFromFen, StartPositionEqualsTheInitialPosition)
{
    const PositionNode node = Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // Byte-for-byte equality means every field, not just the board, matches InitialPosition.
    EXPECT_EQ(ToBytes(node), ToBytes(InitialPosition()));
}

struct FieldCase {
    const char* name;
    const char* fen;
    int sideToMove;
    int moveNumber;
    SquareCode epSquare;
    int castling; // bits: 8 white short, 4 white long, 2 black short, 1 black long
};

class FenFields : public testing::TestWithParam<FieldCase> { };

TEST_P(FenFields, MapOntoTheRecord)
{
    const FieldCase& c = GetParam();
    const PositionNode node = Fen(c.fen);
    EXPECT_EQ(node.sideToMove, c.sideToMove);
    EXPECT_EQ(node.moveNumber, c.moveNumber);
    EXPECT_EQ(node.epSquare, c.epSquare);
    EXPECT_EQ(node.castleWhiteShort * 8 + node.castleWhiteLong * 4 + node.castleBlackShort * 2
            + node.castleBlackLong,
        c.castling);
}

// The stored move number is the full-move number minus one with white to move, and the full-move
// number itself with black to move. So white 256 gives 255, black 255 gives 255, and the start
// with white at 1 gives 0. A full-move number of 0 is read as 1, giving 0 for white and 1 for
// black, and it defaults to 1 when the clocks are left out. Castling bits 15 mean all four rights;
// 5 means Q plus q.
const FieldCase FieldCases[] = {
    { "AfterE4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", Black, 1, 0x42,
        15 },
    { "AfterE5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", White, 1, 0x45,
        15 },
    { "ClocksLeftOut", "4k3/8/8/8/8/8/8/4K3 b - -", Black, 1, 0, 0 },
    { "LastWhiteMoveNumberThatFits", "4k3/8/8/8/8/8/8/4K3 w - - 0 256", White, 255, 0, 0 },
    { "LastBlackMoveNumberThatFits", "4k3/8/8/8/8/8/8/4K3 b - - 0 255", Black, 255, 0, 0 },
    { "RightsWithKingAndRookAtHome", "r3k3/8/8/8/8/8/8/R3K1R1 w Qq - 0 1", White, 0, 0, 5 },
    { "ZeroFullMoveWhite", "4k3/8/8/8/8/8/8/4K3 w - - 1 0", White, 0, 0, 0 },
    { "ZeroFullMoveBlack", "4k3/8/8/8/8/8/8/4K3 b - - 1 0", Black, 1, 0, 0 },
};

INSTANTIATE_TEST_SUITE_P(Table, FenFields, testing::ValuesIn(FieldCases),
    [](const testing::TestParamInfo<FieldCase>& param) { return std::string(param.param.name); });

TEST(NodeFromFen, FindsBothKings)
{
    const PositionNode node = Fen("8/8/3k4/8/8/8/1K6/8 w - - 0 1");
    EXPECT_EQ(node.whiteKing, S("b2"));
    EXPECT_EQ(node.blackKing, S("d6"));
    EXPECT_EQ(At(node, "b2"), King);
}

struct BadCase {
    const char* name;
    const char* fen;
    const char* error;
};

class BadFen : public testing::TestWithParam<BadCase> { };

TEST_P(BadFen, IsRefusedWithAMessage)
{
    const FenResult result = NodeFromFen(GetParam().fen);
    EXPECT_FALSE(result.node.has_value());
    EXPECT_EQ(result.error, GetParam().error);
}

// A zero-padded number is read by its value, so 300 gets the fit message, while a number too big
// to read gets the whole-number message. The move-number limits follow the storage rule above: at
// most 256 with white to move and 255 with black.
const BadCase BadCases[] = {
    { "Empty", "", "FEN needs 4 to 6 fields, got 0" },
    { "TooManyFields", "4k3/8/8/8/8/8/8/4K3 w - - 0 1 x", "FEN needs 4 to 6 fields, got more" },
    { "BoardOnly", "4k3/8/8/8/8/8/8/4K3", "FEN needs 4 to 6 fields, got 1" },
    { "ShortRank", "4k3/8/8/8/8/8/8/4K2 w - - 0 1", "FEN board must have 8 ranks of 8 squares" },
    { "LongRank", "4k3/8/8/8/8/8/8/4K4 w - - 0 1", "FEN rank 1 has more than 8 squares" },
    { "NineRanks", "4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", "FEN board has more than 8 ranks" },
    { "UnknownPiece", "4k3/8/8/8/8/8/8/4K2X w - - 0 1", "FEN board has an unknown character 'X'" },
    { "ControlCharacter", "4k3/8/8/8/8/8/8/4K2\x01 w - - 0 1",
        "FEN board has an unknown character byte 1" },
    { "NoBlackKing", "8/8/8/8/8/8/8/4K3 w - - 0 1",
        "FEN needs exactly one white king and one black king" },
    { "TwoWhiteKings", "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",
        "FEN needs exactly one white king and one black king" },
    { "PawnOnLastRank", "4k2P/8/8/8/8/8/8/4K3 w - - 0 1",
        "FEN has a pawn on the first or last rank" },
    { "BadSide", "4k3/8/8/8/8/8/8/4K3 x - - 0 1", "FEN side to move must be 'w' or 'b'" },
    { "BadCastling", "4k3/8/8/8/8/8/8/4K3 w KK - 0 1",
        "FEN castling field must be '-' or letters of KQkq, each once" },
    { "EnPassantWrongRank", "4k3/8/8/8/8/8/8/4K3 w - e3 0 1",
        "FEN en-passant square must be '-' or a square on rank 6" },
    { "BadHalfMoves", "4k3/8/8/8/8/8/8/4K3 w - - x 1",
        "FEN half-move clock must be a whole number" },
    { "NegativeFullMove", "4k3/8/8/8/8/8/8/4K3 w - - 0 -1",
        "FEN full-move number must be a whole number from 1" },
    { "LongZeroPaddedMoveNumber",
        "4k3/8/8/8/8/8/8/4K3 w - - 0 000000000000000000000000000000000000000000000000000300",
        "FEN full-move number 300 does not fit: at most 256 with white to move" },
    { "OpponentInCheck", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "FEN side not to move is in check" },
    { "ShortRightWithoutRook", "r3k3/8/8/8/8/8/8/R3K1R1 w K - 0 1",
        "FEN castling right K needs the white king on e1 and a rook on h1" },
    { "LongRightWithoutKing", "r2k4/8/8/8/8/8/8/4K3 w q - 0 1",
        "FEN castling right q needs the black king on e8 and a rook on a8" },
    { "EnPassantWithoutPawn", "4k3/8/8/8/8/8/8/4K3 w - e6 0 1",
        "FEN en-passant square e6 has no black pawn on e5 behind it" },
    { "EnPassantBlockedStart", "4k3/4p3/8/4p3/8/8/8/4K3 w - e6 0 1",
        "FEN en-passant square e6 or the square the pawn left is occupied" },
    { "WhiteMoveNumberTooBig", "4k3/8/8/8/8/8/8/4K3 w - - 0 300",
        "FEN full-move number 300 does not fit: at most 256 with white to move" },
    { "BlackMoveNumberTooBig", "4k3/8/8/8/8/8/8/4K3 b - - 0 256",
        "FEN full-move number 256 does not fit: at most 255 with black to move" },
    { "HugeMoveNumber", "4k3/8/8/8/8/8/8/4K3 b - - 0 99999999999999999999999",
        "FEN full-move number must be a whole number from 1" },
};

INSTANTIATE_TEST_SUITE_P(Table, BadFen, testing::ValuesIn(BadCases),
    [](const testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

TEST(NodeFromFen, EveryRefusalHasAHungarianMessage)
{
    for (const BadCase& c : BadCases) {
        const FenResult result = NodeFromFen(c.fen);
        // rfind from position 0 tests for the prefix. 'Hibás FEN: ' is 12 bytes in UTF-8, so a
        // size above 12 means some text follows it.
        EXPECT_EQ(result.errorHungarian.rfind("Hibás FEN: ", 0), 0u) << c.name;
        EXPECT_GT(result.errorHungarian.size(), 12u) << c.name;
    }
}

struct NoteCase {
    const char* name;
    const char* fen;
    FenCastling castling;
    long halfMoveClock;
    const char* note; // empty: none
    int castlingBits; // as in FieldCase
};

class FenNotes : public testing::TestWithParam<NoteCase> { };

TEST_P(FenNotes, SayWhatWasReadOtherwise)
{
    const NoteCase& c = GetParam();
    // The FenCastling choice is passed explicitly, together with the complete form.
    const FenResult result = NodeFromFen(c.fen, FenForm::Complete, c.castling);
    ASSERT_TRUE(result.node.has_value()) << result.error;
    EXPECT_EQ(result.halfMoveClock, c.halfMoveClock);
    // An empty note in the table means no notes are expected. The Hungarian note must be present
    // exactly when an English one is.
    const std::vector<std::string> notes
        = *c.note ? std::vector<std::string> { c.note } : std::vector<std::string> {};
    EXPECT_EQ(result.notes, notes);
    EXPECT_EQ(result.noteHungarian.empty(), notes.empty());
    const PositionNode& node = *result.node;
    EXPECT_EQ(node.castleWhiteShort * 8 + node.castleWhiteLong * 4 + node.castleBlackShort * 2
            + node.castleBlackLong,
        c.castlingBits);
}

// KQq gives bits 8+4+1 = 13. With DropImpossible, the K right that lacks a king on e1 is dropped
// with a note and q survives, giving bits 1. Rights that are possible are kept without a note, and
// a full-move number of 0 is accepted and noted as read as 1.
const NoteCase NoteCases[] = {
    { "Plain", "r3k3/8/8/8/8/8/8/R3K2R w KQq - 17 40", FenCastling::Strict, 17, "", 13 },
    { "ClockLeftOut", "4k3/8/8/8/8/8/8/4K3 w - -", FenCastling::Strict, 0, "", 0 },
    { "PuzzleCollectionZero", "4k3/8/8/8/8/8/8/4K3 w - - 1 0", FenCastling::Strict, 1,
        "FEN full-move number 0 read as 1", 0 },
    { "RightWithoutRookDropped", "r3k3/8/8/8/8/8/8/2K4R w Kq - 0 1", FenCastling::DropImpossible, 0,
        "FEN castling right K dropped: it needs the white king on e1 and a rook on h1", 1 },
    { "PossibleRightsKept", "r3k3/8/8/8/8/8/8/R3K3 w Qq - 0 1", FenCastling::DropImpossible, 0, "",
        5 },
};

INSTANTIATE_TEST_SUITE_P(Table, FenNotes, testing::ValuesIn(NoteCases),
    [](const testing::TestParamInfo<NoteCase>& param) { return std::string(param.param.name); });

TEST(NodeFromFen, StrictCastlingStaysTheDefault)
{
    // Without a FenCastling argument, the same impossible K right refuses the FEN, in both the
    // complete and the board-first form.
    EXPECT_FALSE(NodeFromFen("r3k3/8/8/8/8/8/8/2K4R w Kq - 0 1").node);
    EXPECT_FALSE(NodeFromFen("r3k3/8/8/8/8/8/8/2K4R w Kq", FenForm::BoardFirst).node);
}

struct FormCase {
    const char* name;
    const char* fen;
    bool side;
    bool castling;
    bool enPassant;
    bool fullMove;
};

class BoardFirstFen : public testing::TestWithParam<FormCase> { };

TEST_P(BoardFirstFen, TellsWhichFieldsWereGiven)
{
    const FormCase& c = GetParam();
    // given records which optional fields were present, and a newline after the side is accepted.
    const FenResult result = NodeFromFen(c.fen, FenForm::BoardFirst);
    ASSERT_TRUE(result.node.has_value()) << result.error;
    EXPECT_EQ(result.given.side, c.side);
    EXPECT_EQ(result.given.castling, c.castling);
    EXPECT_EQ(result.given.enPassant, c.enPassant);
    EXPECT_EQ(result.given.fullMove, c.fullMove);
    EXPECT_EQ(result.node->whiteKing, S("e1"));
    EXPECT_EQ(result.node->blackKing, S("e8"));
}

// Fields may only be left off from the end, so each row adds one more field than the row before.
const FormCase FormCases[] = {
    { "BoardOnly", "r3k3/8/8/8/8/8/8/4K2R", false, false, false, false },
    { "BoardAndSide", "r3k3/8/8/8/8/8/8/4K2R b\n", true, false, false, false },
    { "WithCastling", "r3k3/8/8/8/8/8/8/4K2R w Kq", true, true, false, false },
    { "WithEnPassant", "r3k3/8/8/8/8/8/8/4K2R w Kq -", true, true, true, false },
    { "Whole", "r3k3/8/8/8/8/8/8/4K2R w Kq - 3 40", true, true, true, true },
};

INSTANTIATE_TEST_SUITE_P(Table, BoardFirstFen, testing::ValuesIn(FormCases),
    [](const testing::TestParamInfo<FormCase>& param) { return std::string(param.param.name); });

TEST(NodeFromFen, BoardFirstStillChecksWhatIsGiven)
{
    // Fields that are present are still validated. An impossible K right refuses the FEN, and so
    // does the side not to move being in check once a side is given; an empty string has no board.
    EXPECT_FALSE(NodeFromFen("4k3/8/8/8/8/8/8/4K3 w K", FenForm::BoardFirst).node);
    EXPECT_FALSE(NodeFromFen("4k3/8/8/8/8/8/8/4R1K1 w", FenForm::BoardFirst).node);
    EXPECT_FALSE(NodeFromFen("", FenForm::BoardFirst).node);
    // Without a side there is no side not to move to be in check yet.
    EXPECT_TRUE(NodeFromFen("4k3/8/8/8/8/8/8/4R1K1", FenForm::BoardFirst).node);
}

TEST(FenFromNode, RoundTripsStandardPositions)
{
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q2/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 12",
    };
    // Each FEN written back equals the one read, including the passed square and the counters.
    for (const char* fen : fens)
        EXPECT_EQ(FenFromNode(Fen(fen)), fen);
}

TEST(FenFromNode, WritesTheCountersItIsGiven)
{
    // Without counters, the full-move number comes from the stored move number, 255 with black to
    // move, and the clock is written as 0 here. FenCounters replaces both with the values given,
    // even 300.
    const PositionNode node = Fen("4k3/8/8/8/8/8/8/4K3 b - - 0 255");
    EXPECT_EQ(FenFromNode(node), "4k3/8/8/8/8/8/8/4K3 b - - 0 255");
    EXPECT_EQ(FenFromNode(node, FenCounters { 42, 300 }), "4k3/8/8/8/8/8/8/4K3 b - - 42 300");
}

TEST(FenFromNode, WritesMalformedBytesSafely)
{
    PositionNode node {};
    // The square bytes, the passed square and the side are set to values no FEN could produce. The
    // test only requires the output to end with side b, no rights, no passed square and counters 0
    // 1.
    for (int i = 0; i < 64; ++i)
        node.board[i] = static_cast<PieceCode>(i * 37 - 100);
    node.epSquare = 0x99;
    node.sideToMove = 5;
    const std::string fen = FenFromNode(node);
    EXPECT_NE(fen.find(" b - - 0 1"), std::string::npos) << fen;
}

} // namespace
} // namespace rules
