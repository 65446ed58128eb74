#pragma once

// What the moves that cross the network report to the roles, and which results a player
// declares. NetworkGame makes the moves (network_move.cpp holds its move operations).

#include "rules/position.h"

#include <cstdint>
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

// The local player's move that just became current, as the move message carries it.
struct OwnMove {
    rules::SquareCode from = 0;
    rules::SquareCode to = 0;
    // Signed code on `to` afterwards (the new piece of a promotion, the king of a castling).
    int piece = 0;
    std::uint8_t result = 0;
};

// Tells whether a result code is one a player declares (resignation or draw) for `side`.
bool IsDeclaredResultOf(std::uint8_t result, int side);

} // namespace game
