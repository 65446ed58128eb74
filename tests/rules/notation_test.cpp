/*
 * Checks the text forms of moves. SquareName and PieceLetter are the building blocks. DiffNotation
 * works out the move from a node and its successor, writes a long and a compact text, and sends
 * any inconsistency to a stop callback instead of writing. PackedMoveNotation writes a solver move
 * in a fixed-width form with a check mark, and MadeMoveNotation writes a move whose details are
 * already known. The parameterized tables pair a position and a move with the texts expected for
 * it.
 */
#include "rules/make_move.h"
#include "rules/notation.h"
#include "test_squares.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::Fen;
using test::S;

TEST(SquareName, NamesBoardSquaresAndDotsTheRest)
{
    // Arguments are file and rank counted from 0, so (4, 0) is e1; any value outside 0 to 7 gives
    // "..".
    EXPECT_EQ(SquareName(4, 0), "e1");
    EXPECT_EQ(SquareName(7, 7), "h8");
    EXPECT_EQ(SquareName(8, 0), "..");
    EXPECT_EQ(SquareName(0, 8), "..");
    EXPECT_EQ(SquareName(-1, 3), "..");
    EXPECT_EQ(SquareName(SquareCode { 0x40 }), "e1");
    // 0x9F has file nibble 9, which is off the board, so it reads as dots like the file and rank
    // overloads.
    EXPECT_EQ(SquareName(SquareCode { 0x9F }), "..");
}

TEST(PieceLetter, HungarianLettersWhateverTheColour)
{
    // Indexed by piece kind; index 0 is the NUL character, so an empty square has no letter.
    const char letters[] = "\0BFVHGK";
    for (int kind = 0; kind <= 6; ++kind) {
        EXPECT_EQ(PieceLetter(kind), letters[kind]) << kind;
        // The same letter must come back for the negative black code.
        EXPECT_EQ(PieceLetter(-kind), letters[kind]) << kind;
    }
    // Codes outside -6 to 6 give NUL instead of reading past the table.
    EXPECT_EQ(PieceLetter(7), '\0');
    EXPECT_EQ(PieceLetter(-128), '\0');
}

struct DiffCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int kind;
    const char* longText;
    const char* compactText;
};

class DiffTable : public testing::TestWithParam<DiffCase> { };

TEST_P(DiffTable, DerivesTheMoveFromTwoBoards)
{
    const DiffCase& c = GetParam();
    GameHistory history(Fen(c.fen));
    const MoveOutcome made = MakeMove(history, S(c.from), S(c.to), c.kind);
    ASSERT_EQ(made.result, MoveResult::Made);
    std::string longText;
    std::string compactText;
    std::vector<std::string> stops;
    // MakeMove on a fresh history leaves the first node current, so NextOfCurrent is its
    // successor; the lambda collects stop texts instead of halting.
    DiffNotation(history.First(), history.NextOfCurrent(), longText, compactText,
        [&stops](const std::string& text) { stops.push_back(text); });
    // No stop may be raised for a legal move, since a stop means the two boards disagree with the
    // stored move.
    EXPECT_TRUE(stops.empty());
    EXPECT_EQ(longText, c.longText);
    EXPECT_EQ(compactText, c.compactText);
}

// The long form puts the piece letter before a move other than a pawn's, uses x for captures,
// including en passant and promotion captures, and - otherwise, adds the promoted piece's letter,
// and writes castling as 0-0 or 0-0-0. The compact form is always from square, to square and the
// letter of the moving or promoted piece; for example, e7 to f8 as a knight gives e7xf8H and
// e7f8H.
const DiffCase DiffCases[] = {
    { "PawnStep", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2", "e4", Pawn,
        "e2-e4", "e2e4G" },
    { "Knight", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1", "f3", Knight,
        "Hg1-f3", "g1f3H" },
    { "PawnCapture", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4", "d5",
        Pawn, "e4xd5", "e4d5G" },
    { "PromotionCapture", "5r1k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7", "f8", Knight, "e7xf8H",
        "e7f8H" },
    { "Promotion", "5r1k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7", "e8", Queen, "e7-e8V", "e7e8V" },
    { "EnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5", "d6", Pawn, "e5xd6", "e5d6G" },
    { "WhiteShortCastling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", King, "0-0", "e1g1K" },
    { "WhiteLongCastling", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1", "c1", King, "0-0-0", "e1c1K" },
    { "BlackShortCastling", "4k2r/8/8/8/8/8/8/4K3 b k - 0 1", "e8", "g8", King, "0-0", "e8g8K" },
    { "BlackLongCastling", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8", "c8", King, "0-0-0", "e8c8K" },
    { "BlackQueenCapture", "4k3/8/8/8/8/8/8/q2RK3 b - - 0 1", "a1", "d1", Queen, "Va1xd1",
        "a1d1V" },
};

INSTANTIATE_TEST_SUITE_P(Table, DiffTable, testing::ValuesIn(DiffCases),
    [](const testing::TestParamInfo<DiffCase>& param) { return std::string(param.param.name); });

TEST(DiffNotation, WithoutSuccessorWritesNothing)
{
    PositionNode node = InitialPosition();
    node.result = ResultCode::DrawWhiteToMove;
    std::string longText = "keep";
    std::string compactText = "keep";
    // With no successor there is no move to write, so both strings keep their old contents and the
    // node's own result is returned.
    EXPECT_EQ(DiffNotation(node, nullptr, longText, compactText, {}), ResultCode::DrawWhiteToMove);
    EXPECT_EQ(longText, "keep");
    EXPECT_EQ(compactText, "keep");
}

// A stored move and a successor that disagree, and the stop they must cause.
struct MismatchCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int kind;
    // Written over the first node's stored piece after the move is made.
    int nextPiece; // stored kind written over the true one
    const char* stop;
};

class DiffMismatch : public testing::TestWithParam<MismatchCase> { };

TEST_P(DiffMismatch, StopsTheProgram)
{
    const MismatchCase& c = GetParam();
    GameHistory history(Fen(c.fen));
    ASSERT_EQ(MakeMove(history, S(c.from), S(c.to), c.kind).result, MoveResult::Made);
    // First returns a reference, so this changes the stored move without touching either board.
    history.First().nextPiece = static_cast<std::uint8_t>(c.nextPiece);
    std::string longText = "keep";
    std::string compactText;
    std::vector<std::string> stops;
    DiffNotation(history.First(), history.NextOfCurrent(), longText, compactText,
        [&stops](const std::string& text) { stops.push_back(text); });
    EXPECT_EQ(stops, std::vector<std::string> { c.stop });
    // When a stop is raised the long text is left unchanged.
    EXPECT_EQ(longText, "keep");
}

const MismatchCase MismatchCases[] = {
    { "WrongPiece", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2", "e4", Pawn,
        Queen, StopMoveMismatch },
    { "WrongCastlingPiece", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", King, Rook,
        StopMoveMismatch },
};

INSTANTIATE_TEST_SUITE_P(Table, DiffMismatch, testing::ValuesIn(MismatchCases),
    [](const testing::TestParamInfo<MismatchCase>& param) {
        return std::string(param.param.name);
    });

TEST(DiffNotation, ThreeChangesOnOneFileStop)
{
    // The successor removes both pawns and puts a white pawn on e4, so three squares on the e-file
    // change while e3 and e5 are emptied.
    const PositionNode node = Fen("4k3/8/8/4p3/8/4P3/8/4K3 w - - 0 1");
    PositionNode successor = node;
    successor.board[BoardIndex(S("e5"))] = 0;
    successor.board[BoardIndex(S("e3"))] = 0;
    successor.board[BoardIndex(S("e4"))] = Pawn;
    std::string longText;
    std::string compactText;
    std::vector<std::string> stops;
    DiffNotation(node, &successor, longText, compactText,
        [&stops](const std::string& text) { stops.push_back(text); });
    // Three changes on one file are treated as an en passant pattern that does not fit, which
    // raises that stop.
    EXPECT_EQ(stops, std::vector<std::string> { StopEnPassantMismatch });
}

TEST(DiffNotation, WrongSideToMoveStops)
{
    GameHistory history = NewGameHistory();
    MakeMove(history, S("e2"), S("e4"), Pawn);
    // The first node claims that black moved while the board shows a white pawn move, which must
    // raise exactly one stop.
    history.First().sideToMove = Black;
    std::string longText;
    std::string compactText;
    int stops = 0;
    DiffNotation(history.First(), history.NextOfCurrent(), longText, compactText,
        [&stops](const std::string&) { ++stops; });
    EXPECT_EQ(stops, 1);
}

struct PackedCase {
    const char* name;
    const char* fen;
    PackedMove move;
    const char* text;
};

class PackedTable : public testing::TestWithParam<PackedCase> { };

TEST_P(PackedTable, WritesSolverMoves)
{
    EXPECT_EQ(PackedMoveNotation(Fen(GetParam().fen), GetParam().move), GetParam().text);
}

// Every text is padded with spaces to seven characters. Capture marks and check signs (+) are
// added from the position; en passant is written with - because the target square is empty, and
// castling with check becomes 0-0-0+.
const PackedCase PackedCases[] = {
    { "QuietPawnPadded", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        { S("e2"), S("e4"), Pawn, MoveKind::DoubleStep }, "e2-e4  " },
    { "EnPassantReadsAsQuiet", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",
        { S("e5"), S("d6"), Pawn, MoveKind::EnPassant }, "e5-d6  " },
    { "ShortCastling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
        { Sq::E1, Sq::G1, King, MoveKind::Castling }, "0-0    " },
    { "LongCastlingWithCheck", "3k4/8/8/8/8/8/8/R3K3 w Q - 0 1",
        { Sq::E1, Sq::C1, King, MoveKind::Castling }, "0-0-0+ " },
    { "CaptureWithCheck", "4k3/8/8/8/8/8/8/q2RK3 b - - 0 1",
        { S("a1"), S("d1"), -Queen, MoveKind::Normal }, "Va1xd1+" },
    { "PromotionCapture", "5r1k/4P3/8/8/8/8/8/K7 w - - 0 1",
        { S("e7"), S("f8"), Rook, MoveKind::Promotion }, "e7xf8B+" },
};

INSTANTIATE_TEST_SUITE_P(Table, PackedTable, testing::ValuesIn(PackedCases),
    [](const testing::TestParamInfo<PackedCase>& param) { return std::string(param.param.name); });

TEST(MadeMoveNotation, CastlingMarkersWinOverSquares)
{
    // With the castling kind the text depends only on the target square, g-file for 0-0 and c-file
    // for 0-0-0; a normal move gives the long form with the piece letter.
    EXPECT_EQ(MadeMoveNotation(Sq::E1, Sq::G1, King, 2, MoveKind::Castling, King), "0-0");
    EXPECT_EQ(MadeMoveNotation(Sq::E8, Sq::C8, -King, 3, MoveKind::Castling, King), "0-0-0");
    EXPECT_EQ(MadeMoveNotation(S("b1"), S("c3"), Knight, 0, MoveKind::Normal, Knight), "Hb1-c3");
}

} // namespace
} // namespace rules
