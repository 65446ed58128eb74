#pragma once

// Leaf count of the legal move tree: the standard check of a move generator.

#include "rules/position.h"

#include <cstdint>

namespace rules {

// Number of positions reached after exactly `depth` legal moves (1 for depth 0 or less).
std::uint64_t Perft(const PositionNode& node, int depth);

} // namespace rules
