/*
 * Rebuilds the move list from the history through ReplayMoveList, then copies the replay's move
 * and result texts into the state.
 */
#include "game/state_writer.h"

namespace game {

ReplayOutcome StateWriter::ReplayHistory(const rules::StopProgram& stop)
{
    if (!m_state.game.history)
        return {};
    const ReplayOutcome outcome
        = ReplayMoveList(*m_state.game.history, m_state.game.moveList, stop);
    m_state.game.MoveText = outcome.moveText;
    m_state.game.ResultText = outcome.resultText;
    return outcome;
}

} // namespace game
