// lanx-tool partner end to end: the real command as a child process plays against the server
// role of the window, which runs here over a real TCP socket, with the scripted fake engine.

#include "files/game_file_writer.h"
#include "game/game_core.h"
#include "game/network_game.h"
#include "net/server_role.h"
#include "net/wire_codec.h"
#include "rules/game_history.h"
#include "rules/legal_moves.h"
#include "rules/make_move.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

#include <gtest/gtest.h>

// Declared so that posix_spawn passes this process's whole environment to the child, including
// LANX_FAKE_UCI, which is set just before each spawn.
extern char** environ;

namespace {

using namespace net;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// An unreadable or missing file yields an empty string, because the stream produces no characters.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// A listening socket on a free port of the loopback address.
int Listen(int& port)
{
    // The zero-initialised address leaves the port at 0, so the kernel picks a free one;
    // getsockname then writes the chosen port back into `address`.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Any failing step gives -1, and `port` is then left as it was.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    port = ntohs(address.sin_port);
    return fd;
}

// The partner command as a child process; its output goes to files.
class Partner {
public:
    // The fake engine's script name reaches the child only through LANX_FAKE_UCI. The variable is
    // set in this process before spawning, so `environ` carries it. argv points into `args`, which
    // lives until the spawn returns. In the child, stdout and stderr are truncated and reopened
    // onto this instance's own files with mode 0600.
    Partner(std::vector<std::string> args, const char* script)
        : m_out(OutputFile("out"))
        , m_err(OutputFile("err"))
    {
        ::setenv("LANX_FAKE_UCI", script, 1);
        // argv[0] is the tool's path and argv[1] the "partner" subcommand; the caller's arguments
        // follow.
        args.insert(args.begin(), { LANX_TOOL, "partner" });
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(
            &actions, STDOUT_FILENO, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(
            &actions, STDERR_FILENO, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // When spawning fails, m_pid stays -1: Status never reports an end, the destructor kills
        // nothing, and tests that wait on the partner run out their time limit.
        if (::posix_spawn(&m_pid, LANX_TOOL, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A child that Status has not yet reaped is killed and waited for, so no running process or
    // zombie outlives the test. Both output files are then removed.
    ~Partner()
    {
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        std::remove(m_out.c_str());
        std::remove(m_err.c_str());
    }
    // The exit status once it has ended.
    std::optional<int> Status()
    {
        // waitpid with WNOHANG returns at once. Once the child is reaped, its status is cached in
        // m_status, because a second waitpid on the same pid could not report it again.
        int status = 0;
        if (!m_status && m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return m_status;
    }
    std::string Out() const { return ReadAll(m_out); }
    std::string Err() const { return ReadAll(m_err); }

private:
    // Files of their own: ctest may run the tests of this file at once.
    static std::string OutputFile(const char* what)
    {
        // The counter is shared by every Partner in this process, and each constructor takes two
        // values. The first Partner in process 4242 gets partner_4242_0_out.txt and
        // partner_4242_1_err.txt, so no two files share a name.
        static int count = 0;
        return testing::TempDir() + "partner_" + std::to_string(::getpid()) + "_"
            + std::to_string(count++) + "_" + what + ".txt";
    }

    std::string m_out, m_err;
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// The window's server over a real socket: the role, its timers, one connection.
class Server {
public:
    // Members are built in declaration order, and that order matters: `game` refers to `state`,
    // and `role` refers to `game`. Mode and phase are set before any role call. If Listen fails,
    // m_listener is -1.
    Server()
    {
        state.GameMode = resources::GameMode::Server;
        state.WorkPhase = game::NetworkPlay;
        m_listener = Listen(port);
    }
    ~Server()
    {
        ::close(m_listener);
        if (m_connection >= 0)
            ::close(m_connection);
    }

    // This is the host:port argument the partner command is given.
    std::string Address() const { return "127.0.0.1:" + std::to_string(port); }

    // Runs the socket and the timers until `done` or the time is up.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s)
    {
        // `done` is checked before each round, so a condition that is already true returns at once
        // without polling. Each round waits up to 20 ms on the sockets, accepts, reads, and then
        // fires every timer whose deadline has passed. The result is false only when `limit` runs
        // out.
        const auto end = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > end)
                return false;
            // Without a connection, only the listener entry is passed to poll.
            pollfd watched[2] = { { m_listener, POLLIN, 0 }, { m_connection, POLLIN, 0 } };
            ::poll(watched, m_connection >= 0 ? 2 : 1, 20);
            if (watched[0].revents & POLLIN)
                Accept();
            // Any event is handled here, including a hang-up or an error; recv then returns 0 or
            // -1 and the connection is dropped.
            if (m_connection >= 0 && watched[1].revents != 0)
                ReadConnection();
            const auto now = Clock::now();
            // Each due timer is erased before its actions are carried. If those actions start the
            // same timer again, the new deadline is stored and is not erased afterwards.
            for (auto timer = m_timers.begin(); timer != m_timers.end();) {
                if (timer->second > now) {
                    ++timer;
                    continue;
                }
                const Timer which = timer->first;
                timer = m_timers.erase(timer);
                Carry(role.TimerFired(which));
            }
        }
        return true;
    }

    // Carries out the role's actions in their given order, as the window would. Messages are
    // written to the socket and also recorded in `sent`, even while no client is connected. Log
    // lines go to `log`, and timer starts and stops go to m_timers.
    void Carry(const Actions& actions)
    {
        for (const Action& action : actions) {
            if (const auto* send = std::get_if<SendMessage>(&action)) {
                sent.push_back(send->wire);
                if (m_connection >= 0)
                    ::send(m_connection, send->wire.data(), send->wire.size(), MSG_NOSIGNAL);
            } else if (const auto* line = std::get_if<LogLine>(&action)) {
                log.push_back(line->text);
            } else if (const auto* start = std::get_if<StartTimer>(&action)) {
                // The two game clocks are never scheduled, so no player runs out of time during a
                // test. Any other start sets a deadline `milliseconds` from now, replacing one
                // already pending.
                if (start->timer != Timer::OwnClock && start->timer != Timer::PartnerClock)
                    m_timers[start->timer]
                        = Clock::now() + std::chrono::milliseconds(start->milliseconds);
            } else if (const auto* stop = std::get_if<StopTimer>(&action)) {
                m_timers.erase(stop->timer);
            } else if (std::holds_alternative<CloseConnection>(action)) {
                Drop();
            }
        }
    }

    // The server's own player moves: the first legal move of the position.
    void MoveFirstLegal()
    {
        // A failing ASSERT here returns only from this helper; the calling test goes on.
        rules::MoveList moves;
        ASSERT_GT(rules::LegalMoves(state.game.history->Current(), moves), 0);
        Move(moves.moves[0]);
    }
    void Move(rules::PackedMove move)
    {
        // Splits a square code into its high and low nibble, e.g. 0x74 gives {7, 4}, the pair that
        // PickUp and PutDown take.
        const auto square = [](rules::SquareCode code) {
            return std::pair { code >> 4, code & 15 };
        };
        // The core makes the move on the shared `state` first; only then is the role told, so the
        // move it sends is already in the history. A pawn reaching promotion is always made a
        // queen.
        game::GameCore core(state);
        ASSERT_EQ(core.PickUp(square(move.from)).kind, game::PickUpReport::Lifted);
        auto report = core.PutDown(square(move.to));
        if (report.kind == game::MoveReport::NeedsPromotion)
            report = core.PutDown(square(move.to), game::PromotionChoice::Queen);
        ASSERT_EQ(report.kind, game::MoveReport::Made);
        Carry(role.OwnMoveMade());
    }
    void Declare(game::Declaration declaration)
    {
        // The result goes into `state` before the role hears of it, so the message the role sends
        // carries it.
        game::GameCore(state).DeclareResult(declaration);
        Carry(role.OwnResultDeclared());
    }

    bool OwnTurn() const
    {
        // Result 0 means the current position has no result yet.
        return state.net.GameStarted && state.input.MayMove
            && state.game.history->Current().result == 0;
    }
    std::uint8_t Result() const { return state.game.history->Current().result; }
    bool Logged(const std::string& prefix) const
    {
        // rfind(prefix, 0) == 0 tests whether the line starts with `prefix`.
        return std::any_of(log.begin(), log.end(),
            [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }

    int port = 0;
    game::ModeRunState state;
    game::NetworkGame game { state };
    // The role's time source is the number of milliseconds since this Server was built.
    ServerRole role { game, [begun = Clock::now()] {
                         return std::chrono::duration_cast<std::chrono::milliseconds>(
                             Clock::now() - begun)
                             .count();
                     } };
    std::vector<std::string> log, sent;

private:
    void Accept()
    {
        // SOCK_CLOEXEC keeps the accepted socket out of any Partner spawned later. Only one client
        // is served, and it is always reported to the role as connection 1.
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (m_connection >= 0) {
            ::close(fd);
            return;
        }
        m_connection = fd;
        Carry(role.ClientConnect(1, "127.0.0.1", 1));
    }
    void ReadConnection()
    {
        char buffer[4096];
        // The bytes are handed on in whatever chunks recv returns, at most 4096 at a time, with no
        // cutting at message boundaries.
        const ssize_t got = ::recv(m_connection, buffer, sizeof buffer, 0);
        if (got > 0) {
            Carry(role.ClientRead(1, std::string_view(buffer, static_cast<std::size_t>(got))));
            return;
        }
        // A return of 0 (peer closed) or an error closes the socket before the role hears of the
        // disconnect.
        Drop();
        Carry(role.ClientDisconnect(1, "127.0.0.1", 0));
    }
    void Drop()
    {
        if (m_connection >= 0)
            ::close(m_connection);
        m_connection = -1;
    }

    int m_listener = -1;
    int m_connection = -1;
    std::map<Timer, Clock::time_point> m_timers;
};

// Logs the server's player in and waits for the partner's login.
void LogIn(Server& server, Partner& partner)
{
    // PumpUntil stops early if the partner exits. The child's stderr is streamed into each failure
    // message so a failure shows why the partner stopped.
    server.Carry(server.role.LoginClick("Béla", "127.0.0.1"));
    ASSERT_TRUE(server.PumpUntil([&] { return server.role.LoggedIn() || partner.Status(); }))
        << partner.Err();
    ASSERT_TRUE(server.role.LoggedIn()) << partner.Err();
    // "N1" runs to the end of what arrived: the partner reads it before anything follows, as a
    // player's click on Start comes later.
    const auto until = Clock::now() + 300ms;
    server.PumpUntil([&] { return Clock::now() > until; });
}

// The server's player and the machine take turns until `moves` of the server's are made; every
// move of the machine arrives legal.
void PlayMoves(Server& server, Partner& partner, int moves)
{
    // Each round first waits for the machine's reply, shown by the server's turn coming back, and
    // then moves. With moves = 3, the server moves three times and the machine replies three
    // times, so the history holds 7 positions including the start.
    for (int i = 0; i < moves; ++i) {
        ASSERT_TRUE(server.PumpUntil([&] { return server.OwnTurn() || partner.Status(); }))
            << partner.Err();
        ASSERT_TRUE(server.OwnTurn()) << partner.Err();
        server.MoveFirstLegal();
    }
    // This last wait lets the machine's reply to the final move arrive, so that it too is checked
    // by the log expectations below.
    ASSERT_TRUE(server.PumpUntil([&] { return server.OwnTurn() || partner.Status(); }));
    EXPECT_FALSE(server.Logged("Szabálytalan lépés"));
    EXPECT_FALSE(server.Logged("Nem várt üzenet"));
}

// The test name suffix, the declaration the server's player makes, and the result code expected
// both in the history and in the partner's "k(score): " output.
struct EndRow {
    const char* name;
    game::Declaration declaration;
    std::uint8_t code;
};

class PartnerEnds : public testing::TestWithParam<EndRow> { };

// After three moves each, the history has seven positions and White, the server's side here, is to
// move. That is why the rows expect WhiteResigned and DrawWhiteToMove. The partner must then exit
// with 0, print nothing on stderr, and print the code.
TEST_P(PartnerEnds, WhenTheServersPlayerDeclaresAResult)
{
    Server server;
    Partner partner({ server.Address(), "--engine", FAKE_UCI_ENGINE, "--level", "1" }, "normal");
    LogIn(server, partner);
    EXPECT_EQ(server.state.net.clientName, "Fake 1. szint") << "the engine and its level";
    server.Carry(server.role.StartClick());
    PlayMoves(server, partner, 3);
    EXPECT_EQ(server.state.game.history->Size(), 7u) << "three moves each";
    server.Declare(GetParam().declaration);
    EXPECT_EQ(server.Result(), GetParam().code);
    ASSERT_TRUE(server.PumpUntil([&] { return partner.Status().has_value(); }));
    EXPECT_EQ(partner.Status(), 0) << partner.Err();
    EXPECT_EQ(partner.Err(), "");
    EXPECT_NE(partner.Out().find("k(score): " + std::to_string(GetParam().code)), std::string::npos)
        << partner.Out();
}

const EndRow EndRows[] = {
    { "Resignation", game::Declaration::Resign, rules::ResultCode::WhiteResigned },
    { "Draw", game::Declaration::Draw, rules::ResultCode::DrawWhiteToMove },
};

// Each instance is named after its row, e.g.
// Partner/PartnerEnds.WhenTheServersPlayerDeclaresAResult/Resignation.
INSTANTIATE_TEST_SUITE_P(Partner, PartnerEnds, testing::ValuesIn(EndRows),
    [](const testing::TestParamInfo<EndRow>& row) { return std::string(row.param.name); });

// The "lost" script at level 8. The nick replaces the engine name as the client name, and
// ColourFlip before start gives the machine White. The loop ends as soon as a result is set
// instead of the server's turn coming back.
TEST(Partner, ResignsAClearlyLostGameAsWhite)
{
    Server server;
    Partner partner(
        { server.Address(), "--nick", "Gépi Gábor", "--engine", FAKE_UCI_ENGINE, "--level", "8" },
        "lost");
    LogIn(server, partner);
    EXPECT_EQ(server.state.net.clientName, "Gépi Gábor");
    server.Carry(server.role.ColourFlip());
    server.Carry(server.role.StartClick());
    // The partner ends only once the game has, and the server reads all it sent before.
    for (;;) {
        ASSERT_TRUE(server.PumpUntil([&] { return server.OwnTurn() || server.Result() != 0; }))
            << partner.Err();
        if (!server.OwnTurn())
            break;
        server.MoveFirstLegal();
    }
    EXPECT_EQ(server.Result(), rules::ResultCode::WhiteResigned);
    EXPECT_EQ(server.state.game.history->Size(), 7u)
        << "three moves, then the fourth search resigns";
    ASSERT_TRUE(server.PumpUntil([&] { return partner.Status().has_value(); }));
    EXPECT_EQ(partner.Status(), 0) << partner.Err();
}

// Saving the game during play ends the partner with status 0 while the game stays without a
// result.
TEST(Partner, EndsWhenTheServerSavesTheGameToGoOnLater)
{
    Server server;
    Partner partner({ server.Address(), "--engine", FAKE_UCI_ENGINE, "--level", "2" }, "normal");
    LogIn(server, partner);
    server.Carry(server.role.StartClick());
    PlayMoves(server, partner, 2);
    server.Carry(server.role.GameSaved("parti.Lanx", true));
    ASSERT_TRUE(server.PumpUntil([&] { return partner.Status().has_value(); }));
    EXPECT_EQ(partner.Status(), 0) << partner.Err();
    EXPECT_EQ(server.Result(), 0) << "the game goes on another day";
}

TEST(Partner, AnEngineFaultStopsTheGameAsItStandsWithOneLine)
{
    // Each row runs a fresh server and partner with one fake engine script. The partner must exit
    // with 1 and print exactly one stderr line that starts with the row's prefix.
    const std::pair<const char*, const char*> rows[] = {
        { "crash", "lanx-tool partner: A sakkmotor váratlanul leállt: " },
        { "illegal", "lanx-tool partner: A sakkmotor szabálytalan lépést küldött: " },
    };
    for (const auto& [script, line] : rows) {
        Server server;
        Partner partner({ server.Address(), "--engine", FAKE_UCI_ENGINE }, script);
        LogIn(server, partner);
        server.Carry(server.role.StartClick());
        // The server moves once; the engine's fault comes while it answers, so the history stays
        // at 2 positions.
        server.MoveFirstLegal();
        ASSERT_TRUE(server.PumpUntil([&] { return partner.Status().has_value(); })) << script;
        EXPECT_EQ(partner.Status(), 1) << script;
        const std::string said = partner.Err();
        EXPECT_EQ(said.rfind(line, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // No move came; the server's player was told why in the chat.
        EXPECT_EQ(server.state.game.history->Size(), 2u) << script;
        // What the partner sent before it ended is read after its end.
        EXPECT_TRUE(server.PumpUntil([&] { return server.Logged("<-- A sakkmotor"); }, 5s))
            << script;
    }
}

// Runs only when a real engine is installed at that path. The server's player always takes the
// first legal move; once the history passes 300 positions it resigns instead. The next wait then
// returns at once, because a result is set, and the loop ends.
TEST(Partner, StockfishPlaysAWholeGameAtLevelOne)
{
    const std::string stockfish = "/usr/games/stockfish";
    if (::access(stockfish.c_str(), X_OK) != 0)
        GTEST_SKIP() << "stockfish is not installed";
    Server server;
    Partner partner({ server.Address(), "--engine", stockfish, "--level", "1" }, "normal");
    LogIn(server, partner);
    server.Carry(server.role.StartClick());
    // The server's player makes the first legal move each time, a weak enough opponent; a game
    // that goes on too long is resigned.
    for (;;) {
        ASSERT_TRUE(server.PumpUntil([&] { return server.OwnTurn() || server.Result() != 0; }))
            << partner.Err();
        if (!server.OwnTurn())
            break;
        if (server.state.game.history->Size() > 300)
            server.Declare(game::Declaration::Resign);
        else
            server.MoveFirstLegal();
    }
    ASSERT_TRUE(server.PumpUntil([&] { return partner.Status().has_value(); }));
    EXPECT_EQ(partner.Status(), 0) << partner.Err();
    EXPECT_NE(server.Result(), 0);
    EXPECT_FALSE(server.Logged("Szabálytalan lépés"));
    EXPECT_FALSE(server.Logged("Nem várt üzenet"));
}

// The bytes of a saved game of these moves (from, to, the kind on `to`).
std::string SavedGame(std::initializer_list<std::tuple<int, int, int>> moves)
{
    // Each move is made on a fresh history and then stepped to, so the next move is made from the
    // new position. The header gets fixed names and clocks, and white is shown at the bottom.
    rules::GameHistory history = rules::NewGameHistory();
    for (auto [from, to, kind] : moves) {
        rules::MakeMove(history, static_cast<rules::SquareCode>(from),
            static_cast<rules::SquareCode>(to), kind);
        history.StepNext();
    }
    files::SaveFields fields;
    files::SetNamesAndClocks(fields.header, "Béla", "Gép", "00:01:00", "00:02:00");
    fields.whiteAtBottom = 1;
    return files::BuildNetworkGameFile(fields, history);
}

// The server continues a saved game, sent over as the window's "Visszatöltés" sends it.
void Continue(Server& server, const std::string& bytes)
{
    // The three calls must come in this order: open the load, hand over the file, then continue.
    // The wait runs until the transfer has left both Waiting and Receiving, and only the Done
    // stage lets the game start.
    server.Carry(server.role.OpenContinuationLoad());
    server.Carry(server.role.TakeContinuationFile("parti.Lanx", bytes));
    server.Carry(server.role.ContinueSavedGame());
    ASSERT_TRUE(server.PumpUntil([&] {
        return server.role.Stage() != TransferStage::Waiting
            && server.role.Stage() != TransferStage::Receiving;
    }));
    ASSERT_EQ(server.role.Stage(), TransferStage::Done);
    server.Carry(server.role.StartClick());
}

// After three saved moves, Black is to move, so the machine replies at once; its one move makes
// the history 5 positions.
TEST(Partner, TakesAContinuedSavedGameAndPlaysOnInIt)
{
    Server server;
    Partner partner({ server.Address(), "--engine", FAKE_UCI_ENGINE }, "normal");
    LogIn(server, partner);
    // 1. e4 e5 2. Hf3: the machine plays black and is to move.
    Continue(server, SavedGame({ { 0x41, 0x43, 5 }, { 0x46, 0x44, 5 }, { 0x60, 0x52, 4 } }));
    ASSERT_TRUE(server.PumpUntil([&] { return server.OwnTurn() || partner.Status(); }));
    EXPECT_EQ(server.state.game.history->Size(), 5u) << partner.Err();
    EXPECT_FALSE(server.Logged("Szabálytalan lépés"));
    server.Declare(game::Declaration::Resign);
    ASSERT_TRUE(server.PumpUntil([&] { return partner.Status().has_value(); }));
    EXPECT_EQ(partner.Status(), 0) << partner.Err();
}

TEST(Partner, ConfirmsTheMateThatEndsTheGame)
{
    Server server;
    Partner partner({ server.Address(), "--engine", FAKE_UCI_ENGINE }, "normal");
    LogIn(server, partner);
    // 1. e4 e5 2. Fc4 Hc6 3. Vh5 Hf6: White mates on f7.
    Continue(server,
        SavedGame({ { 0x41, 0x43, 5 }, { 0x46, 0x44, 5 }, { 0x50, 0x23, 2 }, { 0x17, 0x25, 4 },
            { 0x30, 0x74, 3 }, { 0x67, 0x55, 4 } }));
    ASSERT_TRUE(server.OwnTurn());
    server.Move({ 0x74, 0x56, 3, rules::MoveKind::Normal });
    EXPECT_EQ(server.Result(), rules::ResultCode::BlackMated);
    ASSERT_TRUE(server.PumpUntil([&] { return partner.Status().has_value(); }));
    EXPECT_EQ(partner.Status(), 0) << partner.Err();
    EXPECT_EQ(server.sent.back().rfind("L", 0), 0u);
    EXPECT_TRUE(server.PumpUntil([&] { return server.Logged("k(score): 4"); }, 5s))
        << "the partner's confirmation closed the game";
}

TEST(Partner, ARefusedLoginAndNoServerAreOneLineAndStatusOne)
{
    {
        // A server that takes the connection and closes it at once, as one refuses a second
        // partner.
        int port = 0;
        // A bare listener without a role: the connection is accepted and closed at once, and the
        // partner must report the refused login naming the host. The partner is polled every 10 ms
        // for up to 10 s.
        const int listener = Listen(port);
        Partner partner(
            { "127.0.0.1:" + std::to_string(port), "--engine", FAKE_UCI_ENGINE }, "normal");
        pollfd wait { listener, POLLIN, 0 };
        ASSERT_GT(::poll(&wait, 1, 10000), 0);
        ::close(::accept(listener, nullptr, nullptr));
        const auto end = Clock::now() + 10s;
        while (!partner.Status() && Clock::now() < end)
            std::this_thread::sleep_for(10ms);
        ::close(listener);
        EXPECT_EQ(partner.Status(), 1);
        EXPECT_EQ(partner.Err(),
            "lanx-tool partner: A szerver nem fogadta a bejelentkezést (\"127.0.0.1\")\n");
    }
    {
        int port = 0;
        ::close(Listen(port));
        Partner partner(
            { "127.0.0.1:" + std::to_string(port), "--engine", FAKE_UCI_ENGINE }, "normal");
        const auto end = Clock::now() + 10s;
        while (!partner.Status() && Clock::now() < end)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(partner.Status(), 1);
        EXPECT_EQ(partner.Err().rfind("lanx-tool partner: Nincs szerver ezen a címen", 0), 0u)
            << partner.Err();
    }
}

} // namespace
