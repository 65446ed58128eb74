/*
 * Carries a pasted FEN into the position editor in steps. ReadPastedFen parses it into a position
 * plus only the answers whose fields the text gave. TakePastedPosition copies just the board into
 * the current node and keeps the answers on the editor. FinishPastedSetUp applies the half-move
 * clock and drops the answers. While answers are held in the editor, CopiedFen builds its FEN from
 * the current node overlaid with them; otherwise it uses the shown node and counters counted along
 * the history.
 */
#include "game/pasted_position.h"

#include "game/game_core.h"
#include "game/game_operations.h"
#include "rules/fen.h"
#include "rules/move_counters.h"

namespace game {

PastedRead ReadPastedFen(std::string_view text)
{
    // A clipboard can hold anything; a FEN is one short line.
    if (text.size() > 200)
        return { std::nullopt, "Hibás FEN: túl hosszú szöveg", {} };
    const rules::FenResult result = rules::NodeFromFen(text, rules::FenForm::BoardFirst);
    if (!result.node)
        return { std::nullopt, result.errorHungarian.empty() ? "Hibás FEN" : result.errorHungarian,
            {} };
    PastedPosition pasted;
    pasted.position = *result.node;
    const rules::PositionNode& p = pasted.position;
    if (result.given.side)
        pasted.answers.sideToMove = p.sideToMove;
    if (result.given.castling)
        pasted.answers.castling = std::array<std::uint8_t, 4> { p.castleWhiteShort,
            p.castleWhiteLong, p.castleBlackShort, p.castleBlackLong };
    if (result.given.enPassant)
        pasted.answers.epSquare = p.epSquare;
    // The half-move clock is taken whether or not the text gave it.
    pasted.answers.halfMoveClock = result.halfMoveClock;
    if (result.given.fullMove)
        pasted.answers.fullMove = rules::FullMoveOf(p);
    return { pasted, {}, result.noteHungarian };
}

void GameCore::TakePastedPosition(const PastedPosition& pasted)
{
    ModeRunState& state = m_state;
    if (!state.game.history)
        return;
    rules::PositionNode& current = state.game.history->Current();
    // Only the board squares are copied; side to move, castling and en passant of the current node
    // stay as they were, and the answers are kept apart on the editor.
    std::copy(std::begin(pasted.position.board), std::end(pasted.position.board),
        std::begin(current.board));
    state.editor.PositionEdited = true;
    state.editor.pasted = pasted.answers;
}

void GameCore::FinishPastedSetUp()
{
    ModeRunState& state = m_state;
    if (state.game.history)
        state.game.history->SetStartHalfMoveClock(
            state.editor.pasted ? state.editor.pasted->halfMoveClock : 0);
    state.editor.pasted.reset();
}

std::string CopiedFen(const ModeRunState& state)
{
    // Expects a history; it is dereferenced without a check.
    const rules::GameHistory& history = *state.game.history;
    if (state.WorkPhase == PositionEditing && state.editor.pasted) {
        const PastedAnswers& answers = *state.editor.pasted;
        rules::PositionNode node = history.Current();
        if (answers.sideToMove)
            node.sideToMove = static_cast<std::int8_t>(*answers.sideToMove);
        if (answers.castling) {
            node.castleWhiteShort = (*answers.castling)[0];
            node.castleWhiteLong = (*answers.castling)[1];
            node.castleBlackShort = (*answers.castling)[2];
            node.castleBlackLong = (*answers.castling)[3];
        }
        if (answers.epSquare)
            node.epSquare = *answers.epSquare;
        return rules::FenFromNode(node,
            rules::FenCounters {
                answers.halfMoveClock, answers.fullMove.value_or(rules::FullMoveOf(node)) });
    }
    // In demo mode the counters are taken at the demo node's index instead of the current one.
    const std::size_t index = state.demo.On ? state.demo.DemoNode : history.CurrentIndex();
    return rules::FenFromNode(ShownNode(state), rules::CountersAt(history, index));
}

} // namespace game
