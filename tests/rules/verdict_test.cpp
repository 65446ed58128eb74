/*
 * Tests how a position is judged and how that judgement is applied. JudgePosition turns a FEN
 * position into a verdict: running, check, mate or stalemate, with a stored result code, a result
 * suffix, a sound level and a check sign. ApplyVerdict writes that result into the node and
 * finishes the move text. CanAnswerCheck and MayPickUp decide whether the piece on a square may be
 * picked up; they must agree while the mover is in check. A played fool's mate then ties MakeMove,
 * JudgePosition and ApplyVerdict together on a game history.
 */
#include "rules/make_move.h"
#include "rules/verdict.h"
#include "test_squares.h"

#include <string>

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::Fen;
using test::S;

// One row: the FEN to judge, then the expected verdict code, stored result code, result suffix and
// sound level.
struct VerdictCase {
    const char* name;
    const char* fen;
    int code;
    std::uint8_t result;
    const char* resultText;
    int sound;
};

class JudgeTable : public testing::TestWithParam<VerdictCase> { };

TEST_P(JudgeTable, DecidesCheckMateAndStalemate)
{
    const VerdictCase& c = GetParam();
    const Verdict verdict = JudgePosition(Fen(c.fen));
    EXPECT_EQ(verdict.code, c.code);
    EXPECT_EQ(verdict.resultCode, c.result);
    EXPECT_EQ(verdict.resultText, c.resultText);
    EXPECT_EQ(verdict.soundLevel, c.sound);
    // The check sign follows the enum order: each code up to Mate must carry it and each later
    // code must not.
    EXPECT_EQ(verdict.checkSign, c.code <= VerdictCode::Mate);
}

// Stored results in the rows are 4 when black is mated, 5 when white is, and 8 and 9 for black and
// white stalemated; a running game or a plain check stores 0. In EnPassantAnswersTheCheck the pawn
// that just reached b4 checks the king on a5, and c4 takes it en passant, so it is only check;
// with a knight on c4 instead nothing answers and it is mate. OnlyCastlingWouldEscape is a double
// check from rook and knight in which castling, not allowed in check, is the king's only remaining
// move.
const VerdictCase VerdictCases[] = {
    { "Running", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", VerdictCode::None, 0,
        "", 0 },
    { "Check", "4k3/8/8/8/8/8/8/4K2r w - - 0 1", VerdictCode::Check, 0, "", SoundCheck },
    { "BlackMated", "R3k3/8/4K3/8/8/8/8/8 b - - 0 1", VerdictCode::Mate, 4, " MATT", SoundGameEnd },
    { "WhiteStalemated", "8/8/8/8/8/5k2/5q2/7K w - - 0 1", VerdictCode::Stalemate, 9, " PATT",
        SoundGameEnd },
    { "BlackStalemated", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", VerdictCode::Stalemate, 8, " PATT",
        SoundGameEnd },
    // Only a pinned knight could move: that is stalemate.
    { "PinnedKnightStalemate", "8/8/8/8/8/1k6/8/KN5r w - - 0 1", VerdictCode::Stalemate, 9, " PATT",
        SoundGameEnd },
    { "PinnedPawnStalemate", "7k/8/8/8/3b4/n7/1P6/K1n5 w - - 0 1", VerdictCode::Stalemate, 9,
        " PATT", SoundGameEnd },
    { "EnPassantAnswersTheCheck", "8/3Q4/7R/k7/1Pp5/P7/8/7K b - b3 0 1", VerdictCode::Check, 0, "",
        SoundCheck },
    { "KnightBesideTheCheckingPawn", "8/3Q4/7R/k7/1Pn5/P7/8/7K b - b3 0 1", VerdictCode::Mate, 4,
        " MATT", SoundGameEnd },
    { "OnlyCastlingWouldEscape", "k3r3/8/8/8/b7/3n3b/3P4/4K2R w K - 0 1", VerdictCode::Mate, 5,
        " MATT", SoundGameEnd },
};

// Rows are named by their name field, which must stay unique.
INSTANTIATE_TEST_SUITE_P(Table, JudgeTable, testing::ValuesIn(VerdictCases),
    [](const testing::TestParamInfo<VerdictCase>& param) { return std::string(param.param.name); });

TEST(JudgePosition, FoolsMateEndsTheGame)
{
    GameHistory history = NewGameHistory();
    const struct {
        const char* from;
        const char* to;
        int kind;
    } moves[] = { { "f2", "f3", Pawn }, { "e7", "e5", Pawn }, { "g2", "g4", Pawn },
        { "d8", "h4", Queen } };
    MoveOutcome last;
    for (const auto& m : moves) {
        // Each move is made on the history, and StepNext then moves to the node it added, so the
        // next move starts from there; every move must report Made.
        last = MakeMove(history, S(m.from), S(m.to), m.kind);
        ASSERT_EQ(last.result, MoveResult::Made) << m.from;
        history.StepNext();
    }
    const Verdict verdict = JudgePosition(history.Current());
    // ApplyVerdict stores the mate in the current node's result and appends the check mark to the
    // last move's text.
    ApplyVerdict(verdict, history.Current(), last.text);
    EXPECT_EQ(verdict.code, VerdictCode::Mate);
    EXPECT_EQ(history.Current().result, ResultCode::WhiteMated);
    EXPECT_EQ(last.text, "Vd8-h4+");
    EXPECT_EQ(verdict.resultText, " MATT");
}

TEST(ApplyVerdict, PadsTheMoveTextToSevenCharacters)
{
    // A running position leaves the node's result at 0 and pads the five-character e2-e4 with two
    // spaces; the six-character check move gains a plus sign instead, so both end at seven
    // characters.
    PositionNode node = InitialPosition();
    std::string quiet = "e2-e4";
    ApplyVerdict(JudgePosition(node), node, quiet);
    EXPECT_EQ(quiet, "e2-e4  ");
    EXPECT_EQ(node.result, 0);
    std::string check = "Vd1-d7";
    ApplyVerdict(Verdict { VerdictCode::Check, true, "", SoundCheck, 0 }, node, check);
    EXPECT_EQ(check, "Vd1-d7+");
}

struct AnswerCase {
    const char* name;
    const char* fen;
    const char* square;
    bool canAnswer;
};

class AnswerTable : public testing::TestWithParam<AnswerCase> { };

// The same square must give the same answer from both functions while the mover is in check.
TEST_P(AnswerTable, PreselectsPiecesThatMayAnswerTheCheck)
{
    const AnswerCase& c = GetParam();
    EXPECT_EQ(CanAnswerCheck(Fen(c.fen), S(c.square)), c.canAnswer);
    EXPECT_EQ(MayPickUp(Fen(c.fen), S(c.square)), c.canAnswer);
}

// A black bishop on a5 checks along b4, c3 and d2: the knight and the b- and c-pawns can block,
// the h5 rook can take it along the fifth rank, and neither the f1 bishop nor the h2 pawn can
// reach any of those squares.
constexpr const char* BishopCheck = "4k3/8/8/b6R/8/8/1PP4P/1N2KB2 w - - 0 1";
// Rook and knight check together, so only a king move could help, and castling is the only one the
// king has.
constexpr const char* DoubleCheck = "k3r3/8/8/8/b7/3n3b/3P4/4K2R w K - 0 1";
// The pawn that just double-stepped to b4 checks the king on a5, and the c4 pawn can take it en
// passant on b3.
constexpr const char* PawnCheck = "8/3Q4/7R/k7/1Pp5/P7/8/7K b - b3 0 1";

const AnswerCase AnswerCases[] = {
    { "KnightBlocks", BishopCheck, "b1", true },
    { "PawnDoubleStepBlocks", BishopCheck, "b2", true },
    { "PawnStepBlocks", BishopCheck, "c2", true },
    { "RookCapturesTheChecker", BishopCheck, "h5", true },
    { "KingStepsAside", BishopCheck, "e1", true },
    { "BishopCannotHelp", BishopCheck, "f1", false },
    { "FarPawnCannotHelp", BishopCheck, "h2", false },
    { "DoubleCheckPawn", DoubleCheck, "d2", false },
    { "DoubleCheckRook", DoubleCheck, "h1", false },
    { "KingWithOnlyCastlingLeft", DoubleCheck, "e1", false },
    { "EnPassantCapture", PawnCheck, "c4", true },
    { "KingWithoutEscape", PawnCheck, "a5", false },
};

INSTANTIATE_TEST_SUITE_P(Table, AnswerTable, testing::ValuesIn(AnswerCases),
    [](const testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

// The start position has a white piece on a2 and a black one on h8, and both may be picked up when
// nobody is in check.
TEST(MayPickUp, AnyPieceWhenNotInCheck)
{
    EXPECT_TRUE(MayPickUp(InitialPosition(), S("a2")));
    EXPECT_TRUE(MayPickUp(InitialPosition(), S("h8")));
}

} // namespace
} // namespace rules
