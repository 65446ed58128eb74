#pragma once

// A FEN pasted into the position editor: its board replaces the editor's, and what its other
// fields say answers the questions that finish the set-up.

#include "game/mode_run_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

// A pasted FEN: the position with the board, and the answers its fields gave.
struct PastedPosition {
    rules::PositionNode position {};
    PastedAnswers answers;
};

// A pasted FEN read, or why it was refused (a short Hungarian text for the message line).
struct PastedRead {
    std::optional<PastedPosition> pasted;
    std::string refusal;
    std::string note; // what was read otherwise than written, for the message line
};

// Reads a FEN of one to six fields (a board alone is enough) strictly: nothing in it is
// dropped or changed on the way.
PastedRead ReadPastedFen(std::string_view text);

// The FEN Ctrl+C copies: the shown position with its half-move clock and full-move number
// counted along the game; in the position editor, the board with what a pasted FEN answered
// so far (side, castling, en passant, counters), as the editor holds it until "Tovább".
std::string CopiedFen(const ModeRunState& state);

} // namespace game
