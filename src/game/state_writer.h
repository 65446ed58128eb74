#pragma once

// What the writers of a mode run's state share: the state they change, which anyone holding a
// writer may read, and the game's list rebuilt from its first position, which the windows,
// demo mode and the network game all need.

#include "game/mode_run_state.h"
#include "game/move_list.h"
#include "rules/notation.h"

namespace game {

class StateWriter {
public:
    explicit StateWriter(ModeRunState& state)
        : m_state(state)
    {
    }

    const ModeRunState& State() const { return m_state; }

    // Rebuilds the list from the first position, judging every position anew; the last
    // position becomes current, its move and result texts the state's.
    ReplayOutcome ReplayHistory(const rules::StopProgram& stop);

protected:
    ModeRunState& m_state;
};

} // namespace game
