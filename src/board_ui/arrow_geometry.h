#pragma once

// The shape of the teal arrow that shows a move: the block of squares it is drawn in and the
// seven corners of the arrow inside that block.

#include "rules/position.h"

#include <array>

namespace board_ui {

struct ArrowPoint {
    int x;
    int y;
};

struct ArrowShape {
    // Block of whole squares, relative to the playing area's top-left corner.
    int left, top, width, height;
    // Tip, barb, neck, tail, tail, neck, barb (T, H2, N1, B1, B2, N2, H1) in block pixels.
    std::array<ArrowPoint, 7> polygon;
    // Direction in radians, counter-clockwise from the +x axis.
    long double theta;
};

// The arrow of a move between two squares, seen with white or black at the bottom.
ArrowShape MoveArrow(rules::SquareCode from, rules::SquareCode to, int whiteAtBottom);

} // namespace board_ui
