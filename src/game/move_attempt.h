#pragma once

// A player's move as the board, the network and the solver driver hand it to the game: picking
// a piece up, then putting it down on a square, with the promotion piece when one is due.

#include "game/display_mode.h"
#include "game/mode_run_state.h"
#include "rules/position.h"
#include "rules/verdict.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace game {

// What picking a piece up led to.
struct PickUpReport {
    enum Kind { Ignored, Refused, Lifted } kind = Ignored;
    // The message line is cleared (analyser without a puzzle, on a piece of the side to move).
    bool clearMessage = false;
    rules::SquareCode square = 0;
    // Legal targets of the lifted piece, for the hints.
    std::vector<rules::SquareCode> targets;
};

// The player's answer when a pawn promotes: the new piece (its value is its rules::PieceKind),
// or no choice.
enum class PromotionChoice : std::uint8_t { Rook = 1, Bishop, Queen, Knight, Cancel };

// What putting the lifted piece down led to.
struct MoveReport {
    enum Kind {
        Ignored, // nothing lifted, or outside the playing area
        Cancelled, // put back on its square, or the promotion was cancelled
        Refused, // not a legal move of the piece
        NeedsPromotion, // ask for the promotion piece and try again with it
        Made,
    } kind
        = Ignored;
    rules::SquareCode from = 0;
    rules::SquareCode to = 0;
    // Cancelled: how the board is shown again.
    DisplayMode redisplayMode = DisplayMode::RedrawOnly;
    // Made: the sound level the verdict raises (0 none).
    int soundLevel = 0;
    // Made: the game ended with this move (mate or stalemate).
    bool ended = false;
    // Made: a puzzle attempt failed ("Próbálkozás sikertelen").
    bool puzzleFailed = false;
    // Made: the position before the move.
    rules::PositionNode before {};
};

// The moves the side to move at `start` has made up to `now`, counted from `start` whatever
// its move number (a puzzle taken from a game keeps the game's numbering).
int AttackerMovesMade(const rules::PositionNode& start, const rules::PositionNode& now);

// Makes from→to (`kind`: the kind on `to` afterwards) on the current node, judges the new
// position, writes the move and result texts and steps to it; nothing when the rules refuse.
std::optional<rules::Verdict> MakeJudgedMove(
    ModeRunState& state, rules::SquareCode from, rules::SquareCode to, int kind);

// Writes the current move into the list, with the result line when the game ended with it.
void ListCurrentMove(ModeRunState& state);

// The record that lets the list show a move again: what stood where before it.
LastMoveRecord RecordOf(
    const rules::PositionNode& before, rules::SquareCode from, rules::SquareCode to, int piece);

} // namespace game
