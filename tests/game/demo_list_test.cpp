/*
 * Tests that BuildDemoList turns the move list into fixed-width records and counts the move lines.
 * It also tests that ShowDemoList pages those records 33 at a time, puts a '>' marker on the shown
 * position, and flags a last position that has no move.
 */
#include "game/demo_list.h"
#include "rules/fen.h"

#include <gtest/gtest.h>

namespace {

// Bare kings with the move number and side to move overwritten; these two values are what the list
// follows in these cases.
rules::PositionNode At(int moveNumber, int side)
{
    rules::PositionNode node = *rules::NodeFromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1").node;
    node.moveNumber = static_cast<std::uint8_t>(moveNumber);
    node.sideToMove = static_cast<std::int8_t>(side);
    return node;
}

game::MoveLines ListOf(int moves)
{
    // Two header lines come before the moves, so the first move line is record 2.
    game::MoveLines lines { "      DEMO mód", "      ========" };
    for (int i = 1; i <= moves; ++i)
        lines.push_back(game::MoveNumberField(i) + " e2-e4   e7-e5  ");
    return lines;
}

TEST(DemoList, RecordsHoldAMarkerAndTheLineAfterItsFirstBlank)
{
    const auto list = game::BuildDemoList(ListOf(2), At(2, rules::Black));
    ASSERT_EQ(list.records.size(), 4u);
    EXPECT_EQ(list.records[2], "  1. e2-e4   e7-e5  ");
    EXPECT_EQ(list.records[2].size(), 20u);
    EXPECT_EQ(list.lineCount, 2);
}

TEST(DemoList, AWaitForWhiteAddsAnEmptyLine)
{
    // With White to move at move 2, the list waits for a new line, so a blank 20-character record
    // is added and counted.
    const auto list = game::BuildDemoList(ListOf(2), At(2, rules::White));
    EXPECT_EQ(list.lineCount, 3);
    EXPECT_EQ(list.records.back(), std::string(20, ' '));
}

TEST(DemoList, MarkerFollowsThePositionAndPagesHoldThirtyThreeLines)
{
    // 38 moves and two headers make 40 records. The first page shows records 0 to 32 and the
    // second page the remaining 7. Showing move 31 moves pageStart to 33.
    auto list = game::BuildDemoList(ListOf(38), At(38, rules::Black));
    ASSERT_EQ(list.records.size(), 40u);
    auto page = game::ShowDemoList(list, At(5, rules::White), false);
    EXPECT_EQ(page.lines.size(), 33u);
    EXPECT_EQ(page.lines[7][0], '>');
    page = game::ShowDemoList(list, At(31, rules::White), false);
    EXPECT_EQ(page.lines.size(), 7u);
    EXPECT_EQ(page.lines[0][0], '>');
    EXPECT_EQ(list.pageStart, 33);
}

TEST(DemoList, TheLastPositionWithoutAMoveSaysSo)
{
    game::MoveLines lines = ListOf(1);
    lines.push_back("  2. d2-d4  ");
    auto list = game::BuildDemoList(lines, At(2, rules::Black));
    // The last line holds only White's move, so at move 2 with Black to move and the last argument
    // true, no move is shown.
    EXPECT_TRUE(game::ShowDemoList(list, At(2, rules::Black), true).noMove);
    EXPECT_FALSE(game::ShowDemoList(list, At(1, rules::Black), false).noMove);
}

} // namespace
