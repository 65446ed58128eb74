/*
 * Implements the half of a network game that the server and the client share, selected by
 * m_server. It turns the own moves, declared results and chat into messages for the partner, and
 * turns the partner's messages back into game changes. Each step only queues Actions through Out,
 * and the public calls hand the queue back with Take. Incoming bytes go through Receive,
 * Reader::Feed, Dispatch, Parse and the role's Handle, which leads to HandleMove, HandleResult or
 * HandleChat. The Own and Partner accessors pick the server or client fields of the network state,
 * so the same code serves both ends.
 */
#include "net/role.h"

#include "game/clock_text.h"
#include "game/move_list.h"
#include "game/network_game.h"
#include "game/network_move.h"
#include "net/wire_codec.h"
#include "platform/codepage1250.h"

namespace net {

namespace {

// Surrounds the clock with one blank on each side, so "00:01:05" becomes " 00:01:05 ".
std::string Padded(const std::string& clock) { return " " + clock + " "; }

// The move text without its trailing blanks ends with a check sign.
bool GivesCheck(const std::string& moveText)
{
    // Trailing blanks are skipped because move texts are space-padded to seven characters: "Qh5+
    // " gives check, while an all-blank text does not.
    const auto end = moveText.find_last_not_of(' ');
    return end != std::string::npos && moveText[end] == '+';
}

} // namespace

std::string Printable(std::string text)
{
    // Control bytes below 0x20 and DEL become '?'; bytes from 0x80 up are kept, so UTF-8 text
    // survives.
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            c = '?';
    }
    return text;
}

std::string Nickname(const std::string& text)
{
    // An empty name, or one that starts with a blank, falls back to "NickName"; otherwise control
    // bytes are replaced before the cut to 20.
    if (text.empty() || text.front() == ' ')
        return "NickName";
    return platform::LeftChars(Printable(text), 20);
}

// The reader is set up for the partner's direction: a server reads what the client sends, and the
// other way round.
Role::Role(game::NetworkGame& game, bool server, NowMs now)
    : m_game(game)
    , m_state(game.State())
    , m_server(server)
    , m_now(std::move(now))
    , m_reader(server ? Sender::Client : Sender::Server)
{
}

Actions Role::Take()
{
    // A moved-from vector is left in an unspecified state, so it is cleared to start the next
    // batch empty.
    Actions out = std::move(m_out);
    m_out.clear();
    return out;
}

void Role::Log(std::string text, bool fileOnly) { Out(LogLine { std::move(text), fileOnly }); }

void Role::Send(const Message& message)
{
    // Without a partner, the message is dropped and no log line is written.
    if (PartnerPresent())
        Out(SendMessage { Encode(message) });
}

void Role::Ignored(std::string_view wire) { Log("Nem várt üzenet ignorálva: " + Excerpt(wire)); }

Colour Role::OwnColour() const
{
    return m_server ? m_state.net.serverColour : m_state.net.clientColour;
}

Colour Role::PartnerColour() const { return game::Opposite(OwnColour()); }
// White is +1 and black is -1, the sign that is compared with rules::SideOf of the side to move.
int Role::OwnSide() const { return OwnColour() == Colour::White ? 1 : -1; }
int Role::PartnerSide() const { return -OwnSide(); }

game::NetworkSide Role::OwnEnd() const
{
    return m_server ? game::NetworkSide::Server : game::NetworkSide::Client;
}

game::NetworkSide Role::PartnerEnd() const
{
    return m_server ? game::NetworkSide::Client : game::NetworkSide::Server;
}

int Role::OwnSeconds() const
{
    return m_server ? m_state.net.serverClockSeconds : m_state.net.clientClockSeconds;
}

int Role::PartnerSeconds() const
{
    return m_server ? m_state.net.clientClockSeconds : m_state.net.serverClockSeconds;
}

const std::string& Role::OwnName() const
{
    return m_server ? m_state.net.serverName : m_state.net.clientName;
}

const std::string& Role::PartnerName() const
{
    return m_server ? m_state.net.clientName : m_state.net.serverName;
}

std::string Role::PartnerClockText() const
{
    // The client shows the server's clock as the text it last received.
    return m_server ? game::FormatClock(m_state.net.clientClockSeconds) : m_state.net.clockText;
}

int Role::SecondsSince(std::int64_t stamp) const
{
    // A clock that steps back, or no elapsed time, gives 0; otherwise whole seconds are truncated,
    // so 2999 ms gives 2.
    const std::int64_t ms = m_now() - stamp;
    return ms <= 0 ? 0 : static_cast<int>(ms / 1000);
}

int Role::TakePartnerClock(const std::string& clock)
{
    // A clock that fails to parse is logged and counted as 0 seconds.
    if (const auto seconds = game::ParseClock(clock))
        return *seconds;
    Log("Hibás időadat a partnertől (0 sec): " + Printable(clock));
    return 0;
}

void Role::SetPartnerClock(const std::string& clock)
{
    m_game.TakeClock(PartnerEnd(), TakePartnerClock(clock));
    // Only the client also keeps the received text, which PartnerClockText then shows.
    if (!m_server)
        m_game.TakeServerClockText(clock);
}

void Role::DrawOwnPanel(bool active)
{
    Out(DrawPlayerPanel { OwnPanel(), game::ColourInitial(OwnColour()), OwnName(), active,
        game::FormatClock(OwnSeconds()) });
}

void Role::DrawPartnerPanel(bool active)
{
    Out(DrawPlayerPanel { PartnerPanel(), game::ColourInitial(PartnerColour()), PartnerName(),
        active, PartnerClockText() });
}

// Opens the first turn for the own side: the board opens, the own clock timer starts from now and
// the own panel is drawn active. Only the client also redraws the partner's panel as inactive.
void Role::BeginOwnTurnAtStart()
{
    ShowTurn();
    Out(SetInfoText { "Te vagy lépésen, LÉPJÉL" });
    Out(RaiseSound { resources::RefusalBeep });
    m_game.OpenTurn();
    m_ownTurnStart = m_now();
    Out(StartTimer { Timer::OwnClock, ClockTimerMs });
    if (!m_server)
        DrawPartnerPanel(false);
    DrawOwnPanel(true);
}

// Mirrors the own start: the board is closed and the partner's clock runs instead.
void Role::BeginPartnerTurnAtStart()
{
    ShowTurn();
    Out(SetInfoText { "VÁRJ a partner lépésére" });
    m_game.CloseBoard();
    m_partnerTurnStart = m_now();
    Out(StartTimer { Timer::PartnerClock, ClockTimerMs });
    DrawPartnerPanel(true);
    if (!m_server)
        DrawOwnPanel(false);
}

// withSec appends "sec" to both clock lines, and the closing line is always logged.
void Role::ScoreLines(const std::string& first, int code, bool withSec)
{
    const std::string sec = withSec ? "sec" : "";
    Log(first + std::to_string(code));
    Log("GondIdő(server): " + std::to_string(m_state.net.serverClockSeconds) + sec);
    Log("GondIdő(kliens): " + std::to_string(m_state.net.clientClockSeconds) + sec);
    Log("VÉGE - SERVER elmentheti a játszmát");
}

void Role::ShowTurn()
{
    const auto& history = m_state.game.history;
    // Without a history nothing is shown; a non-zero result on the current node shows the game as
    // ended.
    if (!history)
        return;
    const rules::PositionNode& current = history->Current();
    if (current.result != 0)
        Out(SetStatusText { "VÉGE", false });
    else
        Out(SetStatusText { game::SideToMoveText(current.sideToMove), true });
}

// The partner may move only when the game has started and not ended, the own player has no open
// turn, no closing is expected and the side to move is the partner's. Incoming moves and results
// are checked against this.
bool Role::PartnersTurn() const
{
    const auto& history = m_state.game.history;
    return m_state.net.GameStarted && history && history->Current().result == 0
        && !m_state.input.MayMove && m_state.ExitState != game::ClosingExpected
        && rules::SideOf(history->Current().sideToMove) == PartnerSide();
}

Actions Role::OwnMoveMade() { return SendOwnMove(false); }

Actions Role::MachineMoveMade() { return SendOwnMove(true); }

Actions Role::SendOwnMove(bool machine)
{
    // This runs after the own move is already in the history, so the side to move must now be the
    // partner's and a previous node must exist. A machine move skips the MayMove check.
    const auto& history = m_state.game.history;
    // The machine moves while the turn is still kept from the player.
    if (!m_state.net.GameStarted || !history || !history->HasPrev()
        || (!m_state.input.MayMove && !machine)
        || rules::SideOf(history->Current().sideToMove) != PartnerSide())
        return Take();
    // The own clock is stopped and charged with this turn's seconds before the partner's clock
    // starts.
    const auto move = m_game.TakeOwnNetworkMove();
    Out(StopTimer { Timer::OwnClock });
    m_game.AddThinkingTime(OwnEnd(), SecondsSince(m_ownTurnStart));
    m_partnerTurnStart = m_now();
    Out(StartTimer { Timer::PartnerClock, ClockTimerMs });
    if (!m_server)
        DrawPartnerPanel(true);
    DrawOwnPanel(false);
    if (!machine) {
        Out(PlayPendingSound {});
        Out(SetInfoText { "" });
    }
    ShowTurn();
    Send(Move { OwnColour(), move->result, move->from, move->to,
        static_cast<std::int8_t>(move->piece), m_state.game.MoveText,
        game::FormatClock(OwnSeconds()), m_state.game.ResultText });
    Out(ShowCapturedTables {});
    if (machine)
        Log("Gépi lépés: " + m_state.game.MoveText + " Zárolás");
    else
        Log("Lépésem: " + m_state.game.MoveText + " Zárolás", true);
    m_game.CloseTurn();
    // After a game-ending move, the server waits for the client's confirmation, which the client
    // sends in HandleMove. The client instead stops the partner's clock and logs the score at
    // once.
    if (m_server) {
        if (move->result == 0)
            DrawPartnerPanel(true);
        else
            m_awaitingConfirmation = true;
    } else if (move->result != 0) {
        DrawPartnerPanel(false);
        Out(StopTimer { Timer::PartnerClock });
        ScoreLines("k(score): ", move->result, true);
    }
    return Take();
}

Actions Role::OwnResultDeclared()
{
    const auto& history = m_state.game.history;
    // A result may be declared only while the own turn is open, the own side is to move and the
    // current node's result is one the own side may declare.
    if (!m_state.net.GameStarted || !history || !m_state.input.MayMove
        || rules::SideOf(history->Current().sideToMove) != OwnSide()
        || !game::IsDeclaredResultOf(history->Current().result, OwnSide()))
        return Take();
    const std::uint8_t result = history->Current().result;
    Out(StopTimer { Timer::OwnClock });
    m_game.AddThinkingTime(OwnEnd(), SecondsSince(m_ownTurnStart));
    Send(ResultDeclared { OwnColour(), result, game::FormatClock(OwnSeconds()) });
    m_game.CloseTurn();
    // Forgetting the last moves here matches what HandleResult does on the partner's side.
    m_game.ForgetLastMoves();
    DrawOwnPanel(false);
    ScoreLines("Alt+End score: ", result, true);
    return Take();
}

Actions Role::ChatEnter(const std::string& text)
{
    // Without a partner, the line is only logged and the chat input is not cleared.
    if (!PartnerPresent()) {
        Log("--> " + text + " (partner nem elérhető)");
        return Take();
    }
    Send(Chat { text });
    Log("--> " + text);
    Out(ClearChatInput {});
    return Take();
}

// Reopens the own turn only in a running, undecided game with the own side to move; otherwise
// nothing is queued.
Actions Role::GiveTurn()
{
    const auto& history = m_state.game.history;
    if (!m_state.net.GameStarted || !history || history->Current().result != 0
        || rules::SideOf(history->Current().sideToMove) != OwnSide())
        return Take();
    m_game.OpenTurn();
    DrawOwnPanel(true);
    return Take();
}

Actions Role::TimerFired(Timer timer)
{
    switch (timer) {
    case Timer::OwnClock:
        // The panel shows the stored seconds plus the running turn, so 65 stored seconds and 7
        // elapsed give " 00:01:12 ".
        Out(DrawClock {
            OwnPanel(), Padded(game::FormatClock(OwnSeconds() + SecondsSince(m_ownTurnStart))) });
        break;
    case Timer::PartnerClock:
        Out(DrawClock { PartnerPanel(),
            Padded(game::FormatClock(PartnerSeconds() + SecondsSince(m_partnerTurnStart))) });
        break;
    case Timer::Reassembly:
        // Expire empties the reader, so the remembered pending state is reset to None; this lets
        // the next partial feed start the timer again.
        m_timerFor = Reader::Pending::None;
        for (const Frame& frame : m_reader.Expire())
            Dispatch(frame);
        break;
    // These timers do nothing here; ClientRole overrides TimerFired for the login deadline.
    case Timer::Login:
    case Timer::MoveArrow:
    case Timer::Transfer:
        break;
    }
    return Take();
}

void Role::Receive(std::string_view bytes)
{
    const std::vector<Frame> frames = m_reader.Feed(bytes);
    // The timer is matched to what the reader kept back before any frame is handled.
    UpdateReassemblyTimer();
    for (const Frame& frame : frames)
        Dispatch(frame);
}

void Role::ResetReader()
{
    m_reader.Clear();
    UpdateReassemblyTimer();
}

void Role::UpdateReassemblyTimer()
{
    const Reader::Pending pending = m_reader.PendingState();
    // The timer is started or stopped only when the pending kind changes, so a rest that stays
    // incomplete over several reads keeps its first deadline.
    if (pending == m_timerFor)
        return;
    m_timerFor = pending;
    if (pending == Reader::Pending::None)
        Out(StopTimer { Timer::Reassembly });
    else
        Out(StartTimer { Timer::Reassembly,
            pending == Reader::Pending::Ambiguous ? AmbiguousWaitMs : IncompleteWaitMs });
}

void Role::Dispatch(const Frame& frame)
{
    switch (frame.kind) {
    case Frame::Unknown:
        Log("Ismeretlen üzenet ignorálva: " + Excerpt(frame.wire));
        return;
    case Frame::Dropped:
        Log("Csonka üzenet eldobva: " + Excerpt(frame.wire));
        return;
    case Frame::Whole:
        break;
    }
    // Frames are parsed as coming from the partner's side, the same direction the reader was set
    // up for.
    const auto message = Parse(frame.wire, m_server ? Sender::Client : Sender::Server);
    if (!message) {
        Log("Hibás üzenet ignorálva: " + Excerpt(frame.wire));
        return;
    }
    Handle(*message, frame.wire);
}

void Role::HandleMove(const Move& move, std::string_view wire)
{
    // A move sent out of turn, or with the wrong colour, is logged as unexpected and ignored.
    if (!PartnersTurn() || move.mover != PartnerColour())
        return Ignored(wire);
    // The local game checks the move, and an illegal move changes nothing. A differing result code
    // is only logged, and the local result is the one used.
    const auto report = m_game.ApplyPartnerMove(move.from, move.to, move.piece);
    if (!report) {
        Log("Szabálytalan lépés ignorálva: " + Excerpt(wire));
        return;
    }
    if (report->result != move.result)
        Log("Eltérő eredménykód a lépésben: " + std::to_string(move.result)
            + ", érvényes: " + std::to_string(report->result));
    Out(RedrawBoard {});
    Out(RenderMoveList {});
    ShowTurn();
    if (m_state.input.MoveArrowOption) {
        Out(StartTimer { Timer::MoveArrow, MoveArrowMs });
        Out(DrawMoveArrow { move.from, move.to });
    }
    Out(ShowCapturedTables {});
    Out(SetInfoText { "" });
    // Both turn stamps are set to now: the own clock starts, and the partner's clock stops with
    // its total taken from the clock text sent with the move.
    m_ownTurnStart = m_now();
    Out(StartTimer { Timer::OwnClock, ClockTimerMs });
    m_partnerTurnStart = m_now();
    Out(StopTimer { Timer::PartnerClock });
    SetPartnerClock(move.clock);
    Log("Az ellenfél lépése: " + Printable(move.moveText + move.clock + move.resultText)
            + " Feloldás",
        true);
    DrawPartnerPanel(false);
    if (GivesCheck(report->moveText))
        Out(RaiseSound { resources::CheckGiven });
    Out(RaiseSound { resources::PartnerMoved });
    Out(PlayPendingSound {});
    // On a game-ending move, the client confirms with its own clock, which is the confirmation the
    // server waits for after its own ending move. Both sides stop the own clock and log the score,
    // with "sec" only on the client.
    if (report->result != 0) {
        if (!m_server)
            Send(GameEndConfirmed { OwnColour(), report->result, game::FormatClock(OwnSeconds()) });
        m_game.ForgetLastMoves();
        m_game.OpenBoard();
        Out(StopTimer { Timer::OwnClock });
        ScoreLines("k(score): ", report->result, !m_server);
        return;
    }
    // With mate watch on, the turn is not opened here; RunMateWatch is queued instead.
    if (m_state.net.MateWatch) {
        Out(RunMateWatch {});
        return;
    }
    m_game.OpenTurn();
    DrawOwnPanel(true);
}

void Role::HandleResult(const ResultDeclared& result, std::string_view wire)
{
    // A result is taken only if it comes on the partner's turn, with the partner's colour, and is
    // one the partner's side may declare.
    if (!PartnersTurn() || result.colour != PartnerColour()
        || !game::IsDeclaredResultOf(result.result, PartnerSide()))
        return Ignored(wire);
    m_game.TakePartnerResult(result.result);
    Out(RenderMoveList {});
    Out(SetStatusText { "VÉGE", false });
    Out(PlayGameEndSound {});
    SetPartnerClock(result.clock);
    Out(StopTimer { Timer::PartnerClock });
    DrawPartnerPanel(false);
    ScoreLines("k(score): ", result.result, true);
    m_game.ForgetLastMoves();
}

void Role::HandleChat(const Chat& chat)
{
    // Control bytes in the partner's text are replaced before logging.
    Log("<-- " + Printable(chat.text));
    Out(PlayChatSound {});
}

} // namespace net
