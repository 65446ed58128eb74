/*
 * Checks the arrow drawn for a move: the block of squares it spans, its angle and its polygon,
 * each built by board_ui::MoveArrow from two squares and the board's orientation. The block is
 * measured in 50-pixel squares. The angle is measured anticlockwise from the rightward direction,
 * as the cases show (Pi / 2 points up the screen).
 */
#include "board_ui/arrow_geometry.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// Turns a name such as "g1" into file 6 and rank 0. It reads only the first two characters.
rules::SquareCode Sq(const char* name) { return rules::MakeSquare(name[0] - 'a', name[1] - '1'); }

// One move and the block and angle its arrow must have. left and top are the block's pixel corner
// on the board as shown, and width and height are its size.
struct ArrowCase {
    const char* from;
    const char* to;
    int whiteAtBottom;
    int left, top, width, height;
    long double theta;
};

class MoveArrows : public testing::TestWithParam<ArrowCase> { };

TEST_P(MoveArrows, SpanTheBlockOfSquaresAndPointAtTheTarget)
{
    const ArrowCase& c = GetParam();
    const auto shape = board_ui::MoveArrow(Sq(c.from), Sq(c.to), c.whiteAtBottom);
    EXPECT_EQ(shape.left, c.left);
    EXPECT_EQ(shape.top, c.top);
    EXPECT_EQ(shape.width, c.width);
    EXPECT_EQ(shape.height, c.height);
    EXPECT_NEAR(static_cast<double>(shape.theta), static_cast<double>(c.theta), 1e-9);
    // The tip is the centre of the target square inside the block.
    const auto tip = shape.polygon[0];
    // The tip lies 25 pixels, half a square, past a multiple of 50 on both axes, so it sits on a
    // square's centre.
    EXPECT_EQ((tip.x - 25) % 50, 0);
    EXPECT_EQ((tip.y - 25) % 50, 0);
    // Every point of the polygon stays inside the block, in coordinates relative to the block.
    for (const auto& p : shape.polygon) {
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, shape.width);
        EXPECT_GE(p.y, 0);
        EXPECT_LT(p.y, shape.height);
    }
}

constexpr long double Pi = std::numbers::pi_v<long double>;

// Worked case: g1-f3 with White at the bottom spans files f to g (left 5 * 50 = 250, width 100)
// and ranks 1 to 3 (top (8 - 3) * 50 = 250, height 150). The arrow goes one square left and two
// up, so theta = atan2(2, -1) = Pi - atan2(2, 1). Flipped, the same move goes right and down,
// giving 2 * Pi - atan2(2, 1).
INSTANTIATE_TEST_SUITE_P(Moves, MoveArrows,
    testing::Values(ArrowCase { "g1", "f3", 1, 250, 250, 100, 150, Pi - std::atan2(2.0L, 1.0L) },
        ArrowCase { "g1", "f3", 0, 50, 0, 100, 150, 2 * Pi - std::atan2(2.0L, 1.0L) },
        ArrowCase { "a1", "a8", 1, 0, 0, 50, 400, Pi / 2 },
        ArrowCase { "a8", "a1", 1, 0, 0, 50, 400, 3 * Pi / 2 },
        ArrowCase { "h1", "a1", 1, 0, 350, 400, 50, Pi },
        ArrowCase { "e1", "g1", 1, 200, 350, 150, 50, 0 },
        ArrowCase { "h8", "a1", 1, 0, 0, 400, 400, 5 * Pi / 4 },
        ArrowCase { "b1", "d2", 1, 50, 300, 150, 100, std::atan2(0.5L, 1.0L) }));

TEST(MoveArrows, TipOfARookMoveIsTheTargetCentre)
{
    // a8 is the top-left square of the one-file block a1-a8, so its centre is (25, 25).
    const auto shape = board_ui::MoveArrow(Sq("a1"), Sq("a8"), 1);
    EXPECT_EQ(shape.polygon[0].x, 25);
    EXPECT_EQ(shape.polygon[0].y, 25);
}

} // namespace
