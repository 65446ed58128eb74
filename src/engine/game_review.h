#pragma once

// A whole game judged by an engine's scores: the score of a finished position from the board,
// and each move's grade from the scores before and after it.

#include "engine/evaluation.h"
#include "rules/position.h"

#include <optional>
#include <vector>

namespace engine {

// The White-view score a position has without asking an engine: 0.00 for stalemate, and for a
// mated side to move a mate in one for the other side (the nearest an engine's score gets).
// Nothing for a position that goes on.
std::optional<Score> BoardScore(const rules::PositionNode& node);

// The grade of move i (from position i to i + 1) for every move whose two scores are known
// (Good where one is missing). `scores` holds one White-view score per position.
std::vector<MoveGrade> GradeGame(const std::vector<rules::PositionNode>& positions,
    const std::vector<std::optional<Score>>& scores);

} // namespace engine
