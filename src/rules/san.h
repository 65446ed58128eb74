#pragma once

// Standard algebraic notation with English piece letters, the move language of PGN files
// (Nf3, exd5, O-O, e8=Q+, Qh4#), written and read against the legal moves of a position.

#include "rules/packed_move.h"
#include "rules/position.h"

#include <string>
#include <string_view>

namespace rules {

// The SAN of a legal move of the side to move: piece letter (none for a pawn), the from-file,
// from-rank or both when another piece of the same kind could go to the same square, "x" for
// a capture (a pawn capture names its file), the target, "=" and the new piece for a
// promotion, "+" for check or "#" for mate; castling is "O-O" or "O-O-O".
std::string SanOfMove(const PositionNode& node, PackedMove move);

// What a SAN text names among the legal moves of a position.
struct SanMatch {
    bool wellFormed = false; // the text has the shape of a move at all
    int count = 0; // legal moves it fits: 0 none, 1 the move, more: ambiguous
    PackedMove move {}; // the move when count is 1
};

// Finds the legal move a SAN text names. Takes every form players write: disambiguation by
// file, rank or both, "x" or ":" for a capture (not required to be right), "-" between the
// squares of long notation, promotions as "=Q", "Q", "/Q" or "(Q)" (lower-case letters too),
// "O-O", "0-0" and "o-o", and trailing "+", "#", "!", "?" and "e.p." marks. A pawn move
// without a from-file is a step straight ahead.
SanMatch MatchSan(const PositionNode& node, std::string_view san);

} // namespace rules
