#pragma once

// The gate through which a player's move enters the game: rule check, new node, notation.

#include "rules/game_history.h"
#include "rules/position.h"

#include <string>

namespace rules {

// Result of MakeMove.
enum class MoveResult : int {
    Made = 0,
    KingRefused = 1, // the king is not on `from`, or has no such move
    CastlingInCheck = 2,
    CastlingTargetAttacked = 3,
    CastlingPassageAttacked = 4,
    PieceRefused = 5, // no such move, or `from` holds no piece of the side to move
    PawnRefused = 6,
    LeavesKingInCheck = 7,
    GameOver = 8, // the node's result is not 0
};

// What MakeMove did.
struct MoveOutcome {
    MoveResult result = MoveResult::GameOver;
    PositionNode node {}; // the new position when made (links zero in the pure form)
    std::string text; // the move's notation, unpadded, when made
    PositionNode* linked = nullptr; // the new node inside the history (history form only)
};

// Checks the move from `from` to `to` with `kind` (1-6, the kind standing on `to` afterwards:
// the chosen kind for a promotion) against the generated moves of `current` and builds the
// new position: side to move switched, rights, en-passant square, king square and move
// number updated, links zero. Off-board squares and unknown kinds are simply refused.
MoveOutcome MakeMove(const PositionNode& current, SquareCode from, SquareCode to, int kind);

// The same from the history's current node; a made move records itself in the current node
// (nextFrom, nextTo, nextPiece) and is linked after it, replacing any continuation. The
// current node does not change: the caller judges the new node and then steps to it.
MoveOutcome MakeMove(GameHistory& history, SquareCode from, SquareCode to, int kind);

} // namespace rules
