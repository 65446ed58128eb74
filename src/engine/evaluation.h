#pragma once

// Evaluations from White's side: their texts, winning chances, and the grade of a move by the
// winning chances it gives away.

#include "engine/uci_line.h"

#include <string>
#include <string_view>

namespace engine {

// The engine's score (side to move's view) turned to White's view; the bounds turn with it.
Score WhiteView(const Score& score, int sideToMove);

// The panel's text of a White-view score: "+1.25", "0.00", "-0.40" (with `minus` as the minus
// sign), "M3" when White mates, `minus` + "M3" when Black does.
std::string EvaluationText(const Score& white, std::string_view minus = "-");

// The text of a PGN "[%eval ...]" comment for a White-view score: "0.25", "-1.30", "#3", "#-3".
std::string PgnEvalText(const Score& white);

// White's winning chances in percent (0-100), the logistic curve analysis sites use:
// 50 + 50 * (2 / (1 + exp(-0.00368208 * cp)) - 1), with centipawns capped at +-1000 and a
// mate counted as a large advantage that shrinks with its distance.
double WinPercent(const Score& white);

// How a move is judged by the winning chances its mover gives away.
enum class MoveGrade { Good, Inaccuracy, Mistake, Blunder };

// Grades a move from the White-view scores before and after it; `mover` is the side that
// made it. Losses of 5, 10 and 15 points of winning percentage (0.1, 0.2, 0.3 on the -1..1
// scale the analysis sites count in) make an inaccuracy, a mistake and a blunder.
MoveGrade GradeMove(const Score& before, const Score& after, int mover);

// The annotation glyph of a grade: "?!", "?", "??", or empty.
std::string_view GradeGlyph(MoveGrade grade);

} // namespace engine
