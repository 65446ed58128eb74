#include "game/pasted_position.h"

#include "rules/fen.h"

namespace game {

PastedRead ReadPastedFen(std::string_view text)
{
    // A clipboard can hold anything; a FEN is one short line.
    if (text.size() > 200)
        return { std::nullopt, "Hibás FEN: túl hosszú szöveg" };
    const rules::FenResult result = rules::NodeFromFen(text, rules::FenForm::BoardFirst);
    if (!result.node)
        return { std::nullopt,
            result.errorHungarian.empty() ? "Hibás FEN" : result.errorHungarian };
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
    return { pasted, {} };
}

void TakePastedPosition(ModeRunState& state, const PastedPosition& pasted)
{
    if (!state.game.history)
        return;
    rules::PositionNode& current = state.game.history->Current();
    std::copy(std::begin(pasted.position.board), std::end(pasted.position.board),
        std::begin(current.board));
    state.editor.PositionEdited = 1;
    state.editor.pasted = pasted.answers;
}

} // namespace game
