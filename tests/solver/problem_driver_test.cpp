/*
 * Tests the problem driver that connects the mate solver to the puzzle state and to the move-list
 * lines shown to the user. The Driver fixture owns a solver with 16 cache bits and a ModeRunState,
 * and reaches its puzzle state and move lines through references. Its Solve sets the move counts
 * and the analysis flag, then calls SolveProblem with a clock that always reads 7. The tests cover
 * the solve-press decision table, the lines written for solved, wrongly stated and unsolvable
 * problems, stepping between keys with SelectKey, answering a reply with AnswerReply, and
 * WatchMateInN choosing a move.
 */
#include "solver/problem_driver.h"
#include "solver/solve_mate.h"
#include "test_squares.h"

#include <chrono>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace solver {
namespace {

using rules::test::Fen;
using Lines = std::vector<std::string>;

constexpr const char* TwoRooks = "7k/8/6K1/8/8/8/8/RR6 w - - 0 1"; // Ra8# and Rb8#
constexpr const char* QueenMate = "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1"; // Qc8#, Qc7 stalemates
constexpr const char* BareKings = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";
constexpr const char* BlackMates = "8/8/8/8/8/6k1/5p2/7K b - - 0 1"; // f1=Q# and f1=R#

// One row of the decision table: the two flags going in and the decision expected.
struct PressCase {
    bool firstMovePending;
    bool resolveHintShown;
    PressDecision decision;
};

class SolvePress : public testing::TestWithParam<PressCase> { };

TEST_P(SolvePress, FollowsTheReSolveRule)
{
    EXPECT_EQ(DecideSolvePress(GetParam().firstMovePending, GetParam().resolveHintShown),
        GetParam().decision);
}

// When a first move is pending the hint does not matter. Otherwise the first press only shows the
// hint, and a press made while the hint is shown clears the information and solves.
INSTANTIATE_TEST_SUITE_P(Presses, SolvePress,
    testing::Values(PressCase { true, false, PressDecision::Solve },
        PressCase { true, true, PressDecision::Solve },
        PressCase { false, false, PressDecision::ShowResolveHint },
        PressCase { false, true, PressDecision::ClearInfoAndSolve }));

class Driver : public testing::Test {
protected:
    // Sets both the working and the stated move count to n, so a shorter mate is detectable as a
    // wrong statement. The clock lambda's 7 shows up as lastSearchSeconds and in the time line.
    DriverReport Solve(const char* fen, int n, bool analysis)
    {
        state.ProblemMoveCount = n;
        state.statedMoveCount = n;
        state.analysisRun = analysis;
        return SolveProblem(solver, Fen(fen), puzzle, [] { return std::int64_t { 7 }; });
    }

    // run must be declared before puzzle, which is built from it, and before the references state
    // and lines, which point into it. Members are initialized in declaration order.
    MateSolver solver { SolverSettings { 16 } };
    game::ModeRunState run;
    game::PuzzleRun puzzle { run };
    ProblemState& state = run.puzzle;
    game::MoveLines& lines = run.game.moveList;
};

// A second solve of the same problem searches again and counts what it searched.
TEST_F(Driver, RepeatedSolveSearchesAfresh)
{
    const char* mateInThree = "7k/8/5K2/8/8/8/8/R7 w - - 0 1";
    Solve(mateInThree, 3, true);
    const std::uint64_t first = solver.PositionCounter();
    const Lines firstLines = lines;
    // Resets the puzzle state, but not the solver or its cache, between the two solves.
    state = {};
    Solve(mateInThree, 3, true);
    // An equal count shows the counter restarts for each solve and the cache does not shorten the
    // second search.
    EXPECT_EQ(solver.PositionCounter(), first);
    EXPECT_EQ(lines, firstLines);
}

// A position the search refuses is closed with the reason, never judged unsolvable.
TEST_F(Driver, NamesAPositionTheSearchRefuses)
{
    // Calls SolveProblem directly, because the position has to be spoiled after Fen builds it.
    state.ProblemMoveCount = 2;
    state.statedMoveCount = 2;
    rules::PositionNode node = Fen(BareKings);
    node.castleWhiteShort = 1;
    const DriverReport report
        = SolveProblem(solver, node, puzzle, [] { return std::int64_t { 7 }; });
    EXPECT_TRUE(report.closed);
    EXPECT_FALSE(report.positionError.empty());
    EXPECT_EQ(lines, (Lines { "  HIBÁS FELADVÁNY" }));
}

// With analysis off, only the first key is shown. The puzzle closes with level 0, and the seconds
// come from the clock lambda.
TEST_F(Driver, OptiMateInOneEndsThePuzzle)
{
    const DriverReport report = Solve(QueenMate, 1, false);
    EXPECT_EQ(lines, (Lines { "     MEGOLDÁS", "  1. Vc1-c8+", " MATT" }));
    ASSERT_TRUE(report.status);
    EXPECT_EQ(report.status->text, "FELADVÁNY VÉGE");
    EXPECT_FALSE(report.status->bold);
    EXPECT_TRUE(report.closed);
    EXPECT_EQ(report.current.result, rules::ResultCode::ProblemClosed);
    EXPECT_EQ(state.ProblemLevel, 0);
    EXPECT_EQ(state.lastSearchSeconds, 7);
}

// Stated as three but mates in one: the working count drops to 1 and the stated count stays 3. The
// error block, with its length and time, comes before the solution.
TEST_F(Driver, ShorterMateIsAWrongStatement)
{
    Solve(QueenMate, 3, false);
    EXPECT_EQ(lines,
        (Lines { "   HIBÁS KITŰZÉS", "Matt 1 lépésben", "Idő(sec): 7", "", "     MEGOLDÁS",
            "  1. Vc1-c8+", " MATT" }));
    EXPECT_EQ(state.ProblemMoveCount, 1);
    EXPECT_EQ(state.statedMoveCount, 3);
    EXPECT_EQ(state.statementError, "HIBÁS KITŰZÉS - Matt 1 lépésben");
}

// The information window reads the puzzle while the search runs: each level's search already
// stands in it, and a wrong statement is listed before the shorter mate is searched.
TEST_F(Driver, ASearchShowsItsLevelInThePuzzleAsItGoes)
{
    // One thread with a report at every position, so the callback sees the puzzle state at each
    // level as the search passes it.
    SolverSettings reportEveryPosition { 16 };
    reportEveryPosition.reportInterval = std::chrono::milliseconds { 0 };
    reportEveryPosition.positionsPerClockCheck = 1;
    reportEveryPosition.threads = 1;
    MateSolver reporting { reportEveryPosition };
    struct Seen {
        int moveCount;
        int level;
        std::string firstLine;
        // Gives Seen an order so it can live in a std::set.
        bool operator<(const Seen& other) const
        {
            return std::tie(moveCount, level, firstLine)
                < std::tie(other.moveCount, other.level, other.firstLine);
        }
    };
    std::set<Seen> seen;
    reporting.SetProgressCallback([&](const SearchProgress&) {
        seen.insert({ state.ProblemMoveCount, state.ProblemLevel, lines.at(0) });
        return true;
    });
    state.ProblemMoveCount = 3;
    SolveProblem(reporting, Fen(QueenMate), puzzle, [] { return std::int64_t { 7 }; });
    // The first snapshot shows the stated length being searched under the solution header. The
    // second shows the shorter mate searched after the error lines were written.
    EXPECT_TRUE(seen.count({ 3, 3, "     MEGOLDÁS" }));
    EXPECT_TRUE(seen.count({ 1, 1, "   HIBÁS KITŰZÉS" }));
}

// Bare kings cannot mate: a single unsolvable line, and no keys kept.
TEST_F(Driver, NoMateClosesTheProblem)
{
    const DriverReport report = Solve(BareKings, 3, true);
    EXPECT_EQ(lines, (Lines { "  HIBÁS FELADVÁNY 3 lépésben nem oldható meg" }));
    ASSERT_TRUE(report.status);
    EXPECT_EQ(report.status->text, "HIBÁS FELADVÁNY");
    EXPECT_TRUE(report.closed);
    EXPECT_EQ(state.KeyMoveList.count, 0);
}

// At the last level the played key mates: its " MATT" line stays while keys are stepped.
TEST_F(Driver, AnalysisListsEveryKeyAndMarksThePlayedOne)
{
    // Both keys are listed, and the played one is the last (SelectedKey 2, keyLine 2), marked with
    // "=". Its rook on b8 stands on the current board, and the key list cursor is -1.
    const DriverReport report = Solve(TwoRooks, 1, true);
    EXPECT_EQ(lines, (Lines { "    =MEGOLDÁS=", "  1. Ba1-a8+", "= 1. Bb1-b8+", " MATT" }));
    EXPECT_EQ(state.KeyMoveList.count, 2);
    EXPECT_EQ(state.KeyMoveList.cursor, -1);
    EXPECT_EQ(state.SelectedKey, 2);
    EXPECT_EQ(state.keyLine, 2u);
    EXPECT_EQ(report.current.board[rules::BoardIndex(1, 7)], rules::Rook);
    ASSERT_TRUE(report.status);
    EXPECT_EQ(report.status->text, "FELADVÁNY VÉGE");

    // Moving up selects key 1 and puts its board, with the rook on a8, in the report.
    DriverReport up = SelectKey(solver, puzzle, true, report.current);
    EXPECT_EQ(lines, (Lines { "    =MEGOLDÁS=", "= 1. Ba1-a8+", "  1. Bb1-b8+", " MATT" }));
    EXPECT_EQ(state.SelectedKey, 1);
    EXPECT_EQ(state.keyLine, 1u);
    EXPECT_EQ(up.current.board[rules::BoardIndex(0, 7)], rules::Rook);
    // A second move up stays on key 1, the first in the list.
    up = SelectKey(solver, puzzle, true, up.current);
    EXPECT_EQ(lines, (Lines { "    =MEGOLDÁS=", "= 1. Ba1-a8+", "  1. Bb1-b8+", " MATT" }));
    EXPECT_EQ(state.SelectedKey, 1);
    // Moving down marks the b8 key again, and ProblemLevel reads 0.
    SelectKey(solver, puzzle, false, up.current);
    EXPECT_EQ(lines[2], "= 1. Bb1-b8+");
    EXPECT_EQ(state.ProblemLevel, 0);
}

TEST_F(Driver, BlackAttackerStartsWithAnEmptyWhiteHalf)
{
    // With Black to move, the white half of the key's line is left blank.
    Solve(BlackMates, 1, false);
    EXPECT_EQ(lines, (Lines { "     MEGOLDÁS", "  1.         f2-f1V+", " MATT" }));
    // A puzzle taken from a game keeps the game's number on the key's line.
    Solve("8/8/8/8/8/6k1/5p2/7K b - - 0 37", 1, false);
    EXPECT_EQ(lines, (Lines { "     MEGOLDÁS", " 37.         f2-f1V+", " MATT" }));
}

// The probe proves that the plain level-2 search does not find a1a8 first, so the a1a8 answer
// below must come from preferring an immediate mate.
TEST_F(Driver, OptiAnswerPrefersAKeyThatMatesAtOnce)
{
    MateSolver probe;
    const MateOutcome atTwo = SolveMate(probe, Fen(TwoRooks), 1, true);
    ASSERT_EQ(atTwo.length, 1);
    probe.Level(2).attacker = Fen(TwoRooks);
    ASSERT_TRUE(probe.MateSearch(2));
    ASSERT_NE(FromToText(probe.KeyAt(2)), "a1a8") << "the first key must not mate at once";

    state.ProblemLevel = 2;
    // Starting at level 2, the answer plays the mate and leaves the level at 1.
    const DriverReport report
        = AnswerReply(solver, Fen(TwoRooks), puzzle, [] { return std::int64_t { 1 }; });
    EXPECT_TRUE(report.closed);
    EXPECT_EQ(report.current.board[rules::BoardIndex(0, 7)], rules::Rook);
    EXPECT_EQ(lines, (Lines { "  1. Ba1-a8+", " MATT" }));
    EXPECT_EQ(state.ProblemLevel, 1);
}

// In analysis the answer lists every key, marks the played one, and flags the mate line as
// provisional, with no halt.
TEST_F(Driver, AnalysisAnswerListsEveryKey)
{
    state.analysisRun = true;
    state.ProblemLevel = 1;
    const DriverReport report
        = AnswerReply(solver, Fen(TwoRooks), puzzle, [] { return std::int64_t { 0 }; });
    EXPECT_EQ(lines, (Lines { "  1. Ba1-a8+", "= 1. Bb1-b8+", " MATT" }));
    EXPECT_TRUE(state.ProvisionalMateLine);
    ASSERT_TRUE(report.status);
    EXPECT_EQ(report.status->text, "FELADVÁNY VÉGE");
    EXPECT_TRUE(report.haltMessage.empty());
}

// Bare kings give no mate, so AnswerReply halts with the message of the mode in use.
TEST_F(Driver, AnswerWithoutMateHaltsInEitherMode)
{
    for (bool analysis : { true, false }) {
        state.analysisRun = analysis;
        state.ProblemLevel = 2;
        const DriverReport report
            = AnswerReply(solver, Fen(BareKings), puzzle, [] { return std::int64_t { 0 }; });
        EXPECT_EQ(report.haltMessage, analysis ? StopAnalysis : StopOpti);
    }
}

// Returns the first key of the shortest mate (a1a8, and f2f1q before f2f1r), or an empty result
// when none exists within three moves.
TEST(MateWatch, PlaysTheFirstMoveOfTheShortestMate)
{
    MateSolver solver;
    const auto move = WatchMateInN(solver, Fen(TwoRooks), 3);
    ASSERT_TRUE(move);
    EXPECT_EQ(FromToText(*move), "a1a8");
    const auto promotion = WatchMateInN(solver, Fen(BlackMates), 3);
    ASSERT_TRUE(promotion);
    EXPECT_EQ(FromToText(*promotion), "f2f1q");
    EXPECT_FALSE(WatchMateInN(solver, Fen(BareKings), 3));
}

} // namespace
} // namespace solver
