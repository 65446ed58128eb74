/*
 * Plays one network game for the machine. The command line gives the server address, nickname,
 * engine and level. The engine is started from the analyser's saved engine settings, and a TCP
 * connection is opened to the server. PartnerSession then runs one poll loop over the socket and
 * the engine's output. Every step of the game goes through net::ClientRole, and Carry performs the
 * actions it returns: sending bytes, logging, starting and stopping timers, or disconnecting. The
 * role, the NetworkGame and the session share one ModeRunState, from which NextStep decides when
 * the engine must think and when the game is over.
 */
#include "cli/partner_command.h"

#include "cli/command.h"
#include "engine/engine_runner.h"
#include "engine/engine_settings.h"
#include "engine/machine_runner.h"
#include "game/game_core.h"
#include "game/network_game.h"
#include "net/client_role.h"
#include "platform/codepage1250.h"
#include "platform/program_folders.h"
#include "platform/quoted_text.h"
#include "platform/tcp_client.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <poll.h>
#include <string>
#include <variant>
#include <vector>

namespace cli {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Failed = 1;
// Port used when the address names none.
constexpr int GamePort = 12345;
constexpr int DefaultLevel = 4;
// Longest wait for the TCP connection before Connect reports a failure.
constexpr auto ConnectTimeout = std::chrono::seconds(10);

struct PartnerArgs {
    std::string host;
    int port = GamePort;
    std::string nick;
    std::string enginePath;
    int level = DefaultLevel;
};

// "host", "host:port", "[v6 address]:port" or a bare v6 address.
bool TakeAddress(std::string_view text, PartnerArgs& parsed)
{
    if (text.empty())
        return false;
    std::string_view host = text;
    std::string_view port;
    // Bracketed form: the host lies between the brackets, and anything after the closing bracket
    // must be ":port". "[::1]:4000" gives host "::1" and port 4000, "[::1]" keeps the default
    // port, and "[::1]x" is refused.
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return false;
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':')
                return false;
            port = text.substr(close + 2);
        }
    } else if (text.find(':') == text.rfind(':') && text.find(':') != std::string_view::npos) {
        // The text is split only when exactly one colon appears. So "host:4000" gives a port,
        // while a bare v6 address such as "fe80::1" stays whole as the host with the default port.
        host = text.substr(0, text.find(':'));
        port = text.substr(text.find(':') + 1);
    }
    if (host.empty())
        return false;
    parsed.host = std::string(host);
    // A port, when given, must be 1..65535; on refusal the caller drops the half-filled arguments.
    if (!port.empty()) {
        const auto number = WholeNumber(port, 1, 65535);
        if (!number)
            return false;
        parsed.port = *number;
    }
    return true;
}

// Any argument that is not one of the three options is taken as the address, and std::exchange
// makes a second such argument fail. Each option needs a non-empty value after it, a repeated
// option keeps its last value, and the command is refused without an address.
std::optional<PartnerArgs> ParseArgs(std::span<const std::string_view> args)
{
    PartnerArgs parsed;
    bool address = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg != "--nick" && arg != "--engine" && arg != "--level") {
            if (std::exchange(address, true) || !TakeAddress(arg, parsed))
                return std::nullopt;
            continue;
        }
        if (++i == args.size() || args[i].empty())
            return std::nullopt;
        if (arg == "--nick") {
            parsed.nick = std::string(args[i]);
        } else if (arg == "--engine") {
            parsed.enginePath = std::string(args[i]);
        } else {
            const auto level = WholeNumber(args[i], engine::MinLevel, engine::MaxLevel);
            if (!level)
                return std::nullopt;
            parsed.level = *level;
        }
    }
    if (!address)
        return std::nullopt;
    return parsed;
}

// The nickname the machine logs in with when none is given: the engine's first word and the
// level ("Stockfish 4. szint"), within the twenty characters a nickname has.
std::string DefaultNick(const std::string& engineName, int level)
{
    // The first word is everything before the first space. A name that is empty or starts with a
    // space leaves it empty, and the fallback word is used. Example: engine "Foo 16" at level 4
    // gives "Foo 4. szint".
    std::string word = engineName.substr(0, engineName.find(' '));
    if (word.empty())
        word = "Gép";
    return platform::LeftChars(word, 10) + " " + std::to_string(level) + ". szint";
}

// One game: the engine, the connection, the client role and the state they share.
class PartnerSession {
public:
    // The run state is put into client mode and network play before the role ever acts on it.
    PartnerSession(const PartnerArgs& args, std::ostream& out, std::ostream& err)
        : m_args(args)
        , m_out(out)
        , m_err(err)
    {
        m_state.GameMode = resources::GameMode::Client;
        m_state.WorkPhase = game::NetworkPlay;
    }

    int Run();

private:
    // A failure: one line, and the status to exit with.
    int Fail(const std::string& line)
    {
        m_err << "lanx-tool partner: " << line << '\n';
        return Failed;
    }
    // Turns an engine problem into its message, tells a present, logged-in partner through chat,
    // and exits with Failed.
    int EngineFault(engine::EngineProblem problem)
    {
        const std::string line = engine::ProblemText(problem, m_named);
        // The partner at the board learns why the game stops here.
        if (m_role.PartnerPresent() && m_role.LoggedIn())
            Carry(m_role.ChatEnter(line));
        return Fail(line);
    }
    std::optional<int> StartEngine();
    std::optional<int> TakeEngineEvent(const engine::MachinePlayer::Event& event);
    std::optional<int> ReadEngine();
    std::optional<int> ReadServer();
    std::optional<int> Connect();
    void Carry(const net::Actions& actions);
    std::optional<int> NextStep();
    std::optional<int> PlayMachineMove(rules::PackedMove move);
    bool GameOver() const;
    engine::PlayedLine GameSoFar() const;
    int PollMs() const;
    std::int64_t NowMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_begun)
            .count();
    }

    PartnerArgs m_args;
    std::ostream& m_out;
    std::ostream& m_err;
    std::string m_named;
    std::optional<engine::MachineRunner> m_runner;
    platform::TcpClient m_socket;
    Clock::time_point m_begun = Clock::now();
    // Declaration order matters: m_game is built on m_state and m_role on m_game, so these three
    // members must stay in this order. The role reads time as milliseconds since m_begun.
    game::ModeRunState m_state;
    game::NetworkGame m_game { m_state };
    net::ClientRole m_role { m_game, [this] { return NowMs(); } };
    // Absolute deadlines for the engine's answer and the role's two timers; Run fires each once it
    // passes, and PollMs wakes the loop for the earliest.
    std::optional<Clock::time_point> m_engineDeadline;
    std::optional<Clock::time_point> m_loginDeadline;
    std::optional<Clock::time_point> m_reassemblyDeadline;
    bool m_closed = false; // the connection is gone
    // Set on Disconnect when the role was not logged in, so NextStep can tell an unanswered login
    // from a refused one.
    bool m_loginUnanswered = false;
};

std::optional<int> PartnerSession::TakeEngineEvent(const engine::MachinePlayer::Event& event)
{
    // Whatever the player wants sent to the engine goes out first, even when the same event
    // carries a fault.
    m_runner->Send(event.send);
    if (event.fault)
        return EngineFault(*event.fault);
    // A ready signal, a move or a resignation ends the wait for the engine, so its silence
    // deadline is cleared.
    if (event.ready || event.move || event.resigns)
        m_engineDeadline.reset();
    if (event.resigns) {
        m_out << "A gép feladja a játszmát\n";
        // A resignation is recorded in the game first and then announced through the role's
        // actions.
        game::GameCore(m_state).DeclareResult(game::Declaration::Resign);
        Carry(m_role.OwnResultDeclared());
    } else if (event.move) {
        return PlayMachineMove(*event.move);
    }
    return std::nullopt;
}

std::optional<int> PartnerSession::ReadEngine()
{
    std::vector<std::string> lines;
    // Lines read so far go to the player one by one, and the first that ends the session stops the
    // rest. A closed pipe is reported through Ended only after the lines already read.
    const bool open = m_runner->Process().ReadAvailable(lines, 1 << 16);
    for (const std::string& line : lines)
        if (auto status = TakeEngineEvent(m_runner->Player().Take(line)))
            return status;
    if (!open)
        return TakeEngineEvent(m_runner->Player().Ended());
    return std::nullopt;
}

std::optional<int> PartnerSession::StartEngine()
{
    // The engine, threads and hash the analyser was given, unless the command line names
    // another engine.
    const platform::ProgramFolders folders
        = platform::DecideFolders(platform::SystemFolderSources());
    // A --engine path replaces only the path and keeps the saved threads, hash and other options.
    engine::EngineSettings settings
        = engine::LoadEngineSettings(folders.settings + engine::EngineSettingsFileName);
    if (!m_args.enginePath.empty())
        settings.path = m_args.enginePath;
    const char* searchPath = std::getenv("PATH");
    // LocateEngine searches PATH, or an empty search path when the variable is unset; an empty
    // result means no engine was found.
    const std::string path = engine::LocateEngine(settings.path, searchPath ? searchPath : "");
    // The quoted name every engine message uses; with no configured path it is the default name
    // written here.
    m_named = platform::QuotedInput(settings.path.empty() ? "stockfish" : settings.path);
    if (path.empty())
        return Fail(engine::ProblemText(engine::MissingEngine(settings.path), m_named));
    // The runner is created only once the engine file is located, and any problem Start returns
    // ends the command.
    m_runner.emplace(m_args.level, settings.options);
    if (const auto problem = m_runner->Start(path))
        return Fail(engine::ProblemText(*problem, m_named));
    const engine::StrengthLevel& level = engine::LevelOf(m_args.level);
    m_out << "Sakkmotor: " << m_runner->Player().EngineName() << ", " << level.level << ". szint ("
          << level.name << ")\n";
    return std::nullopt;
}

void PartnerSession::Carry(const net::Actions& actions)
{
    // Actions are carried out in the order the role gives them. A failed send only marks the
    // connection closed, and NextStep then ends the session.
    for (const net::Action& action : actions) {
        if (const auto* send = std::get_if<net::SendMessage>(&action)) {
            if (!m_socket.Send(send->wire))
                m_closed = true;
        } else if (const auto* line = std::get_if<net::LogLine>(&action)) {
            m_out << line->text << '\n';
        } else if (const auto* start = std::get_if<net::StartTimer>(&action)) {
            // Timers become absolute deadlines, replacing any earlier one of the same kind; Run
            // checks them after each poll.
            const auto at = Clock::now() + std::chrono::milliseconds(start->milliseconds);
            if (start->timer == net::Timer::Login)
                m_loginDeadline = at;
            else if (start->timer == net::Timer::Reassembly)
                m_reassemblyDeadline = at;
        } else if (const auto* stop = std::get_if<net::StopTimer>(&action)) {
            if (stop->timer == net::Timer::Login)
                m_loginDeadline.reset();
            else if (stop->timer == net::Timer::Reassembly)
                m_reassemblyDeadline.reset();
        } else if (std::holds_alternative<net::Disconnect>(action)) {
            // The role gives up on a login the server leaves unanswered.
            m_loginUnanswered = !m_role.LoggedIn();
            // Setting m_closed here keeps ReadServer from reporting the same disconnection to the
            // role again.
            m_socket.Close();
            m_closed = true;
        } else if (std::holds_alternative<net::RunMateWatch>(action)) {
            // The machine needs no mate watch: the turn is its own at once.
            Carry(m_role.GiveTurn());
        }
    }
}

std::optional<int> PartnerSession::Connect()
{
    // The role is told the machine is going online before the socket connects, so its state and
    // log see the attempt.
    Carry(m_role.OnlineClick(true, m_args.host));
    platform::ConnectFailure failure;
    if (!m_socket.Connect(m_args.host, m_args.port, ConnectTimeout, failure)) {
        // A failed connection is reported to the role too; when no text exists for the error code,
        // the message carries the bare code.
        Carry(m_role.Error(failure.code, net::ConnectEvent));
        std::string said(net::ConnectFailureText(failure.code, net::ConnectEvent));
        if (said.empty())
            said = "Nem sikerült kapcsolódni a szerverhez (hiba " + std::to_string(failure.code)
                + ")";
        return Fail(said + " (" + platform::QuotedInput(m_args.host) + ")");
    }
    // Without --nick the name comes from DefaultNick, which needs the running engine's name. That
    // is why StartEngine runs before Connect.
    const std::string nick = m_args.nick.empty()
        ? DefaultNick(m_runner->Player().EngineName(), m_runner->Player().Level())
        : m_args.nick;
    Carry(m_role.Connected(m_socket.LocalAddress(), true, nick));
    return std::nullopt;
}

bool PartnerSession::GameOver() const
{
    const auto& history = m_state.game.history;
    // The game is over once it has started and either the current position carries a result or the
    // game has been saved under a file name.
    return m_state.net.GameStarted
        && ((history && history->Current().result != 0) || !m_state.net.SavedFileName.empty());
}

engine::PlayedLine PartnerSession::GameSoFar() const
{
    // The history is dereferenced without a check; NextStep calls this only after ownTurn has
    // confirmed the history exists.
    const rules::GameHistory& history = *m_state.game.history;
    return engine::GameLineTo(history, history.CurrentIndex());
}

std::optional<int> PartnerSession::PlayMachineMove(rules::PackedMove move)
{
    // Splits a square code into its high and low four bits: 0x34 gives the pair (3, 4).
    const auto square = [](rules::SquareCode code) {
        return std::pair { code >> 4 & 0x0F, code & 0x0F };
    };
    game::GameCore core(m_state);
    const auto up = core.PickUp(square(move.from));
    game::MoveReport report = core.PutDown(square(move.to));
    // A promotion needs a second PutDown with the chosen piece. The sign of move.piece is dropped,
    // so either colour's code picks the same choice.
    if (report.kind == game::MoveReport::NeedsPromotion)
        report = core.PutDown(square(move.to),
            static_cast<game::PromotionChoice>(move.piece < 0 ? -move.piece : move.piece));
    // Both the pick-up and the put-down must succeed; otherwise the engine's move counts as
    // illegal and ends the session.
    if (up.kind != game::PickUpReport::Lifted || report.kind != game::MoveReport::Made)
        return EngineFault(engine::EngineProblem::IllegalMove);
    Carry(m_role.OwnMoveMade());
    return std::nullopt;
}

std::optional<int> PartnerSession::NextStep()
{
    // Checked first, so a finished game ends with status 0 even if the connection closes with it.
    if (GameOver()) {
        m_runner->Quit();
        m_out << "A játszma véget ért\n";
        return 0;
    }
    if (m_closed) {
        const std::string where = " (" + platform::QuotedInput(m_args.host) + ")";
        // The message depends on how the connection ended: login unanswered, login refused, or
        // lost during the game.
        if (m_loginUnanswered)
            return Fail("A szerver nem válaszolt a bejelentkezésre" + where);
        if (!m_role.LoggedIn())
            return Fail("A szerver nem fogadta a bejelentkezést" + where);
        return Fail("A kapcsolat megszűnt a játszma vége előtt");
    }
    const auto& history = m_state.game.history;
    // The machine's turn: the game has started, moving is allowed, a history exists and it has no
    // result yet.
    const bool ownTurn = m_state.net.GameStarted && m_state.input.MayMove && history
        && history->Current().result == 0;
    // Think is asked only once per turn. The deadline is set only when the player really started
    // thinking, from its answer time.
    if (ownTurn && !m_runner->Player().Thinking()) {
        m_runner->Send(m_runner->Player().Think(GameSoFar()));
        if (m_runner->Player().Thinking())
            m_engineDeadline
                = Clock::now() + std::chrono::milliseconds(m_runner->Player().AnswerTimeMs());
    }
    return std::nullopt;
}

std::optional<int> PartnerSession::ReadServer()
{
    std::string bytes;
    // Bytes that arrive with the closing read still go to the role before the disconnection is
    // reported, and only the first closing is reported.
    const bool open = m_socket.Receive(bytes);
    if (!bytes.empty())
        Carry(m_role.Read(bytes));
    if (!open && !m_closed) {
        m_socket.Close();
        m_closed = true;
        Carry(m_role.Disconnected());
    }
    return std::nullopt;
}

int PartnerSession::PollMs() const
{
    // The loop wakes at least once a second, or sooner for the earliest deadline.
    auto next = Clock::now() + std::chrono::seconds(1);
    for (const auto& deadline : { m_engineDeadline, m_loginDeadline, m_reassemblyDeadline })
        if (deadline && *deadline < next)
            next = *deadline;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
    // One millisecond is added so a truncated wait does not wake just before the deadline, and a
    // deadline well past gives 0. Example: 250.4 ms left truncates to 250 and polls for 251.
    return std::max(0, static_cast<int>(left.count()) + 1);
}

int PartnerSession::Run()
{
    if (auto status = StartEngine())
        return *status;
    if (auto status = Connect())
        return *status;
    for (;;) {
        if (auto status = NextStep())
            return *status;
        m_out.flush();
        // Both descriptors are watched for input. Any revents, hang-up or error included, leads to
        // a read, which then sees the closed stream.
        pollfd watched[2]
            = { { m_socket.Fd(), POLLIN, 0 }, { m_runner->Process().Fd(), POLLIN, 0 } };
        ::poll(watched, 2, PollMs());
        // Engine output is handled before server data within one wake-up.
        if (watched[1].revents != 0)
            if (auto status = ReadEngine())
                return *status;
        if (watched[0].revents != 0)
            ReadServer();
        const auto now = Clock::now();
        // Deadlines are checked after the reads, and each is reset before it fires so the role may
        // start it again.
        if (m_reassemblyDeadline && *m_reassemblyDeadline <= now) {
            m_reassemblyDeadline.reset();
            Carry(m_role.TimerFired(net::Timer::Reassembly));
        }
        if (m_loginDeadline && *m_loginDeadline <= now) {
            m_loginDeadline.reset();
            Carry(m_role.TimerFired(net::Timer::Login));
        }
        if (m_engineDeadline && *m_engineDeadline <= now) {
            m_engineDeadline.reset();
            // An engine that exceeds its answer time gets the player's Silent event, which may end
            // the session.
            if (auto status = TakeEngineEvent(m_runner->Player().Silent()))
                return *status;
        }
    }
}

} // namespace

int RunPartner(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    const std::optional<PartnerArgs> parsed = ParseArgs(args);
    if (!parsed) {
        err << "lanx-tool partner: expected " << PartnerUsage << ", L " << engine::MinLevel << '-'
            << engine::MaxLevel << '\n';
        return UsageError;
    }
    PartnerSession session(*parsed, out, err);
    // Run returns 0 after a finished game and 1 on any failure; that becomes the exit status.
    return session.Run();
}

} // namespace cli
