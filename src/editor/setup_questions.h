#pragma once

// The questions that finish a set-up position: castling rights where king and rook stand at
// home, and en-passant captures a double step could have allowed.

#include "game/mode_run_state.h"
#include "rules/position.h"

#include <optional>
#include <string>
#include <vector>

namespace editor {

// A yes/no question and the byte a yes sets.
struct SetUpQuestion {
    std::string text;
    // Castling: the flag's offset in the record (72-75); en passant: 76.
    int byteOffset;
    // The value a yes writes.
    std::uint8_t value;
};

// "Ba1 - Ke1 sáncolhat-e?" and its companions, in asking order.
std::vector<SetUpQuestion> CastlingQuestions(const rules::PositionNode& position);

// "e5xd6  en passant üthet-e?" and its companions for the side to move, in asking order.
std::vector<SetUpQuestion> EnPassantQuestions(const rules::PositionNode& position);

// The answer a pasted FEN gives to a question; nothing when it left the question open.
std::optional<bool> PastedAnswer(const SetUpQuestion& question, const game::PastedAnswers& answers);

// Writes an answered question into the position.
void ApplyAnswer(rules::PositionNode& position, const SetUpQuestion& question);

} // namespace editor
