#pragma once

// Moves and results that cross the network: a partner's move enters the game only when the
// rules allow it, and both sides' moves leave the records the list's last-move display and
// the captured-piece tables need.

#include "game/mode_run_state.h"
#include "rules/position.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// What a partner's move did.
struct PartnerMoveReport {
    rules::PositionNode before {};
    // The padded notation with its check sign, and " MATT", " PATT" or empty.
    std::string moveText;
    std::string resultText;
    std::uint8_t result = 0;
    // The verdict's sound level (0 none, 3 check, 4 game end).
    int soundLevel = 0;
};

// Makes the partner's move from `from` to `to` with `piece` standing on `to` afterwards (for
// a promotion the new piece; its sign is ignored) when it is a legal move of the current
// position; otherwise nothing changes. A made move becomes current with the rules' verdict,
// joins the list, leaves the partner's last-move record and counts its capture.
std::optional<PartnerMoveReport> ApplyPartnerMove(
    ModeRunState& state, rules::SquareCode from, rules::SquareCode to, int piece);

// The local player's move that just became current, as the move message carries it.
struct OwnMove {
    rules::SquareCode from = 0;
    rules::SquareCode to = 0;
    // Signed code on `to` afterwards (the new piece of a promotion, the king of a castling).
    int piece = 0;
    std::uint8_t result = 0;
};

// Takes the own move that led to the current position: fills the own last-move record and
// counts its capture. Nothing when the current position has no predecessor.
std::optional<OwnMove> TakeOwnNetworkMove(ModeRunState& state);

// Tells whether a result code is one a player declares (resignation or draw) for `side`.
bool IsDeclaredResultOf(std::uint8_t result, int side);

// Ends the game at the current position with the partner's declared result: what followed is
// gone, the code and its text are stored and the text ends the list.
void TakePartnerResult(ModeRunState& state, std::uint8_t result);

} // namespace game
