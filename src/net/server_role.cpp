/*
 * The server's network role: it turns the window's socket events, button clicks and timers into
 * action lists gathered by the base Role, and changes the shared game only through the network
 * game's writer. One partner connection is admitted, watched by the login timer, and agreed on a
 * nickname together with the local login; the game is then set up, its colours may be flipped, and
 * Start begins it. A continued game is read from a file, held as waiting, sent record by record as
 * the client acknowledges, and settled when the transfer ends. Most events return through
 * TakeSettled, so a transfer that ended during an event settles its continuation after that
 * event's own actions.
 */
#include "net/server_role.h"

#include "files/file_error.h"
#include "files/save_dialog.h"
#include "game/captured_pieces.h"
#include "game/clock_text.h"
#include "game/game_operations.h"
#include "game/network_game.h"
#include "net/wire_codec.h"
#include "platform/codepage1250.h"
#include "rules/game_history.h"

#include <algorithm>
#include <cstring>

namespace net {

namespace {

// The live connections for a log line: never fewer than none.
std::string Active(int live) { return std::to_string(std::max(0, live)); }

} // namespace

// The server flag makes the own panel the left one and the partner's the right one in every panel
// the base draws.
ServerRole::ServerRole(game::NetworkGame& game, NowMs now)
    : Role(game, true, std::move(now))
{
}

// A partner closed by the watchdog or Alt+K stays in m_partner until his disconnect arrives, but
// nothing is sent to him meanwhile.
bool ServerRole::PartnerPresent() const { return m_partner && !m_partner->dropping; }

// The refusals are checked in order: a second connection, then the disqualified address, then an
// agreed login.
Actions ServerRole::ClientConnect(int connection, const std::string& address, int count)
{
    // One partner only; a connection beside him is closed without a word.
    if (count != 1 || m_partner) {
        // A count other than 1 means another connection is live beside this one.
        Out(CloseConnection { connection });
    } else if (!m_disqualifiedAddress.empty() && address == m_disqualifiedAddress) {
        Log(address + ": Diszkvalifikálva lett");
        Out(CloseConnection { connection });
    } else if (m_loginDone) {
        Log(address + ": Reconnect csak SERVER ÚJRAINDÍTÁSA után lehetséges");
        // Kept for ReconnectRefused and read by PartnerGone, which then skips its handling of a
        // started game.
        m_reconnectRefused = true;
        Out(CloseConnection { connection });
    } else {
        Log(address + ": Connected");
        // The connect stamp feeds OnLogin's connection-time log; the watchdog closes him if no
        // login comes within LoginWatchdogMs.
        m_partner = Partner { connection, address, m_now(), {}, false, false };
        Out(StartTimer { Timer::Login, LoginWatchdogMs });
    }
    return Take();
}

Actions ServerRole::ClientRead(int connection, std::string_view bytes)
{
    // Only the partner is listened to; a connection being closed has nothing to say.
    if (PartnerPresent() && m_partner->connection == connection)
        Receive(bytes);
    // Settled because the bytes may carry the client's TransferComplete, which ends the transfer.
    return TakeSettled();
}

Actions ServerRole::TimerFired(Timer timer)
{
    // The transfer timer only fails a transfer still running; one that already ended leaves its
    // stage alone.
    if (timer == Timer::Transfer) {
        if (m_transfer)
            EndTransfer(TransferStage::Failed);
        return TakeSettled();
    }
    if (timer != Timer::Login) {
        // A message kept back may be the transfer's last acknowledgement.
        Actions out = Role::TimerFired(timer);
        for (Action& action : TakeSettled())
            out.push_back(std::move(action));
        return out;
    }
    Out(StopTimer { Timer::Login });
    if (PartnerPresent() && !m_partner->loggedIn) {
        Log(m_partner->address + " TIMEOUT - Kényszerbontás");
        // Clearing the address keeps Disqualify from matching this connection again; dropping
        // hides him from PartnerPresent until the disconnect.
        m_partner->address.clear();
        m_partner->dropping = true;
        Out(CloseConnection { m_partner->connection });
    }
    return Take();
}

void ServerRole::Handle(const Message& message, std::string_view wire)
{
    if (!m_partner)
        return;
    // A login is taken before the partner is logged in; every other message is ignored until then.
    if (const auto* login = std::get_if<Login>(&message))
        return OnLogin(*login, wire);
    if (!m_partner->loggedIn)
        return Ignored(wire);
    if (std::holds_alternative<TransferAck>(message))
        return OnAck(wire);
    if (std::holds_alternative<TransferComplete>(message))
        return OnAckEnd(wire);
    if (const auto* chat = std::get_if<Chat>(&message))
        return HandleChat(*chat);
    if (const auto* move = std::get_if<Move>(&message))
        return HandleMove(*move, wire);
    if (const auto* confirmed = std::get_if<GameEndConfirmed>(&message))
        return OnConfirmed(*confirmed, wire);
    if (const auto* result = std::get_if<ResultDeclared>(&message))
        return HandleResult(*result, wire);
    Ignored(wire);
}

void ServerRole::OnLogin(const Login& login, std::string_view wire)
{
    // The watchdog stops and the time is logged even for a repeated login, which is then ignored.
    Out(StopTimer { Timer::Login });
    Log("Kapcsolási idő (ms): " + std::to_string(m_now() - m_partner->connectTime));
    if (m_loginDone || m_partner->loggedIn)
        return Ignored(wire);
    m_partner->loggedIn = true;
    // Nickname normalises the text, e.g. an empty one becomes "NickName"; agreement still waits
    // for the local login.
    m_partner->nickname = Nickname(login.nickname);
    AgreeNicknames();
}

std::optional<int> ServerRole::PartnerConnection() const
{
    if (!m_partner)
        return std::nullopt;
    return m_partner->connection;
}

Actions ServerRole::LoginClick(const std::string& nicknameBox, const std::string& localAddress)
{
    // A second click changes nothing.
    if (m_ownLoggedIn)
        return Take();
    m_ownAddress = localAddress;
    m_ownName = Nickname(nicknameBox);
    // The box is rewritten only when Nickname replaced its text.
    if (nicknameBox.empty() || nicknameBox.front() == ' ')
        Out(SetNicknameText { m_ownName });
    Log(localAddress + ": Bejelentkezve - " + m_ownName);
    Out(StoreSetting { "ServerNév", m_ownName });
    // Set before AgreeNicknames, which requires it; whichever login comes second completes the
    // agreement.
    m_ownLoggedIn = true;
    AgreeNicknames();
    Out(SetVisible { Control::NicknameEntry, false });
    Out(SetVisible { Control::NicknameCaption, false });
    Out(SetVisible { Control::OwnLogin, false });
    Out(ShowChatInput {});
    return Take();
}

void ServerRole::AgreeNicknames()
{
    // Both logins, a partner who is present and no earlier agreement are all needed.
    if (!m_ownLoggedIn || !PartnerPresent() || !m_partner->loggedIn || m_loginDone)
        return;
    m_loginDone = true;
    std::string client = m_partner->nickname;
    if (m_ownName != client) {
        Send(NamesAgreed { m_ownName });
    } else {
        // Equal names get "0_" for the server and "1_" for the client, cut to 20 characters: two
        // "Anna" become "0_Anna" and "1_Anna".
        m_ownName = platform::LeftChars("0_" + m_ownName, 20);
        client = platform::LeftChars("1_" + client, 20);
        Out(SetNicknameText { m_ownName });
        Send(NamesClashed { m_ownName });
        Log("NickName egyezőség miatt prefix");
    }
    // The clashing case passes the prefixed client name here, the other case the name as logged
    // in.
    m_game.AgreeNames(m_ownName, client);
    Log("NickName: " + m_ownAddress + " - " + m_ownName);
    Log("NickName: " + m_partner->address + " - " + client);
    GameSetUp();
}

void ServerRole::GameSetUp()
{
    Out(SetEnabled { Control::MateWatch, true });
    Log("Színcsere: FORDITÁS");
    Log("Folytatás: VISSZATÖLTÉS");
    Log("Indítás:   START - Játszma indítása");
    Out(SetEnabled { Control::ColourFlip, true });
    Out(SetEnabled { Control::ContinuationLoad, true });
    Out(SetEnabled { Control::GameStart, true });
    // Nothing may be moved before Start.
    m_game.PrepareNewGame(m_state.net.serverColour == Colour::White);
    Out(RedrawBoard {});
    Out(RenderMoveList {});
    Out(PreparePlayerPanels {});
    DrawOwnPanel(false);
    DrawPartnerPanel(false);
}

Actions ServerRole::ColourFlip()
{
    const game::NetworkState& net = m_state.net;
    // A transfer under way decides the game; the colours wait for its end.
    if (!m_loginDone || net.GameStarted || m_transfer)
        return Take();
    m_game.SwapColours();
    Out(RedrawBoard {});
    Out(RenderMoveList {});
    Log("Fordítás, az új szín: " + game::ColourInitial(net.serverColour));
    // PartnerColour already reads the swapped state, so the client is sent his new colour.
    Send(ColourChange { PartnerColour() });
    DrawOwnPanel(false);
    DrawPartnerPanel(false);
    return Take();
}

Actions ServerRole::StartClick()
{
    const game::NetworkState& net = m_state.net;
    // Started during a transfer, the two sides would begin different games.
    if (!m_loginDone || net.GameStarted || !m_state.game.history || m_transfer)
        return Take();
    Send(StartGame {});
    if (net.continuation != game::ContinuationState::NotContinuable) {
        if (net.continuation == game::ContinuationState::NewGame) {
            m_game.RestorePreparedGame();
            Out(ShowCapturedTables {});
        } else {
            const files::LoadedGameInfo& info = m_state.game.loadedInfo;
            // A continued game resumes with the clocks saved in the file; a malformed field counts
            // as 0 and is logged.
            const int server = TakePartnerClock(files::TextFieldReader(info.serverClock));
            const int client = TakePartnerClock(files::TextFieldReader(info.clientClock));
            m_game.RelistContinuedGame(server, client);
        }
        Out(RedrawBoard {});
        Out(RenderMoveList {});
        const bool whiteToMove = m_state.game.history->Current().sideToMove == rules::White;
        // The turn goes to whoever has the side to move: white to move with the server as white
        // begins the server's turn.
        if (whiteToMove == (net.serverColour == Colour::White))
            BeginOwnTurnAtStart();
        else
            BeginPartnerTurnAtStart();
        Out(SetEnabled { Control::ColourFlip, false });
        Out(SetEnabled { Control::GameSave, true });
        Out(SetEnabled { Control::ContinuationLoad, false });
        Out(SetEnabled { Control::GameStart, false });
        // The state is marked started only after the turn and the controls are set.
        m_game.StartGame();
    }
    Out(SetVisible { Control::GameStart, false });
    return Take();
}

Actions ServerRole::BeginTransfer(const std::string& fileBytes, const std::string& bareName)
{
    // Without a logged-in partner, or after Start, the transfer fails at once; TakeSettled then
    // settles a pending continuation immediately.
    if (!PartnerPresent() || !m_loginDone || m_state.net.GameStarted) {
        EndTransfer(TransferStage::Failed);
        return TakeSettled();
    }
    m_transfer = Sending { fileBytes, 0, bareName, false };
    m_stage = TransferStage::Waiting;
    Out(StartTimer { Timer::Transfer, TransferWaitMs });
    // Nothing that changes the game may be pressed until the client has it.
    Out(SetEnabled { Control::GameStart, false });
    Out(SetEnabled { Control::ColourFlip, false });
    Out(SetEnabled { Control::ContinuationLoad, false });
    // The reader is told the end's acknowledgement cannot come yet; OnAck tells it otherwise once
    // the end is sent.
    m_reader.ExpectTransferEnd(false);
    Send(TransferStart {});
    return Take();
}

void ServerRole::OnAck(std::string_view wire)
{
    // Acknowledgements after the end was sent are ignored.
    if (!m_transfer || m_transfer->endSent)
        return Ignored(wire);
    Sending& t = *m_transfer;
    m_stage = TransferStage::Receiving;
    // Each acknowledgement brings the next record of NodeBytes size while a whole record remains
    // past the offset; otherwise the end goes, carrying the bare name.
    if (t.offset + rules::NodeBytes {}.size() <= t.bytes.size()) {
        TransferRecord record;
        std::memcpy(record.bytes.data(), t.bytes.data() + t.offset, record.bytes.size());
        t.offset += record.bytes.size();
        Send(record);
        return;
    }
    t.endSent = true;
    m_reader.ExpectTransferEnd(true);
    Send(TransferEnd { t.name });
}

void ServerRole::OnAckEnd(std::string_view wire)
{
    // Only the acknowledgement that follows the end closes the transfer as Done.
    if (!m_transfer || !m_transfer->endSent)
        return Ignored(wire);
    EndTransfer(TransferStage::Done);
}

void ServerRole::EndTransfer(TransferStage end)
{
    // The timer is stopped only when a transfer was running.
    if (m_transfer)
        Out(StopTimer { Timer::Transfer });
    m_transfer.reset();
    m_reader.ExpectTransferEnd(false);
    m_stage = end;
    // The settling is deferred so that TakeSettled places it after the rest of the event's
    // actions.
    m_settleDue = m_continuation.has_value();
}

Actions ServerRole::TakeSettled()
{
    if (m_settleDue) {
        m_settleDue = false;
        // The info is copied and the optional reset before settling, so nothing remains pending
        // during the settle.
        const files::LoadedGameInfo info = *m_continuation;
        m_continuation.reset();
        SettleContinuation(info);
    }
    return Take();
}

Actions ServerRole::OpenContinuationLoad()
{
    Out(SetEnabled { Control::GameStart, true });
    Out(SetEnabled { Control::ColourFlip, false });
    return Take();
}

Actions ServerRole::TakeContinuationFile(
    const std::string& path, const std::optional<std::string>& bytes)
{
    // A game that waited from an earlier choice is dropped before the new file is looked at.
    m_waiting.reset();
    // The load begins and the tables clear before the file is checked, so even a rejected file
    // leaves them cleared.
    m_game.BeginContinuationLoad();
    Out(ClearCapturedTables {});
    Log("Visszatöltve: " + path);
    const auto leading
        = bytes ? files::ReadLeadingRecord(*bytes) : decltype(files::ReadLeadingRecord("")) {};
    if (!leading || leading->fileKind != files::KindGame) {
        Log(std::string(files::NotLanxLogLine));
        return Take();
    }
    const auto game = files::ReadGameFromStream(*bytes);
    if (!game) {
        // A damaged file changes nothing: the prepared game stays.
        Log(std::string(files::HungarianMessage(game.failure.code)));
        return Take();
    }
    // Only a file that parses as a game becomes the state's game and waits for ContinueSavedGame.
    m_game.TakeContinuationGame(leading->info, *game);
    m_waiting = WaitingGame { leading->info, *bytes, files::BareFileName(path) };
    return Take();
}

Actions ServerRole::DropContinuation(const rules::StopProgram& stop)
{
    m_waiting.reset();
    // The panels show both players at zero, and the status shows "VÉGE" when the replayed game has
    // ended.
    const game::ReplayOutcome replayed = m_game.CancelContinuation(stop);
    const game::NetworkState& net = m_state.net;
    if (m_state.game.history && replayed.ended)
        Out(SetStatusText { "VÉGE", false });
    Out(DrawPlayerPanel {
        Panel::Left, game::ColourInitial(net.serverColour), net.serverName, false, "00:00:00" });
    Out(DrawPlayerPanel {
        Panel::Right, game::ColourInitial(net.clientColour), net.clientName, false, "00:00:00" });
    Out(ClearCapturedTables {});
    Log("Visszatöltés ignorálva");
    // The client learns the colour it keeps, and flipping opens again.
    Send(ContinuationColourReset(m_state));
    Out(SetEnabled { Control::ColourFlip, true });
    return Take();
}

Actions ServerRole::ContinueSavedGame()
{
    if (!m_waiting)
        return Take();
    // The waiting game is moved out before the optional is cleared.
    const WaitingGame waiting = std::move(*m_waiting);
    m_waiting.reset();
    const files::LoadedGameInfo& info = waiting.info;
    // A non-zero result means the saved game has ended: Start shuts now and the status says so.
    if (info.resultCode != 0) {
        Out(SetStatusText { NotContinuableText, false });
        Out(SetEnabled { Control::GameStart, false });
    }
    // Set before BeginTransfer so that its immediate failure settles this continuation within that
    // call; otherwise EndTransfer marks it due.
    m_continuation = info;
    for (Action& action : BeginTransfer(waiting.bytes, waiting.bareName))
        Out(std::move(action));
    return TakeSettled();
}

void ServerRole::SettleContinuation(const files::LoadedGameInfo& info)
{
    // Start opens again only for a game that can go on and a client who is still there.
    const bool continuable = info.resultCode == 0;
    // The transfer kept Start and the loads shut; with the client still there they open
    // again, Start only for a game that can go on.
    Out(SetEnabled { Control::GameStart, PartnerPresent() && continuable });
    Out(SetEnabled { Control::ContinuationLoad, PartnerPresent() });
    Log(files::ContinuationPlayersLine(info));
    if (!continuable)
        Out(SetStatusText { NotContinuableText, false });
    m_game.SettleContinuation(continuable);
    const game::NetworkState& net = m_state.net;
    // The panels show the clock texts saved in the file.
    Out(DrawPlayerPanel { Panel::Left, game::ColourInitial(net.serverColour), net.serverName, false,
        files::TextFieldReader(info.serverClock) });
    Out(DrawPlayerPanel { Panel::Right, game::ColourInitial(net.clientColour), net.clientName,
        false, files::TextFieldReader(info.clientClock) });
    Out(ShowCapturedTables {});
}

Actions ServerRole::GameSaved(const std::string& bareName, bool running)
{
    if (running) {
        // A running game's clocks stop before the save is recorded.
        Out(StopTimer { Timer::OwnClock });
        Out(StopTimer { Timer::PartnerClock });
    }
    m_game.TakeOwnSave(bareName, running);
    Log("Elmentve: " + bareName);
    Log("KILÉPÉS: Jobb felső X gomb");
    Out(SetEnabled { Control::GameSave, false });
    // Sent after the state took the save, since the notice is built from that state.
    Send(SaveNotice(m_state));
    return Take();
}

void ServerRole::OnConfirmed(const GameEndConfirmed& confirmed, std::string_view wire)
{
    const auto& history = m_state.game.history;
    // Accepted only while the server's game-ending move awaits confirmation, and only when the
    // colour is the client's and the result matches the current position's.
    if (!m_awaitingConfirmation || !history || confirmed.colour != PartnerColour()
        || confirmed.result != history->Current().result)
        return Ignored(wire);
    m_awaitingConfirmation = false;
    SetPartnerClock(confirmed.clock);
    Out(StopTimer { Timer::PartnerClock });
    DrawPartnerPanel(false);
    ScoreLines("k(score): ", confirmed.result, true);
    // The client's clock is taken from the confirmation, his clock stops and the score lines are
    // logged.
    m_game.ForgetLastMoves();
}

Actions ServerRole::ClientDisconnect(int connection, const std::string& address, int remaining)
{
    // Any other connection is only logged, labelled differently while a partner is still present.
    if (!m_partner || m_partner->connection != connection) {
        Log(address
            + (PartnerPresent() ? ": (második belépő) Disconnected - Activ: "
                                : ": Disconnected - Activ: ")
            + Active(remaining));
        return Take();
    }
    PartnerGone(address, remaining);
    return TakeSettled();
}

void ServerRole::PartnerGone(const std::string& address, int remaining)
{
    const game::NetworkState& net = m_state.net;
    Log(address + ": Disconnected - Activ: " + Active(remaining));
    // A partner who leaves unagreed (or disqualified) leaves no name behind.
    if (!m_loginDone)
        m_game.AgreeNames(net.serverName, std::string());
    m_partner.reset();
    ResetReader();
    Out(StopTimer { Timer::Login });
    if (m_transfer)
        EndTransfer(TransferStage::Failed);
    // A disconnect that Disqualify caused ends after the cleanup above.
    if (m_expectedDisconnect) {
        m_expectedDisconnect = false;
        return;
    }
    // After the agreement but before Start, the controls shut and closing is expected.
    if (m_loginDone && !net.GameStarted) {
        Log("KAPCSOLAT MEGSZAKADT(Disconnect)");
        Log("KILÉPÉS: Jobb felső X gomb");
        Out(SetEnabled { Control::ColourFlip, false });
        Out(SetEnabled { Control::ContinuationLoad, false });
        Out(SetEnabled { Control::GameStart, false });
        m_game.ExpectClosing();
    } else if (net.GameStarted && !m_reconnectRefused) {
        Log("KAPCSOLAT MEGSZAKADT(Disconnect)");
        if (m_state.ExitState != game::ClosingExpected)
            Log("MENTÉS megpróbálható vagy KILÉPÉS Jobb felső X-szel");
        m_game.CloseTurn();
        Out(StopTimer { Timer::OwnClock });
        Out(StopTimer { Timer::PartnerClock });
    }
}

Actions ServerRole::ClientError(
    int connection, const std::string& address, int errorCode, int eventNumber)
{
    const game::NetworkState& net = m_state.net;
    const bool partner = m_partner && m_partner->connection == connection;
    if (m_loginDone && partner) {
        // Once set by the partner's error, the flag stays, and every later error is logged as a
        // line break.
        m_lineBreak = true;
        if (!net.GameStarted) {
            Log("KAPCSOLAT MEGSZAKADT(Error)  - Disconnect-->HALT");
            if (m_transfer)
                EndTransfer(TransferStage::Failed);
        }
    }
    if (m_lineBreak)
        Log("Socket.RemoteAddress: " + address + ": VONALSZAKADÁS");
    else
        Log("Socket.RemoteAddress: " + address + ": KALÓZ-Error " + std::to_string(errorCode)
            + "  EEvent: " + std::to_string(eventNumber));
    // The erroring connection is closed in every case.
    Out(CloseConnection { connection });
    return TakeSettled();
}

Actions ServerRole::Disqualify(const std::string& firstConnectionAddress, int count)
{
    // The socket's first connection must be the present partner with his address intact.
    if (!PartnerPresent() || m_partner->address.empty()
        || firstConnectionAddress != m_partner->address)
        return Take();
    m_disqualifiedAddress = m_partner->address;
    // The disconnect this close causes is expected, so PartnerGone returns early for it.
    m_expectedDisconnect = true;
    Out(CloseConnection { m_partner->connection });
    Log(m_disqualifiedAddress + ": Diszkvalifikálva - Activ: " + Active(count - 1));
    m_partner->address.clear();
    m_partner->dropping = true;
    // The agreement is undone; a new partner may connect, but never from the disqualified address.
    m_loginDone = false;
    // Nobody is left to take a transfer.
    if (m_transfer)
        EndTransfer(TransferStage::Failed);
    return TakeSettled();
}

Actions ServerRole::MateWatchSwitched(bool on)
{
    // The local switch happens even when the partner cannot be told.
    m_game.SwitchMateWatch(on);
    const std::string caption = MateWatchStateText(on);
    if (!PartnerPresent()) {
        Log(caption + " - szinkronizáció sikertelen (partner nem elérhető)");
        return Take();
    }
    Send(MateWatchSwitch { on });
    Log(caption);
    return Take();
}

GameSaved SaveNotice(const game::ModeRunState& state)
{
    // Without a history the notice carries result 0.
    const std::uint8_t result = state.game.history ? state.game.history->Current().result : 0;
    return GameSaved { state.net.serverColour, result,
        game::FormatClock(state.net.serverClockSeconds), state.net.SavedFileName };
}

ColourReset ContinuationColourReset(const game::ModeRunState& state)
{
    // Only the client's colour goes back in the reset.
    return ColourReset { state.net.clientColour };
}

} // namespace net
