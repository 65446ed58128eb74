/*
 * Writes the shared mode-run state (its game, board, net and input parts) as a network game moves
 * from preparation through Start, turns, clocks and a save to the window's closing, for both the
 * server's and the client's roles. KeepAsPrepared stores the history's first node and the board
 * orientation as the start snapshot. SwapColours, RestorePreparedGame and CancelContinuation
 * rebuild the game from that snapshot, so they rely on a preparing call having run first. Most
 * steps that replace the history also clear the move list, and ReplayHistory fills it again where
 * a listed game is needed.
 */
#include "game/network_game.h"

#include "files/game_file_reader.h"
#include "game/captured_pieces.h"
#include "game/clock_text.h"
#include "game/game_operations.h"
#include "rules/game_history.h"

#include <utility>

namespace game {

// Callers run this after replacing the history, so First() is the node just set; the continuation
// state returns to a new game at the same time.
void NetworkGame::KeepAsPrepared()
{
    m_state.net.continuation = ContinuationState::NewGame;
    m_state.net.StartSnapshot = m_state.game.history->First();
    m_state.net.startSnapshotWhiteAtBottom = m_state.board.WhiteAtBottom;
}

void NetworkGame::DropCaptures()
{
    m_state.game.capturedPieceTable = {};
    // The emptied table gets the same TableReplaced mark that settling a game and booking a move
    // set after the table changes.
    m_state.game.PendingCapture = TableReplaced;
}

// Unlike DropCaptures, this sets no TableReplaced mark; SettleContinuation sets one.
void NetworkGame::BeginContinuationLoad() { m_state.game.capturedPieceTable = {}; }

void NetworkGame::TakeContinuationGame(
    const files::LoadedGameInfo& info, const files::GameFile& game)
{
    files::TakeNamesAndClocks(m_state.game.gameHeader, info);
    files::TakeCommentRecords(m_state.game.gameHeader, game);
    m_state.game.loadedInfo = info;
    m_state.board.WhiteAtBottom = info.whiteAtBottom != 0;
    m_state.game.history.emplace(files::HistoryOf(game));
    // The file's captured table is taken as it stands, and the list is cleared because its lines
    // belonged to the previous history.
    m_state.game.capturedPieceTable = game.captured;
    m_state.game.moveList.clear();
}

ReplayOutcome NetworkGame::CancelContinuation(const rules::StopProgram& stop)
{
    // The loaded game is discarded first; with no stored snapshot the history stays empty for the
    // replay below.
    m_state.game.history.reset();
    m_state.game.moveList.clear();
    if (m_state.net.StartSnapshot) {
        m_state.game.history.emplace(*m_state.net.StartSnapshot);
        m_state.board.WhiteAtBottom = m_state.net.startSnapshotWhiteAtBottom;
    }
    m_state.net.continuation = ContinuationState::NewGame;
    m_state.game.gameHeader = {};
    SetColours(m_state);
    m_state.game.ResultText.clear();
    m_state.game.capturedPieceTable = {};
    m_state.net.serverClockSeconds = 0;
    const ReplayOutcome outcome = ReplayHistory(stop);
    // The replay's verdict belongs to the game that was dropped, not to the one shown.
    m_state.game.ResultText.clear();
    return outcome;
}

void NetworkGame::PrepareNewGame(bool serverWhite)
{
    m_state.board.WhiteAtBottom = serverWhite;
    m_state.game.history.emplace(rules::NewGameHistory());
    m_state.game.moveList.clear();
    CloseInput(m_state);
    KeepAsPrepared();
}

void NetworkGame::SwapColours()
{
    NetworkState& net = m_state.net;
    std::swap(net.serverColour, net.clientColour);
    m_state.board.WhiteAtBottom = net.serverColour == Colour::White;
    // Without a snapshot the initial position is used. Example: server White and client Black
    // become server Black, so WhiteAtBottom turns false and the board flips.
    m_state.game.history.emplace(net.StartSnapshot ? *net.StartSnapshot : rules::InitialPosition());
    m_state.game.moveList.clear();
    KeepAsPrepared();
}

void NetworkGame::RestorePreparedGame()
{
    if (m_state.net.StartSnapshot)
        m_state.game.history.emplace(*m_state.net.StartSnapshot);
    m_state.board.WhiteAtBottom = m_state.net.startSnapshotWhiteAtBottom;
    m_state.game.moveList.clear();
    DropCaptures();
}

void NetworkGame::RelistContinuedGame(int serverSeconds, int clientSeconds)
{
    // The load listed the game already; the list is built afresh.
    m_state.game.moveList.clear();
    ReplayHistory([](const std::string&) {});
    m_state.net.serverClockSeconds = serverSeconds;
    m_state.net.clientClockSeconds = clientSeconds;
}

void NetworkGame::SettleContinuation(bool continuable)
{
    m_state.net.continuation
        = continuable ? ContinuationState::Continued : ContinuationState::NotContinuable;
    SetColours(m_state);
    m_state.game.PendingCapture = TableReplaced;
}

void NetworkGame::PrepareClientGame()
{
    m_state.net.clientColour = Colour::Black;
    m_state.net.serverColour = Colour::White;
    // The client plays black here, so the board is shown with black at the bottom.
    m_state.board.WhiteAtBottom = false;
    m_state.game.moveList.clear();
    m_state.game.history.emplace(rules::NewGameHistory());
    CloseInput(m_state);
}

void NetworkGame::TakeAssignedColour(bool clientWhite, bool reset)
{
    m_state.net.clientColour = clientWhite ? Colour::White : Colour::Black;
    // The server always gets the other colour, so the two never match.
    m_state.net.serverColour = Opposite(m_state.net.clientColour);
    m_state.board.WhiteAtBottom = clientWhite;
    m_state.game.moveList.clear();
    m_state.game.history.emplace(rules::NewGameHistory());
    m_state.game.ResultText.clear();
    m_state.net.clientClockSeconds = 0;
    if (reset)
        DropCaptures();
}

void NetworkGame::ResetForNewGame()
{
    m_state.board.WhiteAtBottom = m_state.net.clientColour == Colour::White;
    m_state.game.history.emplace(rules::NewGameHistory());
    m_state.game.moveList.clear();
    DropCaptures();
    // Zeroes the server's clock and its shown text; the client's clock keeps its value.
    m_state.net.clockText = FormatClock(0);
    m_state.net.serverClockSeconds = 0;
}

void NetworkGame::TakeTransferredGame(const files::GameFile& file)
{
    m_state.game.history.emplace(files::HistoryOf(file));
    m_state.game.moveList.clear();
    m_state.game.loadedInfo = file.info;
    files::TakeNamesAndClocks(m_state.game.gameHeader, file.info);
    files::TakeCommentRecords(m_state.game.gameHeader, file);
    m_state.game.capturedPieceTable = file.captured;
    m_state.board.WhiteAtBottom = file.info.whiteAtBottom != 1;
    ReplayHistory([](const std::string&) {});
}

void NetworkGame::SettleTransferredGame(int clientSeconds, bool ended)
{
    // For a finished game, the result text left by the replay in TakeTransferredGame is dropped.
    if (ended)
        m_state.game.ResultText.clear();
    m_state.net.clientClockSeconds = clientSeconds;
    // The colours follow the orientation that TakeTransferredGame set: white at the bottom means
    // the client plays white.
    m_state.net.clientColour = m_state.board.WhiteAtBottom ? Colour::White : Colour::Black;
    m_state.net.serverColour = Opposite(m_state.net.clientColour);
    m_state.game.PendingCapture = TableReplaced;
}

void NetworkGame::ClearMoveList() { m_state.game.moveList.clear(); }

void NetworkGame::StartGame() { m_state.net.GameStarted = true; }

void NetworkGame::OpenTurn()
{
    m_state.input.MayMove = true;
    m_state.input.ResultCommandAllowed = true;
}

void NetworkGame::CloseTurn()
{
    m_state.input.MayMove = false;
    m_state.input.ResultCommandAllowed = false;
}

void NetworkGame::OpenBoard() { m_state.input.MayMove = true; }

void NetworkGame::CloseBoard() { m_state.input.MayMove = false; }

void NetworkGame::ForgetLastMoves()
{
    m_state.input.ownLastMove.kind = LastMoveKind::None;
    m_state.input.partnerLastMove.kind = LastMoveKind::None;
}

// The conditional picks one clock by reference; any side other than Server writes the client's
// clock.
void NetworkGame::TakeClock(NetworkSide side, int seconds)
{
    (side == NetworkSide::Server ? m_state.net.serverClockSeconds : m_state.net.clientClockSeconds)
        = seconds;
}

void NetworkGame::AddThinkingTime(NetworkSide side, int seconds)
{
    (side == NetworkSide::Server ? m_state.net.serverClockSeconds : m_state.net.clientClockSeconds)
        += seconds;
}

void NetworkGame::TakeServerClockText(const std::string& clock)
{
    // Text that ParseClock rejects is replaced by a zero clock.
    m_state.net.clockText = ParseClock(clock) ? clock : FormatClock(0);
}

void NetworkGame::AgreeNames(const std::string& server, const std::string& client)
{
    m_state.net.serverName = server;
    m_state.net.clientName = client;
}

void NetworkGame::SwitchMateWatch(bool on) { m_state.net.MateWatch = on; }

void NetworkGame::TakeOwnSave(const std::string& bareName, bool running)
{
    // Only a running game's board closes; the exit state is set either way.
    if (running)
        m_state.input.MayMove = false;
    m_state.net.SavedFileName = bareName;
    m_state.ExitState = ClosingExpected;
}

void NetworkGame::TakeSaveNotice(const std::string& savedName)
{
    m_state.game.ResultText = "Játszma elmentve";
    // The save text becomes both the result and the list's last line, and the turn closes.
    m_state.game.moveList.push_back(m_state.game.ResultText);
    CloseTurn();
    m_state.net.SavedFileName = savedName;
}

void NetworkGame::ExpectClosing() { m_state.ExitState = ClosingExpected; }

} // namespace game
