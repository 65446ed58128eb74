#pragma once

// A bound that prunes the other genres' searches: can a side give check at all in the moves it
// has left? Each man is walked on an empty board (a blocker only stops it, a capture of it only
// removes it), a pawn may promote to any piece, and the other king may step anywhere its own
// moves reach (a castling one square further). A checking move attacks the king with the man it
// moves or with a line it opens; both need a man that reaches a square attacking the king's
// last square, where a line piece that already does counts with no move at all.

#include "solver/search_board.h"

namespace solver {

// Tells whether `colour`'s men might give check to the other king with the last of their
// `moves` moves (at least 1) while the other side makes `otherMoves` moves before it. False
// is certain: then no line of play gives that check, nor so a mate.
bool MayCheckWithin(const SearchBoard& b, int colour, int moves, int otherMoves);

} // namespace solver
