#pragma once

// The legal target squares of a piece the user has picked up.

#include "rules/move_buffer.h"
#include "rules/position.h"

#include <vector>

namespace rules {

// Generates the moves of the piece on (file, rank) into `buffer`, invalidates (piece byte 0)
// every entry that would leave the mover's king attacked, and returns the distinct targets
// of the remaining entries in buffer order. The side to move of the node is the mover. For
// the king: no castling while in check, no castling across an attacked f- or d-square, no
// step onto an attacked square. Off-board or empty squares give no targets.
std::vector<SquareCode> MarkLegalTargets(
    const PositionNode& node, int file, int rank, MoveBuffer& buffer);

} // namespace rules
