#pragma once

// Conversion between FEN text and the position record.

#include "rules/position.h"

#include <optional>
#include <string>
#include <string_view>

namespace rules {

// A parsed position, or the reason the text was refused.
struct FenResult {
    std::optional<PositionNode> node;
    std::string error; // one line; empty when node holds a position
};

// Reads a FEN (4 to 6 fields; the clocks may be left out). The record gets the board, both
// king squares, the side to move, the castling flags (a flag only when king and rook stand on
// their initial squares), the en-passant square (only when the pawn that passed it stands
// beyond it) and moveNumber = full-move number - 1 with white to move, the full-move number
// with black to move, clamped to 0..255. Links, result and move bytes are zero. Refused:
// wrong field count, a bad board, not exactly one king per side, a pawn on the first or last
// rank, a bad side, castling or en-passant field, bad numbers, the side not to move in check.
FenResult NodeFromFen(std::string_view fen);

// Writes the position as FEN (half-move clock 0). Codes outside -6..6 are written as empty
// squares, a castling flag counts only when it is 1, an off-board en-passant square as "-".
std::string FenFromNode(const PositionNode& node);

} // namespace rules
