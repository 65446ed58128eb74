#pragma once

// Conversion between FEN text and the position record.

#include "rules/position.h"

#include <optional>
#include <string>
#include <string_view>

namespace rules {

// How many fields a FEN text must have.
enum class FenForm {
    Complete, // 4 to 6 fields: board, side, castling, en passant, then the clocks if wanted
    BoardFirst, // 1 to 6 fields: a board alone will do; what is left out stays unset
};

// Which fields after the board a FEN text gave.
struct FenFieldsGiven {
    bool side = false;
    bool castling = false;
    bool enPassant = false;
    bool fullMove = false;
};

// A parsed position, or the reason the text was refused.
struct FenResult {
    std::optional<PositionNode> node;
    std::string error; // English, one line; empty when node holds a position
    std::string errorHungarian; // the same in short, for a label of the window
    FenFieldsGiven given;
};

// Reads a FEN strictly: nothing in it is dropped or changed on the way into the record. The
// record gets the board, both king squares, the side to move (white when not given), the
// castling flags, the en-passant square and moveNumber = full-move number - 1 with white to
// move, the full-move number with black to move. Links, result and move bytes are zero.
// Refused, with a message naming the fault: a wrong field count, a bad board, not exactly one
// king per side, a pawn on the first or last rank, a bad side, a castling right whose king or
// rook is not at home, an en-passant square without the pawn that passed it (or with its
// squares occupied), clocks that are no numbers, a full-move number whose move number does
// not fit its byte (above 256 with white, 255 with black to move), the side not to move in
// check (tested only when the side is given).
FenResult NodeFromFen(std::string_view fen, FenForm form = FenForm::Complete);

// Writes the position as FEN (half-move clock 0). Codes outside -6..6 are written as empty
// squares, a castling flag counts only when it is 1, an off-board en-passant square as "-".
std::string FenFromNode(const PositionNode& node);

} // namespace rules
