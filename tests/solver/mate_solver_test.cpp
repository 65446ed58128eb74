/*
 * Tests the mate solver against a slow brute-force reference that uses only the rules library.
 * RefDefenderLoses and RefAttackerWins call each other to decide whether the attacker forces mate
 * within k moves. RefSolve tries each length from 1 to n and collects every key of the shortest
 * mate in LegalMoves order. Parameterized problems compare SolveMate's length, status and keys,
 * with and without a cache, and compare the reference with the expected tables. Direct tests drive
 * the per-level API (Level, MateSearch, NextKeySearch, KeyAt) by hand, and others cover refused
 * positions, the largest move list, threads that must agree with one thread, and progress
 * callbacks that stop a search.
 */
#include "rules/apply_move.h"
#include "rules/legal_moves.h"
#include "solver/mate_solver.h"
#include "solver/solve_mate.h"
#include "test_squares.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace solver {
namespace {

using rules::test::Fen;

// Turns a move into its from-to text, such as "a1a8", with a promotion letter where there is one
// ("f2f1q"), so expectations compare plain strings.
std::string Squares(rules::PackedMove m) { return FromToText(m); }

std::vector<std::string> Texts(const std::vector<rules::PackedMove>& moves)
{
    std::vector<std::string> out;
    for (const auto m : moves)
        out.push_back(Squares(m));
    return out;
}

// Slow reference built on the rules alone, word for word the definition of a key.
bool RefAttackerWins(const rules::PositionNode& c, int k);

// With the defender to move, this is true when every reply leaves a position the attacker still
// wins in k moves. Mate counts as a loss and stalemate does not. k is the number of attacker moves
// left after the one just played, so k == 0 with replies available means the attacker has run out
// of moves.
bool RefDefenderLoses(const rules::PositionNode& d, int k)
{
    rules::MoveList replies {};
    const int n = rules::LegalMoves(d, replies);
    // Mate is tested before k == 0, so a mating last move still counts when no moves remain: after
    // Ra8 in TwoRooksMates, the answer is true even with k = 0.
    if (n == rules::NoMovesMated)
        return true;
    if (n == rules::NoMovesStalemated || k == 0)
        return false;
    for (int i = 0; i < n; ++i) {
        rules::PositionNode c {};
        rules::ApplyPackedMove(d, c, replies.moves[i]);
        if (!RefAttackerWins(c, k))
            return false;
    }
    return true;
}

// k counts attacker moves including this one, so k = 1 asks for mate in one. Moves are tried in
// LegalMoves order, and the first move that leaves the defender lost within k - 1 ends the scan.
bool RefAttackerWins(const rules::PositionNode& c, int k)
{
    rules::MoveList moves {};
    const int n = rules::LegalMoves(c, moves);
    for (int i = 0; i < n; ++i) {
        rules::PositionNode d {};
        rules::ApplyPackedMove(c, d, moves.moves[i]);
        if (RefDefenderLoses(d, k - 1))
            return true;
    }
    return false;
}

// The reference's keys of the shortest mate within n, and that length (0: none).
std::pair<int, std::vector<std::string>> RefSolve(const rules::PositionNode& c, int n)
{
    rules::MoveList moves {};
    const int count = rules::LegalMoves(c, moves);
    // Lengths go upward, so a shorter mate is returned before a longer one. In ShorterMateFirst,
    // stated as 2, the loop stops at d = 1 with only c1c8. Each length is searched again from
    // scratch.
    for (int d = 1; d <= n; ++d) {
        std::vector<std::string> keys;
        for (int i = 0; i < count; ++i) {
            rules::PositionNode after {};
            rules::ApplyPackedMove(c, after, moves.moves[i]);
            // d - 1, because the key itself is the first of the d attacker moves.
            if (RefDefenderLoses(after, d - 1))
                keys.push_back(Squares(moves.moves[i]));
        }
        if (!keys.empty())
            return { d, keys };
    }
    return { 0, {} };
}

// One known problem: n is the stated length, and keys stay empty exactly when length is 0.
struct ProblemCase {
    const char* name;
    const char* fen;
    int n;
    int length; // shortest mate, 0 none
    std::vector<std::string> keys; // every key, in LegalMoves order
};

class Problems : public testing::TestWithParam<ProblemCase> { };

// Each case runs with cache bits 0 and 16, so the cached and uncached paths must give the same
// length, status and key order. A second call on the same solver with all=false must then return
// only the first key.
TEST_P(Problems, ListsEveryKeyInOrderWithAndWithoutCache)
{
    const ProblemCase& c = GetParam();
    for (int bits : { 0, 16 }) {
        MateSolver solver(SolverSettings { bits });
        const MateOutcome all = SolveMate(solver, Fen(c.fen), c.n, true);
        EXPECT_EQ(all.length, c.length) << "cache bits " << bits;
        EXPECT_EQ(all.status, c.length ? MateStatus::Solved : MateStatus::NotSolvable);
        EXPECT_EQ(Texts(all.keys), c.keys) << "cache bits " << bits;
        if (c.length) {
            // A solved problem must have counted at least one searched position.
            EXPECT_GT(solver.PositionCounter(), 0u);
        }
        const MateOutcome first = SolveMate(solver, Fen(c.fen), c.n, false);
        ASSERT_EQ(first.keys.size(), c.keys.empty() ? 0u : 1u);
        if (!c.keys.empty()) {
            EXPECT_EQ(Squares(first.keys[0]), c.keys[0]);
        }
    }
}

TEST_P(Problems, AgreeWithTheRulesByBruteForce)
{
    const ProblemCase& c = GetParam();
    // The last three cases take their keys from RefSolve itself, so here they check only the
    // length. The hand-written key lists of the other cases are checked in full.
    const auto [length, keys] = RefSolve(Fen(c.fen), c.n);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(keys, c.keys);
}

// Each case's name becomes its test name through the lambda at the end.
INSTANTIATE_TEST_SUITE_P(Known, Problems,
    testing::Values(
        // Two mates in one, the a-file rook's first (a1 comes before b1).
        ProblemCase { "TwoMatesInOne", "7k/8/6K1/8/8/8/8/RR6 w - - 0 1", 1, 1, { "a1a8", "b1b8" } },
        // Qc7 stalemates: it is never a key, Qc8 is.
        ProblemCase { "StalemateNeverCounts", "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 1, 1, { "c1c8" } },
        // Stated as mate in 2: the shortest mate is in one move.
        ProblemCase { "ShorterMateFirst", "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 2, 1, { "c1c8" } },
        // Black mates; promotions are keys of their own.
        ProblemCase {
            "BlackPromotes", "8/8/8/8/8/6k1/5p2/7K b - - 0 1", 1, 1, { "f2f1q", "f2f1r" } },
        ProblemCase { "NoMate", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 2, 0, {} },
        ProblemCase { "AttackerStalemated", "k7/8/8/8/8/8/5q2/7K w - - 0 1", 2, 0, {} },
        ProblemCase { "GameMateInTwo", "1Q2Qbkr/6p1/1n6/p7/3P4/3b1P2/P2BP2P/2RK1BR1 w - - 1 27", 2,
            2, RefSolve(Fen("1Q2Qbkr/6p1/1n6/p7/3P4/3b1P2/P2BP2P/2RK1BR1 w - - 1 27"), 2).second },
        ProblemCase { "GameMateInTwoBlack", "1R6/8/2N5/2P2bR1/2kP4/P3PP2/3K3P/2B5 w - - 3 44", 2, 2,
            RefSolve(Fen("1R6/8/2N5/2P2bR1/2kP4/P3PP2/3K3P/2B5 w - - 3 44"), 2).second },
        ProblemCase { "RookMateInThree", "7k/8/5K2/8/8/8/8/R7 w - - 0 1", 3, 2,
            RefSolve(Fen("7k/8/5K2/8/8/8/8/R7 w - - 0 1"), 3).second }),
    [](const testing::TestParamInfo<ProblemCase>& param) { return param.param.name; });

// With n = 3 every move that mates within three moves is a key, not only the mate in one.
TEST(MateSearch, EarlyMateCountsAtAHigherLevel)
{
    // The top level is filled by hand instead of through SolveMate, so the raw search is tested on
    // its own. The expected list uses RefDefenderLoses(after, 2): every move that mates within
    // three, not only the shortest mate.
    const rules::PositionNode start = Fen("7k/8/6K1/8/8/8/8/RR6 w - - 0 1");
    MateSolver solver;
    solver.Level(3).attacker = start;
    std::vector<std::string> keys;
    // MateSearch finds the first key, and NextKeySearch resumes after the last key found. KeyAt(3)
    // reads the key that level 3 holds at that moment.
    for (bool found = solver.MateSearch(3); found; found = solver.NextKeySearch(3))
        keys.push_back(Squares(solver.KeyAt(3)));
    rules::MoveList moves {};
    const int count = rules::LegalMoves(start, moves);
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
        rules::PositionNode after {};
        rules::ApplyPackedMove(start, after, moves.moves[i]);
        if (RefDefenderLoses(after, 2))
            expected.push_back(Squares(moves.moves[i]));
    }
    EXPECT_EQ(keys, expected);
    // With two rooks there are more mates within three than the two mates in one.
    EXPECT_GT(keys.size(), 2u);
}

// After FindMateInOne, the level's attackerMoves cursor stands one past the key, defender holds
// the position after it (the rook on a8), and defenderReplies.count holds NoMovesMated.
TEST(MateSearch, LeavesTheKeyAndItsPositionOnTheTopLevel)
{
    MateSolver solver;
    solver.Level(1).attacker = Fen("7k/8/6K1/8/8/8/8/RR6 w - - 0 1");
    ASSERT_TRUE(solver.FindMateInOne());
    const SearchLevel& level = solver.Level(1);
    EXPECT_EQ(Squares(level.attackerMoves.moves[level.attackerMoves.cursor - 1]), "a1a8");
    EXPECT_EQ(level.defender.board[rules::BoardIndex(0, 7)], rules::Rook);
    EXPECT_EQ(level.defenderReplies.count, rules::NoMovesMated);
    ASSERT_TRUE(solver.NextMateInOne());
    EXPECT_EQ(Squares(solver.KeyAt(1)), "b1b8");
    // After the second key, NextMateInOne reports that none are left.
    EXPECT_FALSE(solver.NextMateInOne());
}

// A castling right with no rook behind it is refused as BadPosition with an error text. An
// otherwise valid position stated as mate in 10 is refused as well.
TEST(MateSearch, RefusesARecordItCannotSearch)
{
    MateSolver solver;
    rules::PositionNode node = Fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    node.castleWhiteShort = 1;
    const MateOutcome outcome = SolveMate(solver, node, 2, true);
    EXPECT_EQ(outcome.status, MateStatus::BadPosition);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(SolveMate(solver, Fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1"), 10, true).status,
        MateStatus::BadPosition);
}

// More pieces than pawns could have become: refused before any move list could overflow.
TEST(MateSearch, RefusesMoreMaterialThanAGameCanHave)
{
    // Far more queens than eight pawns could promote into; the error text must name promotion.
    MateSolver solver;
    const MateOutcome queens = SolveMate(
        solver, Fen("knQQQQQQ/nnQ4Q/QQQ4Q/Q6Q/Q6Q/Q2Q1Q1Q/Q1Q4Q/QQQKQQQQ w - - 0 1"), 2, true);
    EXPECT_EQ(queens.status, MateStatus::BadPosition);
    EXPECT_NE(queens.error.find("promoted"), std::string::npos) << queens.error;
}

// The most legal moves a game position can have (218): every key of the rules, none lost.
TEST(MateSearch, HandlesTheLargestMoveList)
{
    // Every one of the 218 legal moves must be examined: the solver's keys must equal the
    // reference's, in order.
    const rules::PositionNode start = Fen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
    rules::MoveList moves {};
    ASSERT_EQ(rules::LegalMoves(start, moves), 218);
    MateSolver solver;
    const MateOutcome outcome = SolveMate(solver, start, 1, true);
    EXPECT_EQ(Texts(outcome.keys), RefSolve(start, 1).second);
    EXPECT_EQ(outcome.status, MateStatus::Solved);
}

// A solvable problem for the thread test: only a FEN and the stated length, because the expected
// answer comes from a single-thread run.
struct ThreadCase {
    const char* name;
    const char* fen;
    int n;
};

class Threads : public testing::TestWithParam<ThreadCase> { };

// Several threads share the top level's moves and the cache; what they report is what one
// thread reports: the same length, the same keys in the same order.
TEST_P(Threads, ReportWhatOneThreadReports)
{
    // The single-thread run is the baseline, and it must itself be solved.
    const ThreadCase& c = GetParam();
    SolverSettings one;
    one.threads = 1;
    MateSolver single(one);
    const MateOutcome expected = SolveMate(single, Fen(c.fen), c.n, true);
    ASSERT_EQ(expected.status, MateStatus::Solved);
    for (int threads : { 2, 3, 8 }) {
        SolverSettings settings;
        settings.threads = threads;
        // Without this the solver could stay on one thread for problems this small, and the test
        // would prove nothing.
        settings.largeProblemPositions = 0; // threads even for these small problems
        MateSolver solver(settings);
        // Each round calls ClearCache at its end, so the second round checks that a used solver,
        // emptied again, gives the same answers. Within a round, the all=false call runs on the
        // cache that the all=true call filled.
        for (int round = 0; round < 2; ++round) {
            const MateOutcome all = SolveMate(solver, Fen(c.fen), c.n, true);
            EXPECT_EQ(all.length, expected.length) << threads << " threads";
            EXPECT_EQ(Texts(all.keys), Texts(expected.keys)) << threads << " threads";
            const MateOutcome first = SolveMate(solver, Fen(c.fen), c.n, false);
            ASSERT_EQ(first.keys.size(), 1u);
            EXPECT_EQ(first.keys[0], expected.keys[0]);
            solver.ClearCache();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Games, Threads,
    testing::Values(
        ThreadCase { "BlackMatesInThree", "8/4bp1p/3p2n1/6k1/5P2/6PK/r7/q7 b - - 0 37", 3 },
        ThreadCase { "FiveKeysInThree", "4k3/1p6/4b2K/4P3/8/8/p7/6r1 b - - 0 49", 3 },
        ThreadCase { "PromotionStatedFour", "8/3P4/8/5p2/5R1p/5P2/k6K/8 w - - 0 48", 4 },
        ThreadCase { "FourRookKeysStatedFour", "5k2/4RP2/8/8/1B3P2/P3P3/2P5/4K3 w - - 0 46", 4 },
        // Stated longer than its shortest mate: every length below is searched first.
        ThreadCase {
            "StatedFiveMatesInThree", "r7/1p1n1kp1/2p1p1P1/7P/2r3P1/8/p2K4/8 b - - 0 41", 5 }),
    [](const testing::TestParamInfo<ThreadCase>& param) { return param.param.name; });

// With reportInterval 0 the callback can fire at every clock check (every 64 positions). It
// returns false on its third call, which must end the search as Stopped.
TEST(Progress, ReportsLevelsAndStopsWhenAsked)
{
    SolverSettings settings;
    settings.reportInterval = std::chrono::milliseconds(0);
    settings.positionsPerClockCheck = 64;
    MateSolver solver(settings);
    int reports = 0;
    SearchProgress last;
    solver.SetProgressCallback([&](const SearchProgress& progress) {
        last = progress;
        return ++reports < 3;
    });
    const MateOutcome outcome = SolveMate(solver,
        Fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"), 4, true);
    EXPECT_EQ(outcome.status, MateStatus::Stopped);
    EXPECT_EQ(reports, 3);
    // At least 128 positions, twice positionsPerClockCheck, must have been counted by the last
    // report.
    EXPECT_GE(last.positions, 128u);
    // levels is indexed by searchDepth, and the level being searched must hold attacker moves.
    EXPECT_GT(last.levels[static_cast<std::size_t>(last.searchDepth)].attackerCount, 0);
    EXPECT_TRUE(solver.Stopped());

    // A stopped search leaves nothing behind that changes the next answer.
    solver.SetProgressCallback({});
    const MateOutcome again = SolveMate(solver, Fen("7k/8/6K1/8/8/8/8/RR6 w - - 0 1"), 1, true);
    EXPECT_EQ(Texts(again.keys), (std::vector<std::string> { "a1a8", "b1b8" }));
}

// A search stopped in the middle of a problem keeps no half-searched answer: the same solver,
// asked again without clearing anything, finds the keys a fresh one finds.
TEST(Progress, AStoppedSearchLeavesNoWrongAnswer)
{
    // The fresh solver gives the answer that every stopped-then-repeated run must match.
    const char* fourKeys = "5k2/4RP2/8/8/1B3P2/P3P3/2P5/4K3 w - - 0 46";
    MateSolver fresh(SolverSettings {});
    const MateOutcome expected = SolveMate(fresh, Fen(fourKeys), 4, true);
    ASSERT_EQ(expected.status, MateStatus::Solved);
    int stops = 0;
    // Some stop points may come after the search has finished; those runs are skipped. At least
    // three of the five must actually stop for the test to count.
    for (int stopAfter : { 1, 3, 10, 30, 100 }) {
        SolverSettings settings;
        settings.threads = 1;
        settings.reportInterval = std::chrono::milliseconds(0);
        settings.positionsPerClockCheck = 16;
        MateSolver solver(settings);
        int reports = 0;
        solver.SetProgressCallback([&](const SearchProgress&) { return ++reports < stopAfter; });
        const MateOutcome stopped = SolveMate(solver, Fen(fourKeys), 4, true);
        solver.SetProgressCallback({});
        if (stopped.status != MateStatus::Stopped)
            continue;
        ++stops;
        const MateOutcome again = SolveMate(solver, Fen(fourKeys), 4, true);
        EXPECT_EQ(again.length, expected.length) << stopAfter;
        EXPECT_EQ(Texts(again.keys), Texts(expected.keys)) << stopAfter;
    }
    EXPECT_GT(stops, 2);
}

} // namespace
} // namespace solver
