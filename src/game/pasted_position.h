#pragma once

// A FEN pasted into the position editor: its board replaces the editor's, and what its other
// fields say answers the questions that finish the set-up.

#include "game/mode_run_state.h"

#include <optional>
#include <string_view>

namespace game {

// A pasted FEN: the position with the board, and the answers its fields gave.
struct PastedPosition {
    rules::PositionNode position {};
    PastedAnswers answers;
};

// Reads a FEN of one to six fields (a board alone is enough); nothing when the text is not a
// FEN of a position the editor could finish.
std::optional<PastedPosition> ReadPastedFen(std::string_view text);

// Puts the pasted board into the editor's position and keeps the answers for "Tovább".
void TakePastedPosition(ModeRunState& state, const PastedPosition& pasted);

} // namespace game
