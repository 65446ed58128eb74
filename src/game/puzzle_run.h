#pragma once

// The puzzle solution's changes of the mode run's state, as the solution run makes them: the
// start shown again for a re-solve, a run begun afresh from the puzzle as it was set, the
// puzzle closed, and the machine's move taken onto the board.

#include "game/mode_run_state.h"

#include <cstdint>
#include <string>

namespace game {

// The shown solution is given up: the list empties, the first position is current again and
// the re-solve hint is up.
void ShowPuzzleStart(ModeRunState& state);
// A run begins: the history cut back to its first position, the list holding only `heading`,
// the solution marked running and the puzzle's findings of an earlier run gone.
void BeginSolution(ModeRunState& state, const std::string& heading);
// The search is over: the window closes next; without a key the first position is closed
// with `result`.
void EndSolutionSearch(ModeRunState& state, bool closeFirst, std::uint8_t result);
// The machine's move leads to `after` (it replaces the move shown when `replace`): true when
// it was taken.
bool TakeMachineMove(ModeRunState& state, const rules::PositionNode& after,
    const std::string& moveText, bool replace);

} // namespace game
