#pragma once

// Conversion between FEN text and the position record.

#include "rules/position.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// How many fields a FEN text must have.
enum class FenForm {
    Complete, // 4 to 6 fields: board, side, castling, en passant, then the clocks if wanted
    BoardFirst, // 1 to 6 fields: a board alone will do; what is left out stays unset
};

// What becomes of a castling right whose king or rook is not at home.
enum class FenCastling {
    Strict, // the FEN is refused
    DropImpossible, // the right is dropped with a note, as PGN tools do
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
    long halfMoveClock = 0; // the clock field, 0 when not given
    // English, one line each: what was read otherwise than written (a full-move number 0 read
    // as 1, a castling right dropped).
    std::vector<std::string> notes;
    std::string noteHungarian; // the same in short for the window, empty when there is none
};

// The two FEN counters the position record does not hold whole: the half-move clock (plies
// since the last capture or pawn move) is not in it at all, the full-move number only as one
// byte.
struct FenCounters {
    long halfMoveClock = 0;
    long fullMove = 1;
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
// check (tested only when the side is given). A full-move number 0, which many puzzle
// collections write, is read as 1 with a note; `castling` tells whether an impossible
// castling right refuses the text or is dropped with a note.
FenResult NodeFromFen(std::string_view fen, FenForm form = FenForm::Complete,
    FenCastling castling = FenCastling::Strict);

// Writes the position as FEN with the given counters. Codes outside -6..6 are written as empty
// squares, a castling flag counts only when it is 1, an off-board en-passant square as "-".
std::string FenFromNode(const PositionNode& node, const FenCounters& counters);

// The same with half-move clock 0 and the full-move number the record holds.
std::string FenFromNode(const PositionNode& node);

// The full-move number a record's move number byte stands for.
long FullMoveOf(const PositionNode& node);

} // namespace rules
