/*
 * Builds the save-file bytes for the analyser and for network games, and decides how the server's
 * save command treats the current position. Both byte builders fill a SaveFields with the header,
 * the board orientation, the result and the captured table, then hand it with the history to the
 * files library. The two GameCore members read and change the current result and the exit state.
 */
#include "game/save_rules.h"

#include "files/game_file_writer.h"
#include "files/save_dialog.h"
#include "game/clock_text.h"
#include "game/game_core.h"

namespace game {

std::string AnalyserSaveBytes(
    const ModeRunState& state, const files::GameHeader& header, bool withComment)
{
    files::SaveFields fields;
    fields.header = header;
    // With no move made, the header becomes a start-position header and the comment choice is
    // ignored. Otherwise the comment lines are cleared unless the user keeps them.
    if (!state.game.MoveWasMade)
        files::PrepareStartPositionHeader(fields.header);
    else if (!withComment)
        files::ClearCommentLines(fields.header);
    const rules::GameHistory& history = *state.game.history;
    fields.whiteAtBottom = state.board.WhiteAtBottom;
    // The result is taken from the current position, not from the first.
    fields.resultCode = history.Current().result;
    fields.captured = state.game.capturedPieceTable;
    return files::BuildAnalysedGameFile(fields, history);
}

ServerSaveCase GameCore::BeginServerSave()
{
    ModeRunState& state = m_state;
    if (!state.net.GameStarted || !state.game.history)
        return ServerSaveCase::NotStarted;
    rules::PositionNode& current = state.game.history->Current();
    // A zero result means the game is still running. A draw code is cleared to 0 on the position
    // itself, so the position reads as unfinished afterwards.
    if (current.result == 0)
        return ServerSaveCase::RunningGame;
    if (current.result == rules::ResultCode::DrawWhiteToMove
        || current.result == rules::ResultCode::DrawBlackToMove) {
        current.result = 0;
        return ServerSaveCase::DrawnGame;
    }
    return ServerSaveCase::EndedGame;
}

std::string NetworkGameBytes(const ModeRunState& state, std::uint8_t resultCode)
{
    const rules::GameHistory& history = *state.game.history;
    files::SaveFields fields;
    fields.header = state.game.gameHeader;
    files::PrepareNetworkHeader(fields.header, state.net.serverName, state.net.clientName,
        FormatClock(state.net.serverClockSeconds), FormatClock(state.net.clientClockSeconds),
        history.Size() == 1);
    fields.whiteAtBottom = state.board.WhiteAtBottom;
    fields.resultCode = resultCode;
    fields.captured = state.game.capturedPieceTable;
    return files::BuildNetworkGameFile(fields, history);
}

std::string GameCore::DeclinedEndedGameSave()
{
    ModeRunState& state = m_state;
    // When a close is already expected, the first text is returned and the exit state is left as
    // it is. Otherwise the exit state lets the server save.
    if (state.ExitState == ClosingExpected)
        return "Várakozás a Jobb felső X-re";
    state.ExitState = ServerMaySave;
    return "VÉGE - SERVER elmentheti a játszmát";
}

} // namespace game
