/*
 * Tests for the text side of the UCI dialogue and the evaluation helpers. ParseEngineLine sorts an
 * engine line into a kind and, for info, bestmove and id lines, reads its fields, refusing broken
 * lines as Malformed. The command builders spell position, go and setoption, and LegalMoveOf finds
 * a UCI move only among the legal moves of a position. Scores are turned to White's side, written
 * for the panel and for PGN, mapped to winning chances, and a move is graded by the chances it
 * gives away.
 */
#include "engine/evaluation.h"
#include "engine/uci_line.h"
#include "engine/uci_move.h"
#include "test_squares.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using rules::test::Fen;

// The fields after kind default to empty, so cases that are not info lines give only the line and
// its kind.
struct InfoCase {
    const char* line;
    LineKind kind;
    std::optional<int> depth = std::nullopt;
    std::optional<int> multipv = std::nullopt;
    std::optional<Score> score = std::nullopt;
    std::size_t pvLength = 0;
};

class ParseInfo : public testing::TestWithParam<InfoCase> { };

// The fields are compared only for info lines; for every other kind the kind alone is checked.
TEST_P(ParseInfo, ReadsTheFieldsOrRefusesTheLine)
{
    const InfoCase& c = GetParam();
    const EngineLine parsed = ParseEngineLine(c.line);
    ASSERT_EQ(parsed.kind, c.kind) << c.line;
    if (c.kind != LineKind::Info)
        return;
    EXPECT_EQ(parsed.info.depth, c.depth);
    EXPECT_EQ(parsed.info.multipv, c.multipv);
    EXPECT_EQ(parsed.info.score, c.score);
    EXPECT_EQ(parsed.info.pv.size(), c.pvLength);
}

constexpr auto Cp = ScoreKind::Centipawns;
constexpr auto Mate = ScoreKind::Mate;
// The cases show that a trailing carriage return and a wdl triple are tolerated, and that "info
// string" is an info line with no fields. Refused lines include a depth that is no number, a score
// kind or value missing, unknown or too large, multipv 0, an empty pv, a pv move that is no move
// text, negative nodes and an unknown keyword.
INSTANTIATE_TEST_SUITE_P(Lines, ParseInfo,
    testing::Values(
        InfoCase { "info depth 20 seldepth 28 multipv 1 score cp 35 nodes 123456 nps 987654 "
                   "hashfull 12 tbhits 0 time 125 pv e2e4 e7e5 g1f3",
            LineKind::Info, 20, 1, Score { Cp, 35 }, 3 },
        InfoCase { "info depth 7 multipv 2 score mate -3 pv e7e8q", LineKind::Info, 7, 2,
            Score { Mate, -3 }, 1 },
        InfoCase { "info depth 9 score cp -12 lowerbound nodes 5 pv d2d4", LineKind::Info, 9,
            std::nullopt, Score { Cp, -12, ScoreBound::Lower }, 1 },
        InfoCase { "info depth 9 score cp 40 upperbound", LineKind::Info, 9, std::nullopt,
            Score { Cp, 40, ScoreBound::Upper }, 0 },
        InfoCase { "info depth 3 currmove e2e4 currmovenumber 1", LineKind::Info, 3, std::nullopt,
            std::nullopt, 0 },
        InfoCase { "info depth 12 score cp 10 wdl 500 400 100 pv e2e4\r", LineKind::Info, 12,
            std::nullopt, Score { Cp, 10 }, 1 },
        InfoCase { "info string NNUE evaluation using nn.nnue enabled", LineKind::Info,
            std::nullopt, std::nullopt, std::nullopt, 0 },
        InfoCase { "info depth x score cp 10", LineKind::Malformed },
        InfoCase { "info depth 5 score cp", LineKind::Malformed },
        InfoCase { "info depth 5 score pawns 3", LineKind::Malformed },
        InfoCase { "info depth 5 score cp 99999999999", LineKind::Malformed },
        InfoCase { "info depth 5 multipv 0", LineKind::Malformed },
        InfoCase { "info depth 5 pv", LineKind::Malformed },
        InfoCase { "info depth 5 pv e2e4 zz9", LineKind::Malformed },
        InfoCase { "info nodes -5", LineKind::Malformed },
        InfoCase { "info frobnicate 5", LineKind::Malformed },
        InfoCase { "uciok", LineKind::UciOk }, InfoCase { "readyok", LineKind::ReadyOk },
        InfoCase { "uciok now", LineKind::Malformed }, InfoCase { "", LineKind::Empty },
        InfoCase { "Stockfish 15.1 by the Stockfish developers", LineKind::Other }),
    [](const testing::TestParamInfo<InfoCase>& param) {
        // Instances are named by index because the line texts are not valid test names.
        return "Line" + std::to_string(param.index);
    });

TEST(ParseBestMove, TakesTheMoveAndRefusesGarbage)
{
    // The ponder move is left out of bestMove.
    EXPECT_EQ(ParseEngineLine("bestmove e2e4 ponder e7e5").bestMove, "e2e4");
    EXPECT_EQ(ParseEngineLine("bestmove e7e8q").bestMove, "e7e8q");
    // "(none)" is still a bestmove line, with empty move text.
    const EngineLine none = ParseEngineLine("bestmove (none)");
    EXPECT_EQ(none.kind, LineKind::BestMove);
    EXPECT_TRUE(none.bestMove.empty());
    EXPECT_EQ(ParseEngineLine("bestmove").kind, LineKind::Malformed);
    // A square off the board or a "ponder" with no move after it makes the whole line Malformed.
    EXPECT_EQ(ParseEngineLine("bestmove e2e9").kind, LineKind::Malformed);
    EXPECT_EQ(ParseEngineLine("bestmove e2e4 ponder").kind, LineKind::Malformed);
    // The id name keeps its spaces.
    EXPECT_EQ(ParseEngineLine("id name Stockfish 15.1").name, "Stockfish 15.1");
}

TEST(Commands, SpellThePositionAndTheSearch)
{
    EXPECT_EQ(PositionCommand("8/8/8/8/8/8/8/K6k w - - 0 1", { "a1a2", "h1h2" }),
        "position fen 8/8/8/8/8/8/8/K6k w - - 0 1 moves a1a2 h1h2");
    EXPECT_EQ(GoCommand({ SearchLimit::Kind::Depth, 12 }), "go depth 12");
    EXPECT_EQ(GoCommand({ SearchLimit::Kind::MoveTime, 100 }), "go movetime 100");
    // A default search limit means a search without end.
    EXPECT_EQ(GoCommand({}), "go infinite");
    EXPECT_EQ(SetOptionCommand("Hash", "64"), "setoption name Hash value 64");
}

TEST(UciMoves, OnlyLegalMovesAreFound)
{
    // White may castle either way, and the pawn on b7 can take on a8 and promote.
    const rules::PositionNode castle = Fen("r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const auto shortCastle = LegalMoveOf(castle, "e1g1");
    ASSERT_TRUE(shortCastle);
    EXPECT_EQ(shortCastle->kind, rules::MoveKind::Castling);
    EXPECT_EQ(UciText(*shortCastle), "e1g1");
    const auto knight = LegalMoveOf(castle, "b7a8n");
    ASSERT_TRUE(knight);
    EXPECT_EQ(knight->piece, rules::Knight);
    EXPECT_EQ(UciText(*knight), "b7a8n");
    // b7a8 with no piece letter is refused although some promotion on a8 is legal.
    EXPECT_FALSE(LegalMoveOf(castle, "b7a8")); // a promotion needs its piece
    EXPECT_FALSE(LegalMoveOf(castle, "e1e3"));
    EXPECT_FALSE(LegalMoveOf(castle, "e8g8")); // not black's turn
    EXPECT_FALSE(LegalMoveOf(castle, "a1a9"));
    // The king may take the rook on e2 because nothing guards it, but d2 lies on the rook's rank
    // and would be check.
    EXPECT_TRUE(LegalMoveOf(Fen("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1"), "e1e2")); // takes the rook
    EXPECT_FALSE(LegalMoveOf(Fen("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1"), "e1d2")); // into check
    // With the rook on d2, the square e2 is attacked along the rank.
    EXPECT_FALSE(LegalMoveOf(Fen("4k3/8/8/8/8/8/3r4/4K3 w - - 0 1"), "e1e2"));
}

struct TextCase {
    Score white;
    const char* panel;
    const char* pgn;
};

TEST(EvaluationTexts, FromWhitesSide)
{
    // The panel shows a plus sign and uses the minus sign it is given, while PGN text has a plain
    // minus and no plus. Mates appear as M and # with the number of moves.
    const TextCase cases[] = {
        { { Cp, 125 }, "+1.25", "1.25" },
        { { Cp, -40 }, "\u22120.40", "-0.40" },
        { { Cp, 0 }, "0.00", "0.00" },
        { { Cp, 5 }, "+0.05", "0.05" },
        { { Cp, -1003 }, "\u221210.03", "-10.03" },
        { { Mate, 3 }, "M3", "#3" },
        { { Mate, -2 }, "\u2212M2", "#-2" },
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(EvaluationText(c.white, "\u2212"), c.panel);
        EXPECT_EQ(PgnEvalText(c.white), c.pgn);
    }
    // Without a minus sign given, the panel text uses the ASCII hyphen.
    EXPECT_EQ(EvaluationText({ Cp, -40 }), "-0.40");
}

TEST(EvaluationTexts, BlackToMoveTurnsScoreAndBound)
{
    // For Black to move the value changes sign and a lower bound becomes an upper bound; for White
    // the score is left as it is.
    EXPECT_EQ(WhiteView({ Cp, 30, ScoreBound::Lower }, rules::Black),
        (Score { Cp, -30, ScoreBound::Upper }));
    EXPECT_EQ(WhiteView({ Mate, 2 }, rules::Black), (Score { Mate, -2 }));
    EXPECT_EQ(WhiteView({ Mate, 2 }, rules::White), (Score { Mate, 2 }));
}

TEST(WinningChances, FollowTheLogisticCurve)
{
    EXPECT_DOUBLE_EQ(WinPercent({ Cp, 0 }), 50);
    EXPECT_NEAR(WinPercent({ Cp, 100 }), 59.1, 0.1);
    EXPECT_NEAR(WinPercent({ Cp, -300 }), 24.9, 0.1);
    // The curve stops rising by 1000 cp, so 5000 cp gives the same chances as 1000 cp, while a
    // mate still ranks above both.
    EXPECT_DOUBLE_EQ(WinPercent({ Cp, 5000 }), WinPercent({ Cp, 1000 }));
    EXPECT_GT(WinPercent({ Mate, 5 }), WinPercent({ Cp, 1000 }));
    EXPECT_LT(WinPercent({ Mate, -1 }), 1);
}

struct GradeCase {
    Score before;
    Score after;
    int mover;
    MoveGrade grade;
};

TEST(MoveGrades, ByTheWinningChancesGivenAway)
{
    // The grade depends on how far the mover's winning chances fall: a 5.5 point fall is an
    // inaccuracy, 10.9 a mistake and 17.2 a blunder. Scores are from White's side, so for Black a
    // rise in White's score is the loss. A fall from 900 to 750 costs little because the curve is
    // flat there, while a mate turned into 0.00 is a blunder.
    const GradeCase cases[] = {
        { { Cp, 30 }, { Cp, 20 }, rules::White, MoveGrade::Good },
        { { Cp, 0 }, { Cp, -60 }, rules::White, MoveGrade::Inaccuracy }, // 5.5 points
        { { Cp, 0 }, { Cp, -120 }, rules::White, MoveGrade::Mistake }, // 10.9 points
        { { Cp, 0 }, { Cp, -200 }, rules::White, MoveGrade::Blunder }, // 17.2 points
        { { Cp, 0 }, { Cp, 200 }, rules::Black, MoveGrade::Blunder },
        { { Cp, 0 }, { Cp, -200 }, rules::Black, MoveGrade::Good }, // a gain
        { { Cp, 900 }, { Cp, 750 }, rules::White, MoveGrade::Good }, // still winning
        { { Mate, 3 }, { Cp, 0 }, rules::White, MoveGrade::Blunder }, // a mate let go
        { { Mate, -4 }, { Mate, -2 }, rules::White, MoveGrade::Good },
    };
    // A failure message shows the two values to tell the cases apart.
    for (const GradeCase& c : cases)
        EXPECT_EQ(GradeMove(c.before, c.after, c.mover), c.grade)
            << c.before.value << " -> " << c.after.value;
    EXPECT_EQ(GradeGlyph(MoveGrade::Inaccuracy), "?!");
    EXPECT_EQ(GradeGlyph(MoveGrade::Mistake), "?");
    EXPECT_EQ(GradeGlyph(MoveGrade::Blunder), "??");
    // A good move gets no glyph.
    EXPECT_EQ(GradeGlyph(MoveGrade::Good), "");
}

} // namespace
} // namespace engine
