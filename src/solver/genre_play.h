#pragma once

// The other genres as the window plays and shows them: the defender's answer in a self- or
// reflex-mate, and a help-mate's line in the program's notation.

#include "rules/packed_move.h"
#include "rules/position.h"
#include "solver/genre_solver.h"

#include <optional>
#include <string>
#include <vector>

namespace solver {

// The defender's move from `node` (the defender to move, `movesLeft` moves of its own left in
// the stipulation): a move after which the attacker cannot force the mate in time when there
// is one; else one that does not mate at once; else the mate it cannot avoid. A reflex-mate's
// defender that can mate must. Nothing when it has no move, the position is not the solver's
// or the search was stopped.
std::optional<rules::PackedMove> GenreDefence(
    GenreSolver& solver, const rules::PositionNode& node, int movesLeft);

// A help-mate's whole line from `start`, its move pairs counted from the side that begins:
// "1.Hd5-c3 Fc1-b2 2.Ve5-c5 Be6-e4 #"; a set play's line, whose first move is the second
// side's, starts "1...".
std::string HelpLineText(const rules::PositionNode& start,
    const std::vector<rules::PackedMove>& line, bool setPlay = false);

} // namespace solver
