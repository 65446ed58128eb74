#pragma once

// The puzzle solution's writer of the mode run's state, as the solution run uses it: the start
// shown again for a re-solve, a run begun afresh from the puzzle as it was set, the solver's
// steps on the puzzle and the solution's list, the puzzle closed, and the machine's move taken
// onto the board.

#include "game/mode_run_state.h"

#include <cstdint>
#include <string>
#include <utility>

namespace game {

class PuzzleRun {
public:
    explicit PuzzleRun(ModeRunState& state)
        : m_state(state)
    {
    }

    const ModeRunState& State() const { return m_state; }

    // The shown solution is given up: the list empties, the first position is current again
    // and the re-solve hint is up.
    void ShowStart();
    // A run begins: the history cut back to its first position, the list holding only
    // `heading`, the solution marked running and the puzzle's findings of an earlier run gone.
    void Begin(const std::string& heading);
    // One step of the solver: `step` is handed the puzzle and the solution's move list where
    // they stand, works on them in place (a search in progress shows its level as it goes)
    // and leaves its findings there; what it returns is returned.
    template <class Step> decltype(auto) SolverStep(Step&& step)
    {
        return std::forward<Step>(step)(m_state.puzzle, m_state.game.moveList);
    }
    // The search is over: the window closes next; without a key the first position is closed
    // with `result`.
    void EndSearch(bool closeFirst, std::uint8_t result);
    // The machine's move leads to `after` (it replaces the move shown when `replace`): true
    // when it was taken.
    bool TakeMachineMove(
        const rules::PositionNode& after, const std::string& moveText, bool replace);
    // The board waits for the solver, and takes the user's move again once it has answered.
    void CloseBoard();
    void OpenBoard();

private:
    ModeRunState& m_state;
};

} // namespace game
