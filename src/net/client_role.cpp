/*
 * Implements the client side of network play as a role. It turns socket events, timer ticks and
 * decoded messages into Actions for the window, and calls into NetworkGame. The flow runs as
 * follows: OnlineClick connects; Connected sends the login and arms the login timer; the names
 * message ends the login and prepares the board; colour changes, an optional game transfer and
 * Start lead into play; GameSaved ends it. The fields m_connected, m_loginDone, m_ready,
 * m_transfer and m_saved decide which messages Handle accepts. Each entry collects its output with
 * Out and returns it through Take.
 */
#include "net/client_role.h"

#include "files/game_file_reader.h"
#include "game/captured_pieces.h"
#include "game/clock_text.h"
#include "game/game_operations.h"
#include "game/network_game.h"
#include "net/wire_codec.h"
#include "platform/codepage1250.h"
#include "rules/game_history.h"

namespace net {

ClientRole::ClientRole(game::NetworkGame& game, NowMs now)
    : Role(game, false, std::move(now))
{
}

Actions ClientRole::OnlineClick(bool ticked, const std::string& serverAddress)
{
    // The address is stored and remembered before connecting, so that Connected can log it.
    if (ticked) {
        Out(StoreSetting { "Ip_cím", serverAddress });
        m_serverAddress = serverAddress;
        Out(ConnectTo { serverAddress });
    } else {
        Out(Disconnect {});
    }
    return Take();
}

Actions ClientRole::Connected(
    const std::string& localAddress, bool active, const std::string& nicknameBox)
{
    // A fixed name is set before the active test, so a failed connection still leaves m_ownName
    // set. The real nickname is taken only once the link is active.
    m_ownName = "NickName";
    m_game.ClearMoveList();
    Out(ClearViews {});
    Log("Kapcsolódva " + m_serverAddress + " - My Ip: " + localAddress);
    Out(SetVisible { Control::ServerAddressCaption, false });
    Out(SetVisible { Control::ServerAddressEntry, false });
    Out(SetVisible { Control::Connection, false });
    if (!active) {
        Log("Nincs kapcsolat!");
        return Take();
    }
    m_connected = true;
    m_ownName = Nickname(nicknameBox);
    // The entry is rewritten only when the typed text was empty or began with a space; any other
    // text is left as typed.
    if (nicknameBox.empty() || nicknameBox.front() == ' ')
        Out(SetNicknameText { m_ownName });
    Send(Login { m_ownName });
    Out(StoreSetting { "KliensNév", m_ownName });
    // TimerFired handles this watchdog: if no names message arrives first, the client disconnects
    // and marks a retry.
    Out(StartTimer { Timer::Login, LoginAnswerMs });
    return Take();
}

Actions ClientRole::TimerFired(Timer timer)
{
    // Any other timer goes to the shared Role handling.
    if (timer != Timer::Login)
        return Role::TimerFired(timer);
    Out(StopTimer { Timer::Login });
    // A tick after a finished login, or after the connection is gone, only stops the timer.
    if (!m_connected || m_loginDone)
        return Take();
    Log("SERVER nem válaszol a bejelentkezésre - kapcsolat bontva");
    Log("ÚJRAPRÓBÁLÁS: Online bejelölése");
    // m_retrying makes Disconnected bring the connect controls back instead of treating the loss
    // as the end of the game.
    m_retrying = true;
    Out(Disconnect {});
    return Take();
}

Actions ClientRole::Read(std::string_view bytes)
{
    // Bytes that arrive before Connected marks the link active, or after a disconnect, are
    // dropped.
    if (m_connected)
        Receive(bytes);
    return Take();
}

Actions ClientRole::Disconnected()
{
    Out(StopTimer { Timer::Login });
    if (m_retrying) {
        // Nothing was agreed: the address and the box come back for another try.
        m_retrying = false;
        m_connected = false;
        ResetReader();
        Out(SetOnlineTick { false });
        Out(SetVisible { Control::ServerAddressCaption, true });
        Out(SetVisible { Control::ServerAddressEntry, true });
        Out(SetVisible { Control::Connection, true });
        return Take();
    }
    // Past this point, an established connection was lost: the clocks stop and the window is
    // expected to close.
    Log("Kapcsolat megszünt");
    Log("KILÉPÉS: Jobb felső X gomb");
    Out(StopTimer { Timer::OwnClock });
    Out(StopTimer { Timer::PartnerClock });
    Out(SetOnlineTick { false });
    m_game.ExpectClosing();
    // The game is over on this side: no move can reach the server any more.
    m_game.CloseTurn();
    m_connected = false;
    // A partly received transfer is discarded.
    m_transfer.reset();
    ResetReader();
    return Take();
}

// Maps a socket error code and an event number to a message for the user; an empty view means no
// extra line. The 10050 case applies to any event, while the three switch cases apply only to
// ConnectEvent.
std::string_view ConnectFailureText(int errorCode, int eventNumber)
{
    // An address no route leads to is a general error to the socket library, not a connect's.
    if (errorCode == 10050)
        return "A hálózat nem ér el ehhez a címhez: ellenőrizd a címet és a gép hálózati "
               "kapcsolatát";
    if (eventNumber != ConnectEvent)
        return {};
    switch (errorCode) {
    case 10061:
        return "Nincs szerver ezen a címen: ellenőrizd a címet, és hogy a szerver el van-e indítva";
    case 10060:
        return "A szerver nem válaszol: ellenőrizd a címet, és hogy a szerver el van-e indítva";
    case 11001:
        return "Nincs ilyen cím: ellenőrizd a szerver címét";
    default:
        return {};
    }
}

Actions ClientRole::Error(int errorCode, int eventNumber)
{
    // The raw code and event are always logged first, and the connect tick is cleared whatever the
    // error.
    Log("Error " + std::to_string(errorCode) + "  EEvent: " + std::to_string(eventNumber));
    // The code alone tells the user nothing: a failed connect is said in words.
    if (const std::string_view said = ConnectFailureText(errorCode, eventNumber); !said.empty())
        Log(std::string(said));
    Out(SetOnlineTick { false });
    return Take();
}

// The phase after login and before Start, when colour, transfer and start messages are accepted.
bool ClientRole::Preparing() const { return m_loginDone && !m_state.net.GameStarted; }

void ClientRole::Handle(const Message& message, std::string_view wire)
{
    // Names and chat are handled before the login check, so they are taken even before login.
    // Every other message needs a finished login.
    if (const auto* agreed = std::get_if<NamesAgreed>(&message))
        return OnNames(agreed->serverNickname, false, wire);
    if (const auto* clashed = std::get_if<NamesClashed>(&message))
        return OnNames(clashed->serverNickname, true, wire);
    if (const auto* chat = std::get_if<Chat>(&message))
        return HandleChat(*chat);
    if (!m_loginDone)
        return Ignored(wire);
    if (const auto* colour = std::get_if<ColourChange>(&message))
        return OnColour(colour->clientColour, false, wire);
    if (const auto* reset = std::get_if<ColourReset>(&message))
        return OnColour(reset->clientColour, true, wire);
    if (std::holds_alternative<StartGame>(message))
        return OnStart(wire);
    if (std::holds_alternative<TransferStart>(message))
        return OnTransferStart(wire);
    if (const auto* record = std::get_if<TransferRecord>(&message))
        return OnTransferRecord(*record, wire);
    if (const auto* end = std::get_if<TransferEnd>(&message))
        return OnTransferEnd(*end, wire);
    // Once the server has announced a save, further moves and results are ignored.
    if (const auto* move = std::get_if<Move>(&message))
        return m_saved ? Ignored(wire) : HandleMove(*move, wire);
    if (const auto* result = std::get_if<ResultDeclared>(&message))
        return m_saved ? Ignored(wire) : HandleResult(*result, wire);
    if (const auto* saved = std::get_if<GameSaved>(&message))
        return OnSaved(*saved, wire);
    if (const auto* watch = std::get_if<MateWatchSwitch>(&message))
        return OnMateWatch(watch->on, wire);
    Ignored(wire);
}

void ClientRole::OnNames(const std::string& serverNickname, bool clashed, std::string_view wire)
{
    // A second names message is ignored, so only the first one ends the login.
    if (m_loginDone)
        return Ignored(wire);
    Out(StopTimer { Timer::Login });
    m_loginDone = true;
    // Both names are cut to 20 characters. Example: on a clash, a 19-character own name with the
    // prefix added has 21 characters and loses its last one.
    const std::string server = platform::LeftChars(Printable(serverNickname), 20);
    if (clashed) {
        m_ownName = platform::LeftChars("1_" + m_ownName, 20);
        Out(SetNicknameText { m_ownName });
        Log("Felülírt NickName: saját(" + m_ownName + ")");
        Log("Felülírt NickName: partner(" + server + ")");
    } else {
        Log("NickName: saját(" + m_ownName + ")");
        Log("NickName: partner(" + server + ")");
    }
    m_game.AgreeNames(server, m_ownName);
    Out(SetVisible { Control::NicknameCaption, false });
    Out(SetVisible { Control::NicknameEntry, false });
    Out(ShowChatInput {});
    PrepareAfterLogin();
}

void ClientRole::PrepareAfterLogin()
{
    const game::NetworkState& net = m_state.net;
    // Nothing may be moved before Start.
    m_game.PrepareClientGame();
    Out(RedrawBoard {});
    Out(RenderMoveList {});
    Out(PreparePlayerPanels {});
    DrawPartnerPanel(false);
    // The own panel is drawn directly with a zero clock, while DrawPartnerPanel draws the
    // partner's.
    Out(DrawPlayerPanel { Panel::Right, "S", net.clientName, false, game::FormatClock(0) });
    // NewGame lets a following Start begin a fresh game.
    m_ready = Ready::NewGame;
    Log("   ---   Egyeztess SERVER-rel (Indítható?)");
}

void ClientRole::OnColour(Colour clientColour, bool reset, std::string_view wire)
{
    if (!Preparing())
        return Ignored(wire);
    const game::NetworkState& net = m_state.net;
    // A colour change cancels any transfer in progress.
    m_transfer.reset();
    const bool white = clientColour == Colour::White;
    m_game.TakeAssignedColour(white, reset);
    Out(RedrawBoard {});
    Out(RenderMoveList {});
    // The rebuilt list shows whose turn it is, as on the server; an earlier verdict goes.
    ShowTurn();
    Out(PreparePlayerPanels {});
    Out(DrawPlayerPanel { Panel::Left, game::ColourInitial(net.serverColour), net.serverName, false,
        white ? game::FormatClock(0) : net.clockText });
    Out(DrawPlayerPanel { Panel::Right, game::ColourInitial(net.clientColour), net.clientName,
        false, game::FormatClock(0) });
    if (reset) {
        Log("Alaptábla visszaállítva, szín: " + game::ColourInitial(net.clientColour));
        Out(ShowCapturedTables {});
    } else {
        Log("Fordítás, az új szín: " + game::ColourInitial(net.clientColour));
    }
    m_ready = Ready::NewGame;
    Log("   ---   Egyeztess SERVER-rel (Indítható?)");
}

void ClientRole::OnStart(std::string_view wire)
{
    const game::NetworkState& net = m_state.net;
    // A transferred game that has a result is left at TransferredEnded, so Start is refused for
    // it, as it is while a transfer is open.
    const bool ready = m_ready == Ready::NewGame || m_ready == Ready::TransferredGame;
    if (!Preparing() || m_transfer || !ready)
        return Ignored(wire);
    // A new game resets the board. A transferred game keeps its position and takes both clocks
    // from the loaded file's fields.
    if (m_ready == Ready::NewGame) {
        m_game.ResetForNewGame();
        Out(ShowCapturedTables {});
    } else {
        m_game.TakeClock(game::NetworkSide::Client,
            TakePartnerClock(files::TextFieldReader(m_state.game.loadedInfo.clientClock)));
        SetPartnerClock(files::TextFieldReader(m_state.game.loadedInfo.serverClock));
    }
    Out(RedrawBoard {});
    Out(RenderMoveList {});
    m_game.StartGame();
    const bool whiteToMove = m_state.game.history->Current().sideToMove == rules::White;
    // The side to move decides who plays first, not white. Example: with black to move and the
    // client black, the client's own turn begins.
    if (whiteToMove != (net.clientColour == Colour::White))
        BeginPartnerTurnAtStart();
    else
        BeginOwnTurnAtStart();
}

void ClientRole::OnTransferStart(std::string_view wire)
{
    if (!Preparing())
        return Ignored(wire);
    // Any earlier buffer is replaced by an empty one, and each acknowledgement asks the server for
    // the next record.
    m_transfer.emplace();
    Send(TransferAck {});
}

void ClientRole::OnTransferRecord(const TransferRecord& record, std::string_view wire)
{
    if (!Preparing() || !m_transfer)
        return Ignored(wire);
    // The sum is tested before appending, so the buffer never grows past MaxFileSize. An oversized
    // transfer is dropped without an acknowledgement.
    if (m_transfer->size() + record.bytes.size() > files::MaxFileSize) {
        Log("Túl hosszú átvitel, a játszma nincs betöltve");
        m_transfer.reset();
        return;
    }
    m_transfer->append(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
    Send(TransferAck {});
}

void ClientRole::OnTransferEnd(const TransferEnd& end, std::string_view wire)
{
    if (!Preparing() || !m_transfer)
        return Ignored(wire);
    // The buffer is taken and reset before parsing, so a failed parse leaves no transfer open and
    // Start can be accepted again.
    const std::string bytes = std::move(*m_transfer);
    m_transfer.reset();
    auto file = files::ReadGameFromStream(bytes);
    // The server waits for the end either way; a refused game leaves the prepared one.
    Send(TransferComplete {});
    if (!file) {
        Log("Hibás játszma-átvitel, nincs betöltve: " + files::Describe(file.failure));
        return;
    }
    m_game.TakeTransferredGame(*file);
    Out(RedrawBoard {});
    Out(RenderMoveList {});
    // Each load replaces the last verdict: the turn, or below, that the game cannot go on.
    ShowTurn();
    ReportTransferredGame(Printable(end.fileName));
}

void ClientRole::ReportTransferredGame(const std::string& fileName)
{
    const game::NetworkState& net = m_state.net;
    const files::LoadedGameInfo& info = m_state.game.loadedInfo;
    Log("Visszatöltve: " + fileName);
    m_ready = Ready::TransferredGame;
    const std::string server = files::TextFieldReader(info.serverName);
    const std::string client = files::TextFieldReader(info.clientName);
    const std::string serverClock = files::TextFieldReader(info.serverClock);
    const std::string clientClock = files::TextFieldReader(info.clientClock);
    // The bottom player is listed first: with white at the bottom, the client's name and clock
    // lead.
    std::string players = m_state.board.WhiteAtBottom
        ? client + "(kliens)-" + server + " " + clientClock + "/" + serverClock
        : server + "(server)-" + client + " " + serverClock + "/" + clientClock;
    // Any non-zero result makes the game not continuable. m_ready becomes TransferredEnded, which
    // OnStart refuses, and the second log text is used.
    const bool ended = info.resultCode != 0;
    if (ended) {
        players += " NEM FOLYTATHATÓ";
        Out(SetStatusText { NotContinuableText, false });
        m_ready = Ready::TransferredEnded;
    }
    Log(players);
    Log(m_ready == Ready::TransferredGame ? "   ---   Egyeztess SERVER-rel (Indítható?)"
                                          : "   ---   Egyeztess SERVER-rel");
    Out(DrawClock { Panel::Left, " " + serverClock + " " });
    Out(DrawClock { Panel::Right, " " + clientClock + " " });
    m_game.SettleTransferredGame(TakePartnerClock(clientClock), ended);
    Out(DrawPlayerPanel {
        Panel::Left, game::ColourInitial(net.serverColour), net.serverName, false, serverClock });
    Out(DrawPlayerPanel {
        Panel::Right, game::ColourInitial(net.clientColour), net.clientName, false, clientClock });
    Out(ShowCapturedTables {});
}

void ClientRole::OnSaved(const GameSaved& saved, std::string_view wire)
{
    const game::NetworkState& net = m_state.net;
    // A save notice counts only once, only during a started game, and only when it carries the
    // partner's colour.
    if (!net.GameStarted || m_saved || saved.colour != PartnerColour())
        return Ignored(wire);
    m_saved = true;
    m_game.TakeSaveNotice(Printable(saved.fileName));
    Out(RenderMoveList {});
    // Both draw codes count as continuable, like a zero result; any other non-zero result is shown
    // as over.
    const bool drawn = saved.result == rules::ResultCode::DrawWhiteToMove
        || saved.result == rules::ResultCode::DrawBlackToMove;
    const bool over = saved.result != 0 && !drawn;
    Out(SetStatusText { over ? "VÉGE" : "KÉSŐBB FOLYTATHATÓ", false });
    Out(StopTimer { Timer::OwnClock });
    Out(StopTimer { Timer::PartnerClock });
    DrawOwnPanel(false);
    // Thinking times are logged only when a running game is saved, that is, with result 0.
    if (saved.result == 0) {
        Log("Server elindította a JÁTSZMA MENTÉSÉT");
        Log("GondIdő(server): " + std::to_string(TakePartnerClock(saved.clock)) + "sec");
        Log("GondIdő(kliens): " + std::to_string(net.clientClockSeconds) + "sec");
    }
    Log("Játszma elmentve: " + net.SavedFileName);
    m_game.ForgetLastMoves();
}

void ClientRole::OnMateWatch(bool on, std::string_view)
{
    // Apart from the finished login that Handle requires, nothing gates this message: the switch
    // applies in any phase, even after a save.
    m_game.SwitchMateWatch(on);
    Log(MateWatchStateText(on));
    Out(ShowMateWatchState { on });
}

} // namespace net
