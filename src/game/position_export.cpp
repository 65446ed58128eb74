/*
 * Checks whether the shown position may be exported and builds its file.
 * CheckShownPositionForExport clears the move and result texts as a side effect and leaves
 * selectable false when there is no history. ExportedPositionBytes writes a copy with the result
 * zeroed and passes the shown result separately.
 */
#include "game/position_export.h"

#include "files/game_file_writer.h"
#include "game/game_core.h"
#include "game/game_operations.h"
#include "rules/validation.h"

namespace game {

namespace {

// Mate (4, 5) and stalemate (8, 9) end a game in the position itself.
bool EndedOnTheBoard(std::uint8_t result) { return (result & 0x0C) != 0 && (result & 0x02) == 0; }

} // namespace

ExportCheck GameCore::CheckShownPositionForExport()
{
    ModeRunState& state = m_state;
    ExportCheck check;
    if (!state.game.history)
        return check;
    const rules::PositionNode& shown = ShownNode(state);
    const rules::LegalityReport report = rules::LegalityCheck(shown);
    state.game.MoveText.clear();
    state.game.ResultText.clear();
    check.captured = report.captured;
    // Example: result 5 has bit 0x04 and no 0x02, so it blocks selection; 6 has 0x02 and does not.
    check.selectable
        = report.code == rules::LegalityCode::Acceptable && !EndedOnTheBoard(shown.result);
    return check;
}

std::string ExportedPositionBytes(
    const ModeRunState& state, const ExportCheck& check, bool carryFlags)
{
    const rules::PositionNode& shown = ShownNode(state);
    rules::PositionNode copy = shown;
    // A side-to-move value below 1 gives move number 1; any other value gives 0.
    copy.moveNumber = copy.sideToMove < 1 ? 1 : 0;
    if (!carryFlags) {
        copy.castleWhiteShort = copy.castleWhiteLong = copy.castleBlackShort = copy.castleBlackLong
            = 0;
        copy.epSquare = 0;
    }
    copy.result = 0;
    return files::BuildSelectedPositionFile(
        copy, state.board.WhiteAtBottom, shown.result, check.captured);
}

} // namespace game
