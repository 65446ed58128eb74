#pragma once

// Moves in the engine's long algebraic form ("e2e4", "e1g1", "e7e8q"), checked against the
// legal moves of our rules.

#include "rules/packed_move.h"
#include "rules/position.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The legal move of the side to move that a move text names, or nothing when it names none.
std::optional<rules::PackedMove> LegalMoveOf(
    const rules::PositionNode& node, std::string_view text);

// The engine's text of a move ("e7e8q" for a promotion to a queen).
std::string UciText(rules::PackedMove move);

} // namespace engine
