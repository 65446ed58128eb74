/*
 * Checks the half-move clock and full-move number worked out for the positions of a game history.
 * Play turns space-separated SAN moves into MakeMove calls on a GameHistory. Each table case then
 * builds the FEN of the last node from FenFromNode and CountersAt and compares it to the expected
 * text. The other tests check the counters at every node, that Reset clears the start clock while
 * Truncate keeps it, and that CountersAfter stops at the largest long instead of going past it.
 */
#include "rules/make_move.h"
#include "rules/move_counters.h"
#include "rules/san.h"
#include "test_squares.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rules {
namespace {

// Plays space-separated SAN moves from the history's last node.
void Play(GameHistory& history, const std::string& moves)
{
    std::istringstream words(moves);
    for (std::string san; words >> san;) {
        // Each move is matched against, and made from, the newest node, so the moves chain one
        // after another whatever node was current before.
        history.SetCurrent(history.Size() - 1);
        const SanMatch match = MatchSan(history.Current(), san);
        // A failed ASSERT returns only from Play, so the calling test goes on with the history as
        // far as it got.
        ASSERT_EQ(match.count, 1) << san;
        // The piece kind is taken from the matched move, so for a promotion such as e8=N it names
        // the new piece.
        const MoveOutcome made
            = MakeMove(history, match.move.from, match.move.to, KindOf(match.move.piece));
        ASSERT_EQ(made.result, MoveResult::Made) << san;
    }
}

struct CounterCase {
    const char* name;
    const char* start;
    // Repeats the clock field of the start FEN, because the test sets the history's start clock
    // separately with SetStartHalfMoveClock.
    long startClock;
    const char* moves;
    const char* fen; // of the last position
};

class Counters : public testing::TestWithParam<CounterCase> { };

TEST_P(Counters, CountPliesSinceTheLastCaptureOrPawnMove)
{
    const CounterCase& c = GetParam();
    GameHistory history(test::Fen(c.start));
    history.SetStartHalfMoveClock(c.startClock);
    Play(history, c.moves);
    const std::size_t last = history.Size() - 1;
    // CountersAt supplies the clock and move number, so the expected FEN checks both counters
    // together with the board.
    EXPECT_EQ(FenFromNode(history.At(last), CountersAt(history, last)), c.fen);
}

constexpr const char* Initial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Worked example for the first case: exf6 and Nxf6 reset the clock, and the five plies Nf3 Nc6 Be2
// Bg4 O-O bring it to 5, with black to move in move 6. In the last case, move 255 with black to
// move becomes 256 after Kd8 and 257 after Ke8, so the full-move number must go past 255.
const CounterCase CounterCases[] = {
    { "CastlingCountsAfterACapture", Initial, 0, "e4 d5 e5 f5 exf6 Nxf6 Nf3 Nc6 Be2 Bg4 O-O",
        "r2qkb1r/ppp1p1pp/2n2n2/3p4/6b1/5N2/PPPPBPPP/RNBQ1RK1 b kq - 5 6" },
    { "KnightMovesOnlyCount", Initial, 0, "Nf3 Nf6 Ng1 Ng8",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4 3" },
    { "StartClockOfAFen", "4k3/8/8/8/8/8/8/R3K3 w Q - 37 60", 37, "Ra2 Kd8 Kd1",
        "3k4/8/8/8/8/8/R7/3K4 b - - 40 61" },
    { "EnPassantResets", "4k3/8/8/8/4p3/8/3P4/4K3 w - - 12 30", 12, "d4 exd3 Kf2",
        "4k3/8/8/8/8/3p4/5K2/8 b - - 1 31" },
    { "PromotionResets", "8/4P3/8/8/8/8/k7/4K3 w - - 9 50", 9, "e8=N Ka1 Nd6",
        "8/8/3N4/8/8/8/8/k3K3 b - - 2 51" },
    { "MoveNumberBeyondTheRecordsByte", "4k3/8/8/8/8/8/8/4K3 b - - 0 255", 0, "Kd8 Kd2 Ke8",
        "4k3/8/8/8/8/8/3K4/8 w - - 3 257" },
};

INSTANTIATE_TEST_SUITE_P(Table, Counters, testing::ValuesIn(CounterCases),
    [](const testing::TestParamInfo<CounterCase>& param) { return std::string(param.param.name); });

TEST(Counters, ShownPositionsInsideTheGameCountToThemselves)
{
    GameHistory history(test::Fen(Initial));
    Play(history, "e4 e5 Nf3 Nc6 Bb5");
    // Clock per node: the start, e4 and e5 each give 0, because pawn moves reset it; Nf3, Nc6 and
    // Bb5 then count 1, 2 and 3.
    const std::vector<long> clocks = { 0, 0, 0, 1, 2, 3 };
    for (std::size_t i = 0; i < history.Size(); ++i)
        EXPECT_EQ(CountersAt(history, i).halfMoveClock, clocks[i]) << i;
    // Node 4 follows Nc6, so white is to move in move 3.
    EXPECT_EQ(CountersAt(history, 4).fullMove, 3);
}

TEST(Counters, ANewStartForgetsTheClock)
{
    GameHistory history(test::Fen(Initial));
    history.SetStartHalfMoveClock(30);
    // Truncate keeps the start clock; only Reset with a new position sets it back to 0.
    history.Truncate();
    EXPECT_EQ(history.StartHalfMoveClock(), 30);
    history.Reset(test::Fen(Initial));
    EXPECT_EQ(history.StartHalfMoveClock(), 0);
}

TEST(Counters, AHugeClockStaysAtItsLargestValue)
{
    const PositionNode a = test::Fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const PositionNode b = test::Fen("4k3/8/8/8/8/8/3K4/8 b - - 0 1");
    const long most = std::numeric_limits<long>::max();
    // From a to b the white king moves without a capture, so the clock would pass the largest long
    // and must stay there.
    EXPECT_EQ(CountersAfter(FenCounters { most, most }, a, b).halfMoveClock, most);
    // From b to a black moves, which raises the full-move number; starting from the largest value,
    // it stays there.
    EXPECT_EQ(CountersAfter(FenCounters { most, most }, b, a).fullMove, most);
}

} // namespace
} // namespace rules
