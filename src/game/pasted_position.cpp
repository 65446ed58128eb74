#include "game/pasted_position.h"

#include "rules/fen.h"

#include <sstream>
#include <string>
#include <vector>

namespace game {

namespace {

    std::vector<std::string> Fields(std::string_view text)
    {
        std::istringstream in { std::string(text) };
        std::vector<std::string> fields;
        for (std::string field; in >> field;)
            fields.push_back(field);
        return fields;
    }

} // namespace

std::optional<PastedPosition> ReadPastedFen(std::string_view text)
{
    // A clipboard can hold anything; a FEN is one short line.
    if (text.size() > 200)
        return std::nullopt;
    const std::vector<std::string> given = Fields(text);
    if (given.empty() || given.size() > 6)
        return std::nullopt;
    std::vector<std::string> fields = given;
    const std::vector<std::string> defaults { "", "w", "-", "-", "0", "1" };
    for (std::size_t i = fields.size(); i < defaults.size(); ++i)
        fields.push_back(defaults[i]);
    auto parse = [&fields] {
        std::string fen = fields.front();
        for (std::size_t i = 1; i < fields.size(); ++i) {
            fen.push_back(' ');
            fen.append(fields[i]);
        }
        return rules::NodeFromFen(fen);
    };
    rules::FenResult result = parse();
    // A board alone may stand for black to move, with white's king the one in check.
    if (!result.node && given.size() == 1) {
        fields[1].assign(1, 'b');
        result = parse();
    }
    if (!result.node)
        return std::nullopt;
    PastedPosition pasted;
    pasted.position = *result.node;
    const rules::PositionNode& p = pasted.position;
    if (given.size() >= 2)
        pasted.answers.sideToMove = p.sideToMove;
    if (given.size() >= 3)
        pasted.answers.castling = std::array<std::uint8_t, 4> { p.castleWhiteShort,
            p.castleWhiteLong, p.castleBlackShort, p.castleBlackLong };
    if (given.size() >= 4)
        pasted.answers.epSquare = p.epSquare;
    return pasted;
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
