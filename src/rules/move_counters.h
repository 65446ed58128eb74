#pragma once

// The FEN counters of the positions of a game: plies since the last capture or pawn move, and
// the full-move number counted on from the start instead of read from its one-byte record.

#include "rules/fen.h"
#include "rules/game_history.h"

#include <cstddef>

namespace rules {

// The counters of a start position: its record's move number and the clock as far as it is
// known (0 when it is not).
FenCounters StartCounters(const PositionNode& start, long halfMoveClock = 0);

// Tells whether the move from one position to the next was a capture or a pawn move. Read
// from the boards alone, so it holds for positions from any source.
bool ResetsHalfMoveClock(const PositionNode& before, const PositionNode& after);

// The counters after the move from `before` to `after`.
FenCounters CountersAfter(
    FenCounters counters, const PositionNode& before, const PositionNode& after);

// The counters of the node at `index` of a game (kept below Size()), counted from its start
// position and the history's start clock.
FenCounters CountersAt(const GameHistory& history, std::size_t index);

} // namespace rules
