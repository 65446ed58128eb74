/*
 * Computes the FEN half-move clock and full-move number by replaying a game. CountersAt starts
 * from the first node and applies CountersAfter to each consecutive pair of nodes up to the index.
 * Only the node order and the boards are read, not the stored moves.
 */
#include "rules/move_counters.h"

#include <limits>

namespace rules {

FenCounters StartCounters(const PositionNode& start, long halfMoveClock)
{
    return FenCounters { halfMoveClock, FullMoveOf(start) };
}

bool ResetsHalfMoveClock(const PositionNode& before, const PositionNode& after)
{
    int piecesBefore = 0;
    int piecesAfter = 0;
    for (int index = 0; index < 64; ++index) {
        piecesBefore += before.board[index] != 0;
        piecesAfter += after.board[index] != 0;
        // A pawn that left, arrived or promoted: no other move changes where pawns stand.
        if ((KindOf(before.board[index]) == Pawn) != (KindOf(after.board[index]) == Pawn))
            return true;
    }
    // Fewer occupied squares means a capture, which also resets the clock.
    return piecesAfter < piecesBefore;
}

FenCounters CountersAfter(
    FenCounters counters, const PositionNode& before, const PositionNode& after)
{
    // Both counters stop at the largest long value instead of overflowing.
    constexpr long Most = std::numeric_limits<long>::max();
    if (ResetsHalfMoveClock(before, after))
        counters.halfMoveClock = 0;
    else if (counters.halfMoveClock < Most)
        ++counters.halfMoveClock;
    // The full-move number rises after Black's move: starting at 1, it stays 1 after White's move
    // and becomes 2 after Black's.
    if (before.sideToMove != White && counters.fullMove < Most)
        ++counters.fullMove;
    return counters;
}

FenCounters CountersAt(const GameHistory& history, std::size_t index)
{
    FenCounters counters = StartCounters(history.First(), history.StartHalfMoveClock());
    // An index past the end stops at the last node.
    for (std::size_t i = 1; i <= index && i < history.Size(); ++i)
        counters = CountersAfter(counters, history.At(i - 1), history.At(i));
    return counters;
}

} // namespace rules
