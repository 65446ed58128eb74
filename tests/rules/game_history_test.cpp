/*
 * Checks the position list kept by GameHistory. Nodes sit in order and link to their neighbours
 * through one-based next and prev indices, with 0 meaning none, while a current index moves over
 * them. Navigation refuses to pass either end. Appending after the current node discards what
 * followed it. TruncateHistory and DropAfterCurrent shrink the list and zero the current node's
 * next link.
 */
#include "rules/game_history.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

// A node told apart from others by its move number.
PositionNode Numbered(int number)
{
    // Only this field differs between nodes; it is stored as a byte, so larger numbers would wrap.
    PositionNode node = InitialPosition();
    node.moveNumber = static_cast<std::uint8_t>(number);
    return node;
}

TEST(GameHistory, FreshHistoryHoldsTheInitialPositionOnly)
{
    const GameHistory history = NewGameHistory();
    EXPECT_EQ(history.Size(), 1u);
    EXPECT_EQ(history.CurrentIndex(), 0u);
    EXPECT_EQ(history.First().moveNumber, 0);
    EXPECT_EQ(history.First().sideToMove, White);
    EXPECT_EQ(history.First().next, 0u);
    EXPECT_EQ(history.First().prev, 0u);
    EXPECT_EQ(history.NextOfCurrent(), nullptr);
}

TEST(GameHistory, LinksAreOneBasedIndicesOfTheNeighbours)
{
    GameHistory history(Numbered(0));
    history.Append(Numbered(1));
    history.Append(Numbered(2));
    // Node 0 has next 2, which is index 1 plus one, and prev 0 for none; node 1 points back with
    // prev 1 and on with next 3.
    EXPECT_EQ(history.At(0).next, 2u);
    EXPECT_EQ(history.At(0).prev, 0u);
    EXPECT_EQ(history.At(1).next, 3u);
    EXPECT_EQ(history.At(1).prev, 1u);
    EXPECT_EQ(history.At(2).next, 0u);
    EXPECT_EQ(history.At(2).prev, 2u);
}

TEST(GameHistory, NavigationStopsAtBothEnds)
{
    GameHistory history(Numbered(0));
    history.Append(Numbered(1));
    // At the first node StepPrev returns false; SetCurrent(2) with only two nodes is refused and
    // keeps the current index at 1.
    EXPECT_FALSE(history.StepPrev());
    EXPECT_TRUE(history.StepNext());
    EXPECT_EQ(history.Current().moveNumber, 1);
    EXPECT_FALSE(history.StepNext());
    EXPECT_FALSE(history.SetCurrent(2));
    EXPECT_EQ(history.CurrentIndex(), 1u);
    EXPECT_TRUE(history.StepPrev());
    EXPECT_EQ(&history.Current(), &history.First());
}

TEST(GameHistory, AppendAfterCurrentReplacesTheContinuation)
{
    GameHistory history(Numbered(0));
    history.Append(Numbered(1));
    history.Append(Numbered(2));
    // With current at 0, appending drops nodes 1 and 2, so the list ends at two nodes and the new
    // one takes index 1.
    history.SetCurrent(0);
    PositionNode& added = history.AppendAfterCurrent(Numbered(9));
    EXPECT_EQ(history.Size(), 2u);
    EXPECT_EQ(history.CurrentIndex(), 0u);
    EXPECT_EQ(history.NextOfCurrent(), &added);
    EXPECT_EQ(added.moveNumber, 9);
    EXPECT_EQ(history.First().next, 2u);
    EXPECT_EQ(added.next, 0u);
    EXPECT_EQ(added.prev, 1u);
}

TEST(TruncateHistory, LeavesOnlyTheFirstNode)
{
    GameHistory single(Numbered(0));
    TruncateHistory(single);
    EXPECT_EQ(single.Size(), 1u);
    EXPECT_EQ(single.First().next, 0u);

    GameHistory longer(Numbered(0));
    longer.Append(Numbered(1));
    longer.Append(Numbered(2));
    // Truncation also resets the current index, here from the last node back to 0.
    longer.SetCurrent(2);
    TruncateHistory(longer);
    EXPECT_EQ(longer.Size(), 1u);
    EXPECT_EQ(longer.CurrentIndex(), 0u);
    EXPECT_EQ(longer.First().next, 0u);
    EXPECT_EQ(longer.First().moveNumber, 0);
}

} // namespace
} // namespace rules

namespace {

TEST(GameHistoryDrop, ReleasesWhatFollowsTheCurrentNodeAndRelinksIt)
{
    rules::GameHistory history = rules::NewGameHistory();
    // Appending the last node three times leaves four nodes, indices 0 to 3.
    for (int i = 0; i < 3; ++i)
        history.Append(history.Last());
    history.SetCurrent(1);
    history.DropAfterCurrent();
    EXPECT_EQ(history.Size(), 2u);
    EXPECT_EQ(history.CurrentIndex(), 1u);
    EXPECT_EQ(history.Current().next, 0u);
    EXPECT_FALSE(history.HasNext());
    // A second drop, with nothing after the current node, changes nothing.
    history.DropAfterCurrent();
    EXPECT_EQ(history.Size(), 2u);
}

} // namespace
