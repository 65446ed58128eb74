#pragma once

// The export of the position demo mode shows as a start-position file of its own: whether it
// can serve as a start position, and the file it becomes.

#include "game/mode_run_state.h"

#include <string>

namespace game {

// What the legality check found for the shown position.
struct ExportCheck {
    bool selectable = false;
    rules::CapturedPieceTable captured {};
};

// The 176-byte file of the shown position: black to move is move number 1, white 0; with
// `carryFlags` it keeps its castling rights and en-passant square, without them neither; its
// result is 0 either way (the leading record keeps the position's result).
std::string ExportedPositionBytes(
    const ModeRunState& state, const ExportCheck& check, bool carryFlags);

} // namespace game
