#include "game/network_game.h"

#include "files/game_file_reader.h"
#include "game/captured_pieces.h"
#include "game/clock_text.h"
#include "game/game_operations.h"
#include "rules/game_history.h"

#include <utility>

namespace game {

namespace {

// The game Start begins is the one now shown.
void KeepAsPrepared(ModeRunState& state)
{
    state.net.continuation = ContinuationState::NewGame;
    state.net.StartSnapshot = state.game.history->First();
    state.net.startSnapshotWhiteAtBottom = state.board.WhiteAtBottom;
}

void DropCaptures(ModeRunState& state)
{
    state.game.capturedPieceTable = {};
    state.game.PendingCapture = TableReplaced;
}

} // namespace

void PrepareNewGame(ModeRunState& state, bool serverWhite)
{
    state.board.WhiteAtBottom = serverWhite;
    state.game.history.emplace(rules::NewGameHistory());
    state.game.moveList.clear();
    CloseInput(state);
    KeepAsPrepared(state);
}

void SwapColours(ModeRunState& state)
{
    NetworkState& net = state.net;
    std::swap(net.serverColour, net.clientColour);
    state.board.WhiteAtBottom = net.serverColour == Colour::White;
    state.game.history.emplace(net.StartSnapshot ? *net.StartSnapshot : rules::InitialPosition());
    state.game.moveList.clear();
    KeepAsPrepared(state);
}

void RestorePreparedGame(ModeRunState& state)
{
    if (state.net.StartSnapshot)
        state.game.history.emplace(*state.net.StartSnapshot);
    state.board.WhiteAtBottom = state.net.startSnapshotWhiteAtBottom;
    state.game.moveList.clear();
    DropCaptures(state);
}

void RelistContinuedGame(ModeRunState& state, int serverSeconds, int clientSeconds)
{
    // The load listed the game already; the list is built afresh.
    state.game.moveList.clear();
    ReplayHistory(state, [](const std::string&) {});
    state.net.serverClockSeconds = serverSeconds;
    state.net.clientClockSeconds = clientSeconds;
}

void PrepareClientGame(ModeRunState& state)
{
    state.net.clientColour = Colour::Black;
    state.net.serverColour = Colour::White;
    state.board.WhiteAtBottom = false;
    state.game.moveList.clear();
    state.game.history.emplace(rules::NewGameHistory());
    CloseInput(state);
}

void TakeAssignedColour(ModeRunState& state, bool clientWhite, bool reset)
{
    state.net.clientColour = clientWhite ? Colour::White : Colour::Black;
    state.net.serverColour = Opposite(state.net.clientColour);
    state.board.WhiteAtBottom = clientWhite;
    state.game.moveList.clear();
    state.game.history.emplace(rules::NewGameHistory());
    state.game.ResultText.clear();
    state.net.clientClockSeconds = 0;
    if (reset)
        DropCaptures(state);
}

void ResetForNewGame(ModeRunState& state)
{
    state.board.WhiteAtBottom = state.net.clientColour == Colour::White;
    state.game.history.emplace(rules::NewGameHistory());
    state.game.moveList.clear();
    DropCaptures(state);
    state.net.clockText = FormatClock(0);
    state.net.serverClockSeconds = 0;
}

void TakeTransferredGame(ModeRunState& state, const files::GameFile& file)
{
    state.game.history.emplace(files::HistoryOf(file));
    state.game.moveList.clear();
    state.game.loadedInfo = file.info;
    files::TakeNamesAndClocks(state.game.gameHeader, file.info);
    files::TakeCommentRecords(state.game.gameHeader, file);
    state.game.capturedPieceTable = file.captured;
    state.board.WhiteAtBottom = file.info.whiteAtBottom != 1;
    ReplayHistory(state, [](const std::string&) {});
}

void TakeTransferredClocks(ModeRunState& state, int clientSeconds)
{
    state.net.clientClockSeconds = clientSeconds;
    state.net.clientColour = state.board.WhiteAtBottom ? Colour::White : Colour::Black;
    state.net.serverColour = Opposite(state.net.clientColour);
    state.game.PendingCapture = TableReplaced;
}

void TakeOwnClock(ModeRunState& state, int clientSeconds)
{
    state.net.clientClockSeconds = clientSeconds;
}

void ClearMoveList(ModeRunState& state) { state.game.moveList.clear(); }

void DropResultText(ModeRunState& state) { state.game.ResultText.clear(); }

void StartGame(ModeRunState& state) { state.net.GameStarted = true; }

void OpenTurn(ModeRunState& state)
{
    OpenInput(state);
    state.input.ResultCommandAllowed = true;
}

void CloseTurn(ModeRunState& state)
{
    CloseInput(state);
    state.input.ResultCommandAllowed = false;
}

void ForgetLastMoves(ModeRunState& state)
{
    state.input.ownLastMove.kind = LastMoveKind::None;
    state.input.partnerLastMove.kind = LastMoveKind::None;
}

void TakeServerClockText(ModeRunState& state, const std::string& clock)
{
    state.net.clockText = ParseClock(clock) ? clock : FormatClock(0);
}

void AgreeNames(ModeRunState& state, const std::string& server, const std::string& client)
{
    state.net.serverName = server;
    state.net.clientName = client;
}

void SwitchMateWatch(ModeRunState& state, bool on) { state.net.MateWatch = on; }

void TakeSaveNotice(ModeRunState& state, const std::string& savedName)
{
    state.game.ResultText = "Játszma elmentve";
    state.game.moveList.push_back(state.game.ResultText);
    CloseTurn(state);
    state.net.SavedFileName = savedName;
}

} // namespace game
