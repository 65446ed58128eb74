/*
 * Checks MarkLegalTargets. Given a position and a zero-based file and rank, it returns in
 * generator order the squares the piece there can reach without leaving its own king attacked. The
 * buffer it fills keeps every generated move but zeroes the piece of each one it refuses.
 */
#include "rules/legal_targets.h"
#include "test_squares.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::Fen;
using test::S;

struct TargetCase {
    const char* name;
    const char* fen;
    const char* square;
    std::vector<std::string> targets;
};

class LegalTargets : public testing::TestWithParam<TargetCase> { };

TEST_P(LegalTargets, KeepOnlyMovesThatLeaveTheKingSafe)
{
    const TargetCase& c = GetParam();
    MoveBuffer buffer {};
    const SquareCode from = S(c.square);
    std::vector<std::string> names;
    for (SquareCode sq : MarkLegalTargets(Fen(c.fen), FileOf(from), RankOf(from), buffer))
        names.push_back(std::string {
            static_cast<char>('a' + FileOf(sq)), static_cast<char>('1' + RankOf(sq)) });
    EXPECT_EQ(names, c.targets);
}

// The king gets g1 only when not in check and f1 is not attacked. A promotion square is listed
// once, whatever piece it could become.
const TargetCase TargetCases[] = {
    { "CastlingThroughAttackedF1", "4k3/8/8/8/8/7b/8/4K2R w K - 0 1", "e1",
        { "f2", "d2", "e2", "d1" } },
    { "NoCastlingInCheck", "4k3/8/8/8/8/8/8/r3K2R w K - 0 1", "e1", { "f2", "d2", "e2" } },
    { "CastlingWhenSafe", "4k3/8/8/8/8/8/3PPP2/4K2R w K - 0 1", "e1", { "f1", "d1", "g1" } },
    { "PinnedBishopStaysOnTheLine", "4k3/8/8/8/8/2b5/3B4/4K3 w - - 0 1", "d2", { "c3" } },
    { "BishopThatCannotHelp", "4k3/8/8/8/8/8/8/1B2K2r w - - 0 1", "b1", {} },
    { "BishopTakesTheChecker", "4k3/8/8/8/8/5B2/8/4K2r w - - 0 1", "f3", { "h1" } },
    { "BishopBlocksTheCheck", "4k3/8/8/8/8/8/4B3/r3K3 w - - 0 1", "e2", { "d1" } },
    { "PromotionTargetsOnce", "7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", { "e8" } },
};

INSTANTIATE_TEST_SUITE_P(Table, LegalTargets, testing::ValuesIn(TargetCases),
    [](const testing::TestParamInfo<TargetCase>& param) { return std::string(param.param.name); });

TEST(MarkLegalTargets, InvalidatesEntriesInTheBuffer)
{
    MoveBuffer buffer {};
    const PositionNode node = Fen("4k3/8/8/8/8/2b5/3B4/4K3 w - - 0 1");
    // File 3 and rank 1 name d2. The pinned bishop generates six moves: c1, c3, e3, f4, g5 and h6.
    // Only the capture on c3 keeps a nonzero piece.
    MarkLegalTargets(node, 3, 1, buffer);
    ASSERT_EQ(buffer.count, 6);
    int valid = 0;
    for (int i = 0; i < buffer.count; ++i)
        valid += buffer.piece[i] != 0;
    EXPECT_EQ(valid, 1);
}

} // namespace
} // namespace rules
