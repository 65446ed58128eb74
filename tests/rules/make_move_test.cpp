/*
 * Checks MakeMove on a single position and on a GameHistory. It returns a result code, the move
 * text, the new node and, for a history, a pointer to the linked node. Refusals give empty text
 * and leave the history untouched. A move made from an earlier node replaces what followed it.
 */
#include "rules/make_move.h"
#include "test_squares.h"

#include <string>

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::At;
using test::Fen;
using test::S;

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// kind is a piece code passed as int: the piece moved, or for a pawn reaching the last rank the
// piece it becomes.
struct MoveCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int kind;
    MoveResult result;
    const char* text;
};

class MakeMoveTable : public testing::TestWithParam<MoveCase> { };

TEST_P(MakeMoveTable, ChecksTheMoveAndWritesItsNotation)
{
    const MoveCase& c = GetParam();
    // The rows show which check wins. An opponent's pawn gives PieceRefused, but an own pawn
    // moving like a knight, or kind 0, gives PawnRefused. A queen's square given as King gives
    // KingRefused.
    const MoveOutcome outcome = MakeMove(Fen(c.fen), S(c.from), S(c.to), c.kind);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.text, c.text);
}

// Texts use '-' for a move and 'x' for a capture, H for a knight, a V suffix for queen promotion
// and 0-0 or 0-0-0 for castling; pawns carry no letter.
const MoveCase MoveCases[] = {
    { "PawnDoubleStep", StartFen, "e2", "e4", Pawn, MoveResult::Made, "e2-e4" },
    { "BlackKnight", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "b8", "c6",
        Knight, MoveResult::Made, "Hb8-c6" },
    { "PawnCapture", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4", "d5",
        Pawn, MoveResult::Made, "e4xd5" },
    { "ShortCastling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", King, MoveResult::Made,
        "0-0" },
    { "LongCastlingBlack", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8", "c8", King, MoveResult::Made,
        "0-0-0" },
    { "EnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5", "d6", Pawn, MoveResult::Made,
        "e5xd6" },
    { "PromotionToQueen", "5r1k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7", "e8", Queen, MoveResult::Made,
        "e7-e8V" },
    { "PromotionCaptureToKnight", "5r1k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7", "f8", Knight,
        MoveResult::Made, "e7xf8H" },
    { "PawnToLastRankAsPawn", "5r1k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7", "e8", Pawn,
        MoveResult::PawnRefused, "" },
    { "KingNotOnFrom", StartFen, "d1", "d2", King, MoveResult::KingRefused, "" },
    { "KingHasNoSuchMove", StartFen, "e1", "e3", King, MoveResult::KingRefused, "" },
    { "CastlingInCheck", "k3r3/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", King,
        MoveResult::CastlingInCheck, "" },
    { "CastlingOntoAttackedSquare", "k5r1/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", King,
        MoveResult::CastlingTargetAttacked, "" },
    { "CastlingOverAttackedSquare", "4k3/8/8/8/8/7b/8/4K2R w K - 0 1", "e1", "g1", King,
        MoveResult::CastlingPassageAttacked, "" },
    { "OpponentsKnight", StartFen, "b8", "c6", Knight, MoveResult::PieceRefused, "" },
    { "OpponentsPawn", StartFen, "e7", "e6", Pawn, MoveResult::PieceRefused, "" },
    { "KnightMovesLikeABishop", StartFen, "b1", "d2", Knight, MoveResult::PieceRefused, "" },
    { "PawnMovesLikeAKnight", StartFen, "e2", "f4", Pawn, MoveResult::PawnRefused, "" },
    { "UnknownKind", StartFen, "e2", "e4", 0, MoveResult::PawnRefused, "" },
    { "PinnedKnight", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2", "c3", Knight,
        MoveResult::LeavesKingInCheck, "" },
    { "KingIntoCheck", "4k3/3r4/8/8/8/8/8/4K3 w - - 0 1", "e1", "d1", King,
        MoveResult::LeavesKingInCheck, "" },
};

INSTANTIATE_TEST_SUITE_P(Table, MakeMoveTable, testing::ValuesIn(MoveCases),
    [](const testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

TEST(MakeMove, RefusesEveryMoveAfterTheGameHasEnded)
{
    // Both result codes make even the legal e2-e4 return GameOver.
    for (std::uint8_t result : { ResultCode::BlackMated, ResultCode::ProblemClosed }) {
        PositionNode node = InitialPosition();
        node.result = result;
        EXPECT_EQ(MakeMove(node, S("e2"), S("e4"), Pawn).result, MoveResult::GameOver);
    }
}

TEST(MakeMove, BuildsTheNewPosition)
{
    // Castling also moves the h1 rook to f1, updates whiteKing, clears both white rights, keeps
    // both black ones and passes the move to Black.
    const MoveOutcome castled
        = MakeMove(Fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 5"), Sq::E1, Sq::G1, King);
    ASSERT_EQ(castled.result, MoveResult::Made);
    EXPECT_EQ(At(castled.node, "g1"), King);
    EXPECT_EQ(At(castled.node, "f1"), Rook);
    EXPECT_EQ(At(castled.node, "h1"), Empty);
    EXPECT_EQ(castled.node.whiteKing, Sq::G1);
    EXPECT_EQ(castled.node.castleWhiteShort + castled.node.castleWhiteLong, 0);
    EXPECT_EQ(castled.node.castleBlackShort + castled.node.castleBlackLong, 2);
    EXPECT_EQ(castled.node.moveNumber, 5);
    EXPECT_EQ(castled.node.sideToMove, Black);

    // The en passant capture on d3 also empties d4, a square other than its target.
    const MoveOutcome passant
        = MakeMove(Fen("4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1"), S("e4"), S("d3"), Pawn);
    ASSERT_EQ(passant.result, MoveResult::Made);
    EXPECT_EQ(At(passant.node, "d4"), Empty);
    EXPECT_EQ(At(passant.node, "d3"), -Pawn);
    EXPECT_EQ(passant.node.moveNumber, 1);
    EXPECT_EQ(passant.node.sideToMove, White);

    // A double step records the passed-over d3 as epSquare. Moving the h8 rook clears only Black's
    // short right.
    const MoveOutcome step = MakeMove(InitialPosition(), S("d2"), S("d4"), Pawn);
    EXPECT_EQ(step.node.epSquare, S("d3"));
    const MoveOutcome rookMove
        = MakeMove(Fen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 5"), Sq::H8, S("h2"), Rook);
    EXPECT_EQ(rookMove.node.castleBlackShort, 0);
    EXPECT_EQ(rookMove.node.castleBlackLong, 1);
}

TEST(MakeMove, LinksIntoTheHistoryAndRecordsTheMove)
{
    // The new node goes to index 1 while current stays 0. The from node records from, to and piece
    // and links on with the one-based next 2.
    GameHistory history = NewGameHistory();
    const MoveOutcome e4 = MakeMove(history, S("e2"), S("e4"), Pawn);
    ASSERT_EQ(e4.result, MoveResult::Made);
    EXPECT_EQ(history.Size(), 2u);
    EXPECT_EQ(history.CurrentIndex(), 0u);
    EXPECT_EQ(e4.linked, &history.At(1));
    EXPECT_EQ(history.First().nextFrom, S("e2"));
    EXPECT_EQ(history.First().nextTo, S("e4"));
    EXPECT_EQ(history.First().nextPiece, Pawn);
    EXPECT_EQ(history.First().next, 2u);
    EXPECT_EQ(e4.linked->prev, 1u);
}

TEST(MakeMove, PromotionRecordsTheChosenKind)
{
    // The recorded piece is the chosen Queen, not Pawn.
    GameHistory history(Fen("5r1k/4P3/8/8/8/8/8/K7 w - - 0 1"));
    const MoveOutcome outcome = MakeMove(history, S("e7"), S("e8"), Queen);
    ASSERT_EQ(outcome.result, MoveResult::Made);
    EXPECT_EQ(At(*outcome.linked, "e8"), Queen);
    EXPECT_EQ(history.First().nextPiece, Queen);
}

TEST(MakeMove, RefusalLeavesTheHistoryUnchanged)
{
    GameHistory history(Fen("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1"));
    // Comparing the whole byte image catches any field a refused move might write, not only the
    // board.
    const NodeBytes before = ToBytes(history.First());
    EXPECT_EQ(MakeMove(history, S("e2"), S("c3"), Knight).result, MoveResult::LeavesKingInCheck);
    EXPECT_EQ(history.Size(), 1u);
    EXPECT_EQ(ToBytes(history.First()), before);
}

TEST(MakeMove, MoveFromAnEarlierNodeReplacesTheContinuation)
{
    // e4 leaves current at 0, StepNext moves to node 1, and e5 is appended after it. c5 is then
    // played from node 1, so it replaces e5, and the size stays 3.
    GameHistory history = NewGameHistory();
    MakeMove(history, S("e2"), S("e4"), Pawn);
    history.StepNext();
    MakeMove(history, S("e7"), S("e5"), Pawn);
    const MoveOutcome other = MakeMove(history, S("c7"), S("c5"), Pawn);
    ASSERT_EQ(other.result, MoveResult::Made);
    EXPECT_EQ(history.Size(), 3u);
    EXPECT_EQ(history.At(1).nextTo, S("c5"));
    EXPECT_EQ(history.NextOfCurrent(), other.linked);
    EXPECT_EQ(At(history.Last(), "c5"), -Pawn);
}

} // namespace
} // namespace rules
