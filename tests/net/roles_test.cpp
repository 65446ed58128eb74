// The server and the client role playing against each other in memory: each role's messages
// are fed to the other as the socket would deliver them, and each timer the roles start can
// be fired by hand.

#include "files/game_file_reader.h"
#include "files/game_file_writer.h"
#include "game/game_core.h"
#include "game/game_operations.h"
#include "game/move_attempt.h"
#include "game/move_list.h"
#include "net/client_role.h"
#include "net/server_role.h"
#include "net/wire_codec.h"
#include "rules/fen.h"
#include "rules/legal_moves.h"
#include "rules/make_move.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <random>
#include <set>

#include <gtest/gtest.h>

namespace {

using namespace net;

// Addresses the roles receive and log; no socket is opened.
const char* const ServerAddress = "10.0.0.1";
const char* const ClientAddress = "10.0.0.2";
// The only connection number that `Take` turns into a dropped line when a role closes it.
constexpr int Connection = 7;

// A server and a client joined by an in-memory connection.
class Match {
public:
    // `OneReadEach` delivers each sent message as a read of its own; `Coalesced` joins everything
    // waiting in a pipe into one read.
    enum class Delivery { OneReadEach, Coalesced };

    explicit Match(Delivery delivery = Delivery::OneReadEach)
        : m_delivery(delivery)
    {
        // Both sides begin in network play, each in its own mode.
        serverState.GameMode = resources::GameMode::Server;
        serverState.WorkPhase = game::NetworkPlay;
        clientState.GameMode = resources::GameMode::Client;
        clientState.WorkPhase = game::NetworkPlay;
    }

    // Carries out a role's actions; sends wait in the pipe until Pump.
    void FromServer(const Actions& actions) { Take(actions, true); }
    // Actions are only recorded and queued; nothing is delivered until `Pump`.
    void FromClient(const Actions& actions) { Take(actions, false); }
    // The comma operator runs the actions first and then delivers everything they started.
    void Server(const Actions& actions) { FromServer(actions), Pump(); }
    void Client(const Actions& actions) { FromClient(actions), Pump(); }

    // Delivers everything under way, then lets waiting readers time out.
    void Pump()
    {
        // Runs until nothing is queued. Queued events go first, then client-bound and server-bound
        // messages, and then the reassembly timers. Only the reassembly timers fire by themselves;
        // every other timer stays in its set until a test fires it.
        while (!m_events.empty() || !m_toClient.empty() || !m_toServer.empty() || TimerDue()) {
            if (!m_events.empty()) {
                auto event = std::move(m_events.front());
                m_events.pop_front();
                // An event may connect or drop the line and so queue further sends, which the loop
                // also delivers.
                event();
            } else if (!m_toClient.empty()) {
                // A message in the client-bound pipe is read by the client, and the client's reply
                // actions are taken in turn.
                FromClient(client.Read(Next(m_toClient)));
            } else if (!m_toServer.empty()) {
                // The server reads everything on the one connection number.
                FromServer(server.ClientRead(Connection, Next(m_toServer)));
            } else if (serverTimers.contains(Timer::Reassembly)) {
                // The timer is erased before it fires, so the role must start it again if it still
                // wants to wait.
                serverTimers.erase(Timer::Reassembly);
                FromServer(server.TimerFired(Timer::Reassembly));
            } else {
                clientTimers.erase(Timer::Reassembly);
                FromClient(client.TimerFired(Timer::Reassembly));
            }
        }
    }

    // Both players log in, the client first.
    void Login(const std::string& serverName = "Béla", const std::string& clientName = "Anna")
    {
        // Must be set before the client's click: the connect event passes the box's text to
        // `Connected`.
        clientNicknameBox = clientName;
        // The client asks to connect; its `ConnectTo` action queues the connect event, which
        // `Pump` runs.
        Client(client.OnlineClick(true, "localhost"));
        Server(server.LoginClick(serverName, ServerAddress));
    }

    void Start() { Server(server.StartClick()); }

    // The local player of one side moves with the mouse, as the board would make the move.
    bool Move(bool onServer, const char* from, const char* to,
        std::optional<game::PromotionChoice> promotion = {})
    {
        game::ModeRunState& state = onServer ? serverState : clientState;
        // The board's squares are pairs of file and rank counted from zero, for example ("e",2)
        // becomes (4,1).
        auto square = [](const char* name) { return std::pair { name[0] - 'a', name[1] - '1' }; };
        auto up = game::GameCore(state).PickUp(square(from));
        // Picking up fails when it is not this side's turn or there is nothing of its own on the
        // square.
        if (up.kind != game::PickUpReport::Lifted)
            return false;
        auto report = game::GameCore(state).PutDown(square(to));
        // A promotion is first reported as needing a piece; the second put-down supplies the
        // choice, which may be empty.
        if (report.kind == game::MoveReport::NeedsPromotion)
            report = game::GameCore(state).PutDown(square(to), promotion);
        if (report.kind != game::MoveReport::Made)
            return false;
        // Only a move the board has made is reported to the role, which then sends it.
        if (onServer)
            Server(server.OwnMoveMade());
        else
            Client(client.OwnMoveMade());
        return true;
    }

    void Declare(bool onServer, game::Declaration declaration)
    {
        // The declaration is made on that side's own game first, and the role is told afterwards
        // so it can send it.
        game::GameCore(onServer ? serverState : clientState).DeclareResult(declaration);
        if (onServer)
            Server(server.OwnResultDeclared());
        else
            Client(client.OwnResultDeclared());
    }

    void DropConnection()
    {
        // Cleared first, so a role that still tries to send during its own notice fails the
        // assertion in `Send`.
        m_connected = false;
        // Messages still under way are lost, just as on a broken line.
        m_toClient.clear();
        m_toServer.clear();
        FromClient(client.Disconnected());
        // The server is told that no connection is left active.
        FromServer(server.ClientDisconnect(Connection, ClientAddress, 0));
        Pump();
    }

    static bool Has(const std::vector<std::string>& log, const std::string& line)
    {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    // How many of the recorded actions are of one kind.
    template <class A> static int CountOf(const Actions& done)
    {
        return static_cast<int>(std::count_if(done.begin(), done.end(),
            [](const Action& a) { return std::holds_alternative<A>(a); }));
    }

    // The last text one side put into `Label3`.
    static std::string LastStatus(const Actions& done)
    {
        // Searches from the end, so a later status text wins; with no status text, the result is
        // empty.
        const auto status = std::find_if(done.rbegin(), done.rend(),
            [](const Action& a) { return std::holds_alternative<SetStatusText>(a); });
        return status == done.rend() ? std::string() : std::get<SetStatusText>(*status).text;
    }

    // Matches an action of the wanted kind on the same control. Only `SetEnabled` and `SetVisible`
    // have a `Same`, so only those kinds can be asked for.
    template <class A> static bool Did(const Actions& done, const A& wanted)
    {
        return std::any_of(done.begin(), done.end(), [&](const Action& a) {
            const auto* got = std::get_if<A>(&a);
            return got && got->control == wanted.control && Same(*got, wanted);
        });
    }
    static bool Same(const SetEnabled& a, const SetEnabled& b) { return a.enabled == b.enabled; }
    static bool Same(const SetVisible& a, const SetVisible& b) { return a.visible == b.visible; }

    // The FEN of a side's current position, for comparing the two boards.
    std::string Fen(bool onServer) const
    {
        const auto& state = onServer ? serverState : clientState;
        return rules::FenFromNode(state.game.history->Current());
    }

    // Milliseconds as both roles read them; tests move it forward by hand to measure thinking
    // time.
    std::int64_t now = 0;
    // Members are built in the order they are declared: each state comes before the game bound to
    // it, and each game before its role.
    game::ModeRunState serverState;
    game::ModeRunState clientState;
    game::NetworkGame serverGame { serverState };
    game::NetworkGame clientGame { clientState };
    ServerRole server { serverGame, [this] { return now; } };
    ClientRole client { clientGame, [this] { return now; } };
    // The nickname the client connects with; `Login` overwrites it.
    std::string clientNicknameBox = "Anna";
    std::vector<std::string> serverLog, clientLog;
    // Every action each side took, in order, including the ones handled below.
    Actions serverDone, clientDone;
    std::vector<std::string> sentByServer, sentByClient;
    // Timers each role has started and not stopped.
    std::set<Timer> serverTimers, clientTimers;

private:
    // Only the reassembly timers keep `Pump` going.
    bool TimerDue() const
    {
        return serverTimers.contains(Timer::Reassembly) || clientTimers.contains(Timer::Reassembly);
    }

    // Takes one message, or everything waiting when delivery is coalesced, as the text of a single
    // read.
    std::string Next(std::deque<std::string>& pipe)
    {
        std::string text;
        if (m_delivery == Delivery::Coalesced) {
            for (const std::string& wire : pipe)
                text += wire;
            pipe.clear();
        } else {
            text = std::move(pipe.front());
            pipe.pop_front();
        }
        return text;
    }

    // Every action is recorded first, and then the ones that have an effect here are carried out.
    void Take(const Actions& actions, bool fromServer)
    {
        for (const Action& action : actions) {
            (fromServer ? serverDone : clientDone).push_back(action);
            std::set<Timer>& timers = fromServer ? serverTimers : clientTimers;
            if (const auto* line = std::get_if<LogLine>(&action))
                (fromServer ? serverLog : clientLog).push_back(line->text);
            else if (const auto* send = std::get_if<SendMessage>(&action))
                Send(fromServer, send->wire);
            else if (const auto* start = std::get_if<StartTimer>(&action))
                timers.insert(start->timer);
            else if (const auto* stop = std::get_if<StopTimer>(&action))
                timers.erase(stop->timer);
            else if (std::holds_alternative<ConnectTo>(action))
                m_events.push_back([this] { Connect(); });
            else if (std::holds_alternative<Disconnect>(action)
                || (std::holds_alternative<CloseConnection>(action)
                    && std::get<CloseConnection>(action).connection == Connection))
                m_events.push_back([this] {
                    // The line may already be down by the time the event runs, and dropping it
                    // twice would send the notices twice.
                    if (m_connected)
                        DropConnection();
                });
        }
    }

    void Send(bool fromServer, const std::string& wire)
    {
        // A fatal assertion in a helper only ends the helper, so the test goes on and reports this
        // failure.
        ASSERT_TRUE(m_connected) << "a role sent to a partner it knows is gone";
        (fromServer ? sentByServer : sentByClient).push_back(wire);
        (fromServer ? m_toClient : m_toServer).push_back(wire);
    }

    // Both roles hear of the connection in this order, server first.
    void Connect()
    {
        m_connected = true;
        // The server sees one active connection.
        FromServer(server.ClientConnect(Connection, ClientAddress, 1));
        FromClient(client.Connected(ClientAddress, true, clientNicknameBox));
    }

    Delivery m_delivery;
    bool m_connected = false;
    std::deque<std::function<void()>> m_events;
    std::deque<std::string> m_toClient, m_toServer;
};

TEST(Login, DifferentNamesAreAgreedAndTheBoardsPrepared)
{
    Match m;
    m.Login();
    EXPECT_TRUE(Match::Has(m.serverLog, "10.0.0.2: Connected"));
    EXPECT_TRUE(Match::Has(m.serverLog, "Kapcsolási idő (ms): 0"));
    EXPECT_TRUE(Match::Has(m.serverLog, "10.0.0.1: Bejelentkezve - Béla"));
    EXPECT_TRUE(Match::Has(m.serverLog, "NickName: 10.0.0.1 - Béla"));
    EXPECT_TRUE(Match::Has(m.serverLog, "NickName: 10.0.0.2 - Anna"));
    EXPECT_TRUE(Match::Has(m.serverLog, "Indítás:   START - Játszma indítása"));
    EXPECT_TRUE(Match::Has(m.clientLog, "Kapcsolódva localhost - My Ip: 10.0.0.2"));
    EXPECT_TRUE(Match::Has(m.clientLog, "NickName: saját(Anna)"));
    EXPECT_TRUE(Match::Has(m.clientLog, "NickName: partner(Béla)"));
    EXPECT_TRUE(Match::Has(m.clientLog, "   ---   Egyeztess SERVER-rel (Indítható?)"));
    // Before Start, the only message the server sends is the one with its nickname, where "é"
    // travels as the single byte 0xE9.
    EXPECT_EQ(m.sentByServer, std::vector<std::string> { "N1B\xE9la" });
    EXPECT_TRUE(m.server.LoggedIn());
    EXPECT_TRUE(m.client.LoggedIn());
    EXPECT_EQ(m.client.ReadyFor(), ClientRole::Ready::NewGame);
    // The client takes the side the server leaves it, and its board is oriented for that side.
    EXPECT_EQ(m.clientState.board.WhiteAtBottom, 0);
    EXPECT_EQ(m.serverState.input.MayMove, 0) << "no move before Start";
    // Only one timer is started on the server, and it is stopped again once the login completes.
    EXPECT_EQ(Match::CountOf<StartTimer>(m.serverDone), 1) << "the login watchdog";
    EXPECT_FALSE(m.serverTimers.contains(Timer::Login));
}

struct NamesRow {
    const char* name;
    std::string serverBox, clientBox, serverName, clientName;
};

class Nicknames : public testing::TestWithParam<NamesRow> { };

// Both sides must end up holding the same pair of names.
TEST_P(Nicknames, BothSidesAgreeOnTheSameNames)
{
    const NamesRow& row = GetParam();
    Match m;
    m.Login(row.serverBox, row.clientBox);
    EXPECT_EQ(m.serverState.net.serverName, row.serverName);
    EXPECT_EQ(m.serverState.net.clientName, row.clientName);
    EXPECT_EQ(m.clientState.net.serverName, row.serverName);
    EXPECT_EQ(m.clientState.net.clientName, row.clientName);
    // Both names get a prefix only when they clash, so the "0_" prefix shows a clash.
    const bool clash = row.serverName.starts_with("0_");
    EXPECT_EQ(Match::Has(m.serverLog, "NickName egyezőség miatt prefix"), clash);
    EXPECT_EQ(Match::Has(m.clientLog, "Felülírt NickName: saját(" + row.clientName + ")"), clash);
}

// Each row gives the two boxes as typed and the names both sides must settle on.
const NamesRow NamesRows[] = {
    { "Different", "Béla", "Anna", "Béla", "Anna" },
    { "Equal", "Anna", "Anna", "0_Anna", "1_Anna" },
    { "EqualOfTwentyCharacters", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST",
        "0_ABCDEFGHIJKLMNOPQR", "1_ABCDEFGHIJKLMNOPQR" },
    { "EmptyBoxes", "", "", "0_NickName", "1_NickName" },
    { "LeadingBlank", " x", "Anna", "NickName", "Anna" },
    { "LongAccentedName", "Árvíztűrő tükörfúrógép", "Anna", "Árvíztűrő tükörfúróg", "Anna" },
};

// Names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Login, Nicknames, testing::ValuesIn(NamesRows),
    [](const testing::TestParamInfo<NamesRow>& row) { return std::string(row.param.name); });

TEST(Login, AClientThatLogsInFirstWaitsForTheServersLogin)
{
    Match m;
    m.Client(m.client.OnlineClick(true, "localhost"));
    // The server says nothing until its own user logs in.
    EXPECT_TRUE(m.sentByServer.empty());
    EXPECT_FALSE(m.server.LoggedIn());
    m.Server(m.server.LoginClick("Béla", ServerAddress));
    // Its login then sends the one name message, and the client completes its login.
    EXPECT_EQ(m.sentByServer.size(), 1u);
    EXPECT_TRUE(m.client.LoggedIn());
}

TEST(Login, AClientWhoseLoginGoesUnansweredGivesUpAndMayTryAgain)
{
    Match m;
    m.Client(m.client.OnlineClick(true, "localhost"));
    // The client's wait for an answer is a timer that only the test fires.
    ASSERT_TRUE(m.clientTimers.contains(Timer::Login));
    // Cleared so that only what the timeout causes is checked.
    m.clientDone.clear();
    m.Client(m.client.TimerFired(Timer::Login));
    EXPECT_TRUE(
        Match::Has(m.clientLog, "SERVER nem válaszol a bejelentkezésre - kapcsolat bontva"));
    EXPECT_TRUE(Match::Has(m.clientLog, "ÚJRAPRÓBÁLÁS: Online bejelölése"));
    EXPECT_FALSE(Match::Has(m.clientLog, "KILÉPÉS: Jobb felső X gomb"));
    EXPECT_FALSE(m.client.PartnerPresent());
    // The connection controls are shown again, so the user can try again.
    EXPECT_TRUE(Match::Did(m.clientDone, SetVisible { Control::Connection, true }));
    EXPECT_TRUE(Match::Did(m.clientDone, SetVisible { Control::ServerAddressEntry, true }));
    // Giving up on the login does not make the program expect to close.
    EXPECT_EQ(m.clientState.ExitState, game::GameRunning);

    // The second try meets a server that answers.
    m.Server(m.server.LoginClick("Béla", ServerAddress));
    // The second click meets a server that has logged in, so this time the answer comes.
    m.Client(m.client.OnlineClick(true, "localhost"));
    EXPECT_TRUE(m.client.LoggedIn());
    EXPECT_FALSE(m.clientTimers.contains(Timer::Login)) << "the answer ends the wait";
    m.Client(m.client.TimerFired(Timer::Login));
    EXPECT_TRUE(m.client.PartnerPresent()) << "a late tick changes nothing";
}

TEST(Login, APartnerThatSaysNothingIsDroppedByTheWatchdog)
{
    Match m;
    // A raw connection on its own number, with no login following it.
    m.Server(m.server.ClientConnect(3, "10.0.0.9", 1));
    EXPECT_TRUE(m.serverTimers.contains(Timer::Login));
    m.serverDone.clear();
    m.Server(m.server.TimerFired(Timer::Login));
    EXPECT_TRUE(Match::Has(m.serverLog, "10.0.0.9 TIMEOUT - Kényszerbontás"));
    // The watchdog closes the connection, but the disconnect must be reported here by hand,
    // because `Take` acts only on connection 7.
    ASSERT_EQ(Match::CountOf<CloseConnection>(m.serverDone), 1);
    m.Server(m.server.ClientDisconnect(3, "10.0.0.9", 0));
    EXPECT_TRUE(Match::Has(m.serverLog, "10.0.0.9: Disconnected - Activ: 0"));
    EXPECT_FALSE(m.server.PartnerPresent());
}

TEST(Login, ConnectionsBesideOrAfterThePartnerAreRefused)
{
    Match m;
    m.Login();
    m.serverDone.clear();
    // A second connection while the partner is logged in is closed at once.
    m.Server(m.server.ClientConnect(8, "10.0.0.3", 2));
    EXPECT_EQ(Match::CountOf<CloseConnection>(m.serverDone), 1);
    m.Server(m.server.ClientDisconnect(8, "10.0.0.3", 1));
    EXPECT_TRUE(Match::Has(m.serverLog, "10.0.0.3: (második belépő) Disconnected - Activ: 1"));

    // Once the partner has gone, its own address is refused too until the server is restarted.
    m.DropConnection();
    m.Server(m.server.ClientConnect(9, ClientAddress, 1));
    EXPECT_TRUE(
        Match::Has(m.serverLog, "10.0.0.2: Reconnect csak SERVER ÚJRAINDÍTÁSA után lehetséges"));
    EXPECT_TRUE(m.server.ReconnectRefused());
}

TEST(Login, TheActiveCountNamesTheLiveConnectionsAndIsNeverNegative)
{
    Match m;
    m.Server(m.server.ClientConnect(3, "10.0.0.9", 1));
    // A negative active count from the socket layer is logged as 0.
    m.Server(m.server.ClientDisconnect(3, "10.0.0.9", -1));
    EXPECT_EQ(m.serverLog.back(), "10.0.0.9: Disconnected - Activ: 0");
    // The connection after a connect-and-close is the partner, not a second one.
    m.Login();
    EXPECT_TRUE(m.server.LoggedIn());
    EXPECT_TRUE(Match::Has(m.serverLog, "10.0.0.2: Connected"));
}

TEST(Login, ADisqualifiedAddressCannotComeBack)
{
    Match m;
    m.Login();
    // Disqualifying closes the partner, and its address can no longer log in.
    m.Server(m.server.Disqualify(ClientAddress, 1));
    EXPECT_TRUE(Match::Has(m.serverLog, "10.0.0.2: Diszkvalifikálva - Activ: 0"));
    EXPECT_FALSE(m.server.LoggedIn());
    EXPECT_EQ(m.serverLog.back(), "10.0.0.2: Disconnected - Activ: 0") << "a kick is expected";
    m.Server(m.server.ClientConnect(9, ClientAddress, 1));
    EXPECT_EQ(m.serverLog.back(), "10.0.0.2: Diszkvalifikálva lett");
}

TEST(SocketErrors, AreLoggedAndTheSocketClosed)
{
    Match m;
    // An error on a connection that is not the partner is logged with its code and event number.
    m.Server(m.server.ClientError(4, "10.0.0.66", 10053, 2));
    EXPECT_EQ(m.serverLog.back(), "Socket.RemoteAddress: 10.0.0.66: KALÓZ-Error 10053  EEvent: 2");
    m.Login();
    m.serverDone.clear();
    // An error on the partner's connection ends the line, the transfer state and the connection.
    m.Server(m.server.ClientError(Connection, ClientAddress, 10054, 1));
    EXPECT_TRUE(Match::Has(m.serverLog, "KAPCSOLAT MEGSZAKADT(Error)  - Disconnect-->HALT"));
    EXPECT_TRUE(Match::Has(m.serverLog, "Socket.RemoteAddress: 10.0.0.2: VONALSZAKADÁS"));
    EXPECT_FALSE(m.server.TransferRunning()) << "no transfer is left waiting";
    EXPECT_EQ(Match::CountOf<CloseConnection>(m.serverDone), 1);
    m.Client(m.client.Error(10061, 3));
    // A failed connect logs the error line and then one line of advice.
    ASSERT_GE(m.clientLog.size(), 2u);
    EXPECT_EQ(m.clientLog[m.clientLog.size() - 2], "Error 10061  EEvent: 3");
    EXPECT_EQ(m.clientLog.back(),
        "Nincs szerver ezen a címen: ellenőrizd a címet, és hogy a szerver el van-e indítva");
    // A lost line explains itself elsewhere; only a failed connect gets the words.
    const std::size_t lines = m.clientLog.size();
    m.Client(m.client.Error(10054, 4));
    EXPECT_EQ(m.clientLog.size(), lines + 1);
    // No route to the address: the socket library calls it a general error.
    m.Client(m.client.Error(10050, 0));
    ASSERT_GE(m.clientLog.size(), 2u);
    EXPECT_EQ(m.clientLog[m.clientLog.size() - 2], "Error 10050  EEvent: 0");
    EXPECT_EQ(m.clientLog.back(),
        "A hálózat nem ér el ehhez a címhez: ellenőrizd a címet és a gép hálózati kapcsolatát");
}

// Runs the games with both kinds of delivery, so the reader's splitting is used as well.
class Game : public testing::TestWithParam<Match::Delivery> { };

TEST_P(Game, FoolsMateOfTheClientIsLoggedOnBothSides)
{
    Match m(GetParam());
    m.Login();
    m.Start();
    EXPECT_TRUE(Match::Has(m.sentByServer, "Start"));
    // The server plays white, so only it may move after Start.
    EXPECT_EQ(m.serverState.input.MayMove, 1);
    EXPECT_EQ(m.clientState.input.MayMove, 0);
    ASSERT_TRUE(m.Move(true, "f2", "f3"));
    EXPECT_FALSE(m.Move(true, "e2", "e4")) << "not the server's turn";
    // The client's thinking time: 2.9 s now, then 5 s more.
    m.now += 2900;
    ASSERT_TRUE(m.Move(false, "e7", "e5"));
    ASSERT_TRUE(m.Move(true, "g2", "g4"));
    m.now += 5000;
    ASSERT_TRUE(m.Move(false, "d8", "h4"));
    EXPECT_EQ(m.Fen(true), m.Fen(false));
    EXPECT_EQ(m.serverState.game.history->Current().result, rules::ResultCode::WhiteMated);
    EXPECT_EQ(m.serverState.game.moveList, m.clientState.game.moveList);
    // 2.9 s counts as 2 whole seconds, plus 5, which makes 7.
    EXPECT_EQ(m.clientState.net.clientClockSeconds, 7) << "2.9 s counts as 2";
    EXPECT_EQ(m.serverState.net.clientClockSeconds, 7);
    EXPECT_TRUE(Match::Has(m.clientLog, "k(score): 5"));
    EXPECT_TRUE(Match::Has(m.clientLog, "GondIdő(kliens): 7sec"));
    EXPECT_TRUE(Match::Has(m.serverLog, "k(score): 5"));
    // The server's log gives the same time, but without the unit.
    EXPECT_TRUE(Match::Has(m.serverLog, "GondIdő(kliens): 7")) << "no unit on this line";
    EXPECT_TRUE(Match::Has(m.serverLog, "VÉGE - SERVER elmentheti a játszmát"));
    EXPECT_TRUE(Match::Has(m.serverLog, "Az ellenfél lépése: Vd8-h4+00:00:07 MATT Feloldás"));
    EXPECT_TRUE(Match::Has(m.clientLog, "Lépésem: Vd8-h4+ Zárolás"));
    // After the mate, no clock is still running on either side.
    EXPECT_FALSE(m.serverTimers.contains(Timer::OwnClock));
    EXPECT_FALSE(m.clientTimers.contains(Timer::PartnerClock));
}

TEST_P(Game, AfterAFlipTheServerMatesAndTheClientConfirms)
{
    Match m(GetParam());
    m.Login();
    // Flip and start in one go: a coalesced delivery gets "SV" and "Start" in one read.
    m.FromServer(m.server.ColourFlip());
    m.FromServer(m.server.StartClick());
    m.Pump();
    EXPECT_TRUE(Match::Has(m.serverLog, "Fordítás, az új szín: S"));
    EXPECT_TRUE(Match::Has(m.clientLog, "Fordítás, az új szín: V"));
    // After the flip the client plays white, so its board turns and it moves first.
    EXPECT_EQ(m.clientState.board.WhiteAtBottom, 1);
    EXPECT_EQ(m.clientState.input.MayMove, 1);
    ASSERT_TRUE(m.Move(false, "f2", "f3"));
    ASSERT_TRUE(m.Move(true, "e7", "e5"));
    ASSERT_TRUE(m.Move(false, "g2", "g4"));
    // 61 s of the server's thinking time before the mating move.
    m.now += 61000;
    ASSERT_TRUE(m.Move(true, "d8", "h4"));
    EXPECT_EQ(m.Fen(true), m.Fen(false));
    EXPECT_EQ(m.sentByClient.back(), "Z1V@E00:00:00");
    EXPECT_TRUE(Match::Has(m.serverLog, "GondIdő(server): 61sec"));
    EXPECT_TRUE(Match::Has(m.serverLog, "VÉGE - SERVER elmentheti a játszmát"));
    EXPECT_FALSE(m.serverTimers.contains(Timer::PartnerClock));
    // Once the game is over, the server keeps no record of its own last move.
    EXPECT_EQ(m.serverState.input.ownLastMove.kind, game::LastMoveKind::None);
}

TEST(Game, TheTurnLabelNamesTheSideToMoveOnBothSidesAndTheEndAfterAMate)
{
    Match m;
    m.Login();
    m.Start();
    EXPECT_EQ(Match::LastStatus(m.serverDone), "        Világos lép");
    EXPECT_EQ(Match::LastStatus(m.clientDone), "        Világos lép");
    // Three moves, starting with the server's, which alternates the sides.
    const std::pair<const char*, const char*> moves[]
        = { { "f2", "f3" }, { "e7", "e5" }, { "g2", "g4" } };
    bool server = true;
    for (const auto& [from, to] : moves) {
        ASSERT_TRUE(m.Move(server, from, to));
        // After the server's white move black is to move, and after the client's white is.
        const std::string expected = server ? "        Sötét lép" : "        Világos lép";
        EXPECT_EQ(Match::LastStatus(m.serverDone), expected) << from << to;
        EXPECT_EQ(Match::LastStatus(m.clientDone), expected) << from << to;
        server = !server;
    }
    ASSERT_TRUE(m.Move(false, "d8", "h4"));
    // The status after the mate is the end text, on the side that was mated as well.
    EXPECT_EQ(Match::LastStatus(m.serverDone), "VÉGE") << "the mated side learns the end";
}

INSTANTIATE_TEST_SUITE_P(Roles, Game,
    testing::Values(Match::Delivery::OneReadEach, Match::Delivery::Coalesced),
    [](const testing::TestParamInfo<Match::Delivery>& d) {
        return d.param == Match::Delivery::Coalesced ? std::string("Coalesced")
                                                     : std::string("OneReadEach");
    });

// Who declares, what, and the result code and list line both sides must then hold.
struct DeclarationRow {
    const char* name;
    bool byServer;
    game::Declaration declaration;
    int code;
    const char* resultText;
};

class Declarations : public testing::TestWithParam<DeclarationRow> { };

TEST_P(Declarations, EndTheGameOnBothSides)
{
    const DeclarationRow& row = GetParam();
    Match m;
    m.Login();
    m.Start();
    // After white's move it is the client's turn; when the server declares, the client answers
    // first, so each side declares on its own turn.
    ASSERT_TRUE(m.Move(true, "e2", "e4"));
    if (row.byServer) {
        ASSERT_TRUE(m.Move(false, "e7", "e5"));
    }
    m.Declare(row.byServer, row.declaration);
    // The result, its list line and the end of moving are the same on both sides.
    for (const auto* state : { &m.serverState, &m.clientState }) {
        EXPECT_EQ(state->game.history->Current().result, row.code);
        EXPECT_EQ(state->game.moveList.back(), row.resultText);
        EXPECT_EQ(state->input.MayMove, 0);
    }
    const auto& declarer = row.byServer ? m.serverLog : m.clientLog;
    const auto& partner = row.byServer ? m.clientLog : m.serverLog;
    // The side that declares logs the code under its own label, and the partner under the label it
    // uses for a received result.
    EXPECT_TRUE(Match::Has(declarer, "Alt+End score: " + std::to_string(row.code)));
    EXPECT_TRUE(Match::Has(partner, "k(score): " + std::to_string(row.code)));
    // Only the partner hears the end sound, exactly once.
    EXPECT_EQ(Match::CountOf<PlayGameEndSound>(row.byServer ? m.clientDone : m.serverDone), 1);
}

// The declaring side and the kind of declaration decide the code: 7 and 11 for the client, 6 and
// 10 for the server.
const DeclarationRow DeclarationRows[] = {
    { "ClientResigns", false, game::Declaration::Resign, 7, " Sötét feladta" },
    { "ClientOffersDraw", false, game::Declaration::Draw, 11, " Döntetlen" },
    { "ServerResigns", true, game::Declaration::Resign, 6, " Világos feladta" },
    { "ServerOffersDraw", true, game::Declaration::Draw, 10, " Döntetlen" },
};

INSTANTIATE_TEST_SUITE_P(Roles, Declarations, testing::ValuesIn(DeclarationRows),
    [](const testing::TestParamInfo<DeclarationRow>& row) { return std::string(row.param.name); });

TEST(Messages, OutOfPlaceOrIllegalOnesChangeNothing)
{
    Match m;
    m.Login();
    m.Start();
    const std::string before = m.Fen(false);
    struct Row {
        bool toServer;
        std::string wire;
        std::string logStart;
    };
    // Rows with `toServer` false go to the client. Each is either illegal or out of place, or it
    // is a broken or unknown text. The start of the last log line names which of these cases it
    // was.
    const Row rows[] = {
        { false, "LV@@DADE@Ee2-e5  00:00:05", "Szabálytalan lépés ignorálva: " },
        { false, "LV@@DADC@De2-e4  00:00:05", "Szabálytalan lépés ignorálva: " },
        { false, "LS@@DFDDOKe7-e5  00:00:05", "Nem várt üzenet ignorálva: " },
        { false, "Z2S@G00:00:01", "Nem várt üzenet ignorálva: " },
        { false, "Z2V@G00:00:01", "Nem várt üzenet ignorálva: " },
        { false, "Start", "Nem várt üzenet ignorálva: " },
        { false, "SS", "Nem várt üzenet ignorálva: " },
        { false, "F@@", "Csonka üzenet eldobva: " },
        { false, "F@x", "Ismeretlen üzenet ignorálva: " },
        { true, "LS@@DFDDOKe7-e5  00:00:05", "Nem várt üzenet ignorálva: " },
        { true, "Z1S@E00:01:02", "Nem várt üzenet ignorálva: " },
        { true, "Z2S@G00:00:01", "Nem várt üzenet ignorálva: " },
        { true, "GZoriLanx", "Nem várt üzenet ignorálva: " },
        { true, "NZoriLanxMallory", "Nem várt üzenet ignorálva: " },
        { true, "Start", "Ismeretlen üzenet ignorálva: " },
    };
    for (const Row& row : rows) {
        if (row.toServer)
            m.Server(m.server.ClientRead(Connection, row.wire));
        else
            m.Client(m.client.Read(row.wire));
        const auto& log = row.toServer ? m.serverLog : m.clientLog;
        // Each refusal must be logged with its reason.
        EXPECT_TRUE(log.back().starts_with(row.logStart)) << row.wire << ": " << log.back();
        // Neither board may move for any row.
        EXPECT_EQ(m.Fen(false), before);
        EXPECT_EQ(m.Fen(true), before);
    }
    // The client answered none of them; the only message it ever sent is its name.
    EXPECT_EQ(m.sentByClient, std::vector<std::string> { "NZoriLanxAnna" });
}

TEST(Messages, AMalformedClockCountsAsNothing)
{
    Match m;
    m.Login();
    m.Start();
    // The move is legal but its clock field is not a time.
    m.Client(m.client.Read("LV@@DADC@Ee2-e4  xx:00:05"));
    EXPECT_TRUE(Match::Has(m.clientLog, "Hibás időadat a partnertől (0 sec): xx:00:05"));
    // The bad clock counts as zero seconds.
    EXPECT_EQ(m.clientState.net.clockText, "00:00:00");
    EXPECT_EQ(m.clientState.input.MayMove, 1) << "the move itself was legal";
}

TEST(Messages, AMessageInPiecesIsJoinedAndAStrayPieceDropped)
{
    Match m;
    m.Login();
    m.Start();
    // Only the start of a move message arrives, so the client keeps it and starts its reassembly
    // timer.
    m.FromClient(m.client.Read("LV@@DA"));
    EXPECT_TRUE(m.clientTimers.contains(Timer::Reassembly));
    // The rest completes the move, stops the timer, and the move is played.
    m.Client(m.client.Read("DC@Ee2-e4  00:00:05"));
    EXPECT_FALSE(m.clientTimers.contains(Timer::Reassembly));
    EXPECT_EQ(m.clientState.game.history->Size(), 2u);
    // A message the tests name elsewhere as switching MateWatch on.
    m.Client(m.client.Read("XI"));
    // Pump fires the reassembly timer, and this stray piece is dropped.
    m.Client(m.client.Read("Z2"));
    EXPECT_TRUE(Match::Has(m.clientLog, "Csonka üzenet eldobva: Z2"));
    EXPECT_TRUE(m.clientState.net.MateWatch);
    EXPECT_TRUE(Match::Has(m.clientLog, "Matt3-vizsgálat  BEkapcsolva"));
}

TEST(Save, TheNoticeEndsTheGameOnTheClient)
{
    Match m;
    m.Login();
    m.Start();
    ASSERT_TRUE(m.Move(true, "e2", "e4"));
    // The server saves after white's first move.
    m.Server(m.server.GameSaved("mentés.Lanx", true));
    // Parsed back, the notice carries white, result 0, a zero clock and the file name.
    EXPECT_EQ(Parse(m.sentByServer.back(), Sender::Server),
        Message(GameSaved { Colour::White, 0, "00:00:00", "mentés.Lanx" }));
    EXPECT_TRUE(Match::Has(m.clientLog, "Server elindította a JÁTSZMA MENTÉSÉT"));
    EXPECT_TRUE(Match::Has(m.clientLog, "Játszma elmentve: mentés.Lanx"));
    EXPECT_EQ(m.clientState.game.moveList.back(), "Játszma elmentve");
    // A saved game ends moving on the client too.
    EXPECT_EQ(m.clientState.input.MayMove, 0);
    const auto status = std::find_if(m.clientDone.rbegin(), m.clientDone.rend(),
        [](const Action& a) { return std::holds_alternative<SetStatusText>(a); });
    ASSERT_NE(status, m.clientDone.rend());
    EXPECT_EQ(std::get<SetStatusText>(*status).text, "KÉSŐBB FOLYTATHATÓ");
    // A move message after the save changes nothing.
    m.Client(m.client.Read("LV@@DADC@Ee2-e4  00:00:05"));
    EXPECT_EQ(m.clientState.game.history->Size(), 2u) << "a saved game takes no more moves";
}

TEST(Save, TheNoticeCarriesTheServersColourTheResultItsClockAndTheFileName)
{
    game::ModeRunState state;
    state.game.history.emplace(rules::NewGameHistory());
    // A result code set directly on the position.
    state.game.history->Current().result = 0x4B;
    state.net.serverColour = game::Colour::Black;
    // 3723 s is 1 hour, 2 minutes and 3 seconds, which the notice prints as "01:02:03".
    state.net.serverClockSeconds = 3723;
    state.net.SavedFileName = "Játszma.Lanx";
    EXPECT_EQ(SaveNotice(state), (GameSaved { Colour::Black, 0x4B, "01:02:03", "Játszma.Lanx" }));
    // With no game at all, the notice reports result 0.
    state.game.history.reset();
    EXPECT_EQ(SaveNotice(state).result, 0) << "no game, no result";
}

// The bytes of a saved network game of a few moves.
std::string SavedGame(std::size_t& positions, std::uint8_t result = 0)
{
    rules::GameHistory history = rules::NewGameHistory();
    // Three moves given as raw square codes and piece kinds.
    for (auto [from, to, kind] :
        { std::tuple { 0x41, 0x43, 5 }, { 0x46, 0x44, 5 }, { 0x60, 0x52, 4 } }) {
        rules::MakeMove(history, static_cast<rules::SquareCode>(from),
            static_cast<rules::SquareCode>(to), kind);
        history.StepNext();
    }
    // The start position plus three moves makes four positions.
    positions = history.Size();
    files::SaveFields fields;
    // Béla is the server and Anna the client, with clocks of one and two minutes.
    files::SetNamesAndClocks(fields.header, "Béla", "Anna", "00:01:00", "00:02:00");
    // The file's board orientation, which the continuation tests check against.
    fields.whiteAtBottom = 1;
    fields.resultCode = result;
    return files::BuildNetworkGameFile(fields, history);
}

// A saved game whose second position holds a second white king (on a4).
std::string DamagedGame()
{
    std::size_t positions = 0;
    std::string bytes = SavedGame(positions);
    // Writes a single byte inside the second 88-byte record of the file.
    bytes[88 + 8 + 3] = 6;
    return bytes;
}

// A load dropped after a file was taken: the prepared game, its colours and the client's
// colour come back, the log says so and the colours may be exchanged again.
TEST(Continuation, TheDroppedLoadGivesTheClientTheColourTheServerLeftHim)
{
    Match m;
    m.Login();
    // After the flip, the client plays white.
    m.FromServer(m.server.ColourFlip());
    m.Pump();
    ASSERT_EQ(m.clientState.net.clientColour, game::Colour::White);
    // Opening the load disables the colour flip until the load settles.
    m.FromServer(m.server.OpenContinuationLoad());
    EXPECT_TRUE(Match::Did(m.serverDone, SetEnabled { Control::ColourFlip, false }));
    std::size_t positions = 0;
    // A loaded file waits for the continuation, and the server's board takes the orientation
    // stored in the file.
    m.FromServer(m.server.TakeContinuationFile("parti.Lanx", SavedGame(positions)));
    ASSERT_TRUE(m.server.ContinuationWaiting());
    EXPECT_EQ(m.serverState.board.WhiteAtBottom, 1) << "the file's orientation";
    m.serverDone.clear();
    // Dropping the load gives the client back its colour and restores the board, the
    // single-position history and the flip.
    m.Server(m.server.DropContinuation([](const std::string&) {}));
    EXPECT_FALSE(m.server.ContinuationWaiting());
    EXPECT_EQ(Parse(m.sentByServer.back(), Sender::Server), Message(ColourReset { Colour::White }));
    EXPECT_EQ(m.clientState.net.clientColour, game::Colour::White);
    EXPECT_EQ(m.serverState.net.serverColour, game::Colour::Black);
    EXPECT_EQ(m.serverState.board.WhiteAtBottom, 0);
    EXPECT_EQ(m.serverState.game.history->Size(), 1u);
    EXPECT_TRUE(Match::Has(m.serverLog, "Visszatöltés ignorálva"));
    EXPECT_TRUE(Match::Did(m.serverDone, SetEnabled { Control::ColourFlip, true }));
}

// What the server's load does with a file that is no saved game, or a damaged one: the log
// says so, the captured pieces of the game before go, and the prepared game stays.
TEST(Continuation, AFileThatIsNoSavedGameIsLoggedAndChangesNothingMore)
{
    Match m;
    m.Login();
    const std::string damaged = DamagedGame();
    const std::string damagedLine(
        files::HungarianMessage(files::ReadGameFromStream(damaged).failure.code));
    struct Row {
        std::optional<std::string> bytes;
        std::string logged;
    };
    // Three cases: no bytes at all, bytes that are no saved game, and the damaged game, which logs
    // the reader's own failure text.
    for (const Row& row : { Row { std::nullopt, "A visszatöltött file nem .Lanx" },
             Row { std::string("nem játszma"), "A visszatöltött file nem .Lanx" },
             Row { damaged, damagedLine } }) {
        // Set again for each row, so that the clearing is seen every time.
        m.serverState.game.capturedPieceTable[0] = 1;
        m.serverLog.clear();
        m.FromServer(m.server.TakeContinuationFile("x.Lanx", row.bytes));
        EXPECT_FALSE(m.server.ContinuationWaiting());
        ASSERT_GE(m.serverLog.size(), 2u);
        // Each attempt logs the file name first and then the reason.
        EXPECT_EQ(m.serverLog[m.serverLog.size() - 2], "Visszatöltve: x.Lanx");
        EXPECT_EQ(m.serverLog.back(), row.logged);
        EXPECT_EQ(m.serverState.game.history->Size(), 1u);
        // The captured pieces of the game before are gone, while the single-position game stays.
        EXPECT_EQ(m.serverState.game.capturedPieceTable, rules::CapturedPieceTable {});
    }
}

TEST(Transfer, ASavedGameGoesOverRecordByRecordAndIsContinued)
{
    Match m;
    m.Login();
    std::size_t positions = 0;
    const std::string bytes = SavedGame(positions);
    // The file is cut into records of 88 bytes.
    const std::size_t records = bytes.size() / 88;
    m.Server(m.server.BeginTransfer(bytes, "parti.Lanx"));
    const auto count = [](const std::vector<std::string>& sent, auto pred) {
        return std::count_if(sent.begin(), sent.end(), pred);
    };
    // Each record travels as one 177-character message.
    EXPECT_EQ(count(m.sentByServer, [](const std::string& w) { return w.size() == 177; }),
        static_cast<long>(records));
    EXPECT_EQ(m.sentByServer.back(), "FEndeparti.Lanx");
    // The client acknowledges each record, and sends two more acknowledgements.
    EXPECT_EQ(count(m.sentByClient, [](const std::string& w) { return w.starts_with("G"); }),
        static_cast<long>(records + 2));
    EXPECT_EQ(m.server.Stage(), TransferStage::Done);
    EXPECT_EQ(m.clientState.game.history->Size(), positions);
    EXPECT_EQ(m.client.ReadyFor(), ClientRole::Ready::TransferredGame);
    // The client's board is oriented for its own side, not by the file's stored value.
    EXPECT_EQ(m.clientState.board.WhiteAtBottom, 0);
    EXPECT_TRUE(Match::Has(m.clientLog, "Visszatöltve: parti.Lanx"));
    // The header's names and clocks, as the client logs them.
    EXPECT_TRUE(Match::Has(m.clientLog, "Béla(server)-Anna 00:01:00/00:02:00"));

    // The server takes the same file over, as its continuation load does, and starts it.
    m.FromServer(m.server.TakeContinuationFile("parti.Lanx", bytes));
    // The continued state is set by hand, standing in for what the server's load sets.
    m.serverState.net.continuation = game::ContinuationState::Continued;
    m.Start();
    EXPECT_EQ(m.Fen(true), m.Fen(false));
    // The client's total comes from its two-minute clock in the header: 120 s. The shown clock
    // text matches the server's one minute.
    EXPECT_EQ(m.clientState.net.clientClockSeconds, 120);
    EXPECT_EQ(m.clientState.net.clockText, "00:01:00");
    EXPECT_EQ(m.clientState.input.MayMove, 1) << "black to move, and the client plays black";
    // After three moves black is to move, and the client plays black.
    ASSERT_TRUE(m.Move(false, "b8", "c6"));
    EXPECT_EQ(m.Fen(true), m.Fen(false));
}

TEST(Transfer, NothingThatChangesTheGameIsTakenWhileTheClientReceives)
{
    Match m;
    m.Login();
    std::size_t positions = 0;
    const std::string bytes = SavedGame(positions);
    m.serverDone.clear();
    // A slow client: the records are still under way.
    m.FromServer(m.server.BeginTransfer(bytes, "parti.Lanx"));
    // Every control that could change the game is disabled while the transfer runs.
    for (Control control : { Control::GameStart, Control::ColourFlip, Control::ContinuationLoad })
        EXPECT_TRUE(Match::Did(m.serverDone, SetEnabled { control, false }));
    ASSERT_TRUE(m.server.TransferRunning());
    const std::size_t sent = m.sentByServer.size();
    // Neither a start nor a colour change is sent while the transfer runs.
    m.FromServer(m.server.StartClick());
    m.FromServer(m.server.ColourFlip());
    EXPECT_EQ(m.sentByServer.size(), sent) << "no Start and no colour during the transfer";
    EXPECT_FALSE(m.serverState.net.GameStarted);
    // Delivering the records finishes the transfer, and the client holds the transferred game.
    m.Pump();
    EXPECT_FALSE(m.server.TransferRunning());
    EXPECT_EQ(m.client.ReadyFor(), ClientRole::Ready::TransferredGame);
}

TEST(Transfer, AContinuedGameIsListedOnceOnTheServer)
{
    Match m;
    m.Login();
    std::size_t positions = 0;
    const std::string bytes = SavedGame(positions);
    m.Server(m.server.BeginTransfer(bytes, "parti.Lanx"));
    // The server's load lists the game, as its window does.
    m.FromServer(m.server.TakeContinuationFile("parti.Lanx", bytes));
    // The server's window replays the loaded history into its move list.
    game::NetworkGame(m.serverState).ReplayHistory([](const std::string&) {});
    m.serverState.net.continuation = game::ContinuationState::Continued;
    m.Start();
    EXPECT_EQ(m.serverState.game.moveList, m.clientState.game.moveList);
    // Starting must not list the game again: three moves make two lines.
    EXPECT_EQ(m.serverState.game.moveList.size(), 2u);
}

TEST(Transfer, AFinishedGameCannotBeStarted)
{
    Match m;
    m.Login();
    std::size_t positions = 0;
    // A game saved with result 7 is transferred.
    m.Server(m.server.BeginTransfer(SavedGame(positions, 7), "vege.Lanx"));
    EXPECT_TRUE(Match::Has(m.clientLog, "Béla(server)-Anna 00:01:00/00:02:00 NEM FOLYTATHATÓ"));
    EXPECT_EQ(m.client.ReadyFor(), ClientRole::Ready::TransferredEnded);
    // A start message from the server is ignored by a client holding a finished game.
    m.Client(m.client.Read("Start"));
    EXPECT_FALSE(m.clientState.net.GameStarted);
}

// Each load, and a dropped one, replaces the client's last verdict with the turn, as the
// server's list shows it.
TEST(Transfer, EveryLoadReplacesTheClientsVerdict)
{
    Match m;
    m.Login();
    std::size_t positions = 0;
    m.Server(m.server.BeginTransfer(SavedGame(positions, 7), "vege.Lanx"));
    EXPECT_EQ(Match::LastStatus(m.clientDone), "A JÁTSZMA NEM FOLYTATHATÓ");
    m.Server(m.server.BeginTransfer(SavedGame(positions), "parti.Lanx"));
    EXPECT_EQ(m.client.ReadyFor(), ClientRole::Ready::TransferredGame);
    // A game that can go on shows whose turn it is in the loaded position.
    EXPECT_EQ(Match::LastStatus(m.clientDone), game::SideToMoveText(rules::Black));
    m.Server(m.server.BeginTransfer(SavedGame(positions, 7), "vege.Lanx"));
    // Dropping the load shows the turn again, with white to move in the prepared game.
    m.Server(m.server.DropContinuation([](const std::string&) {}));
    EXPECT_EQ(Match::LastStatus(m.clientDone), game::SideToMoveText(rules::White));
}

TEST(Transfer, ACorruptGameIsRefusedAndThePreparedOneStays)
{
    Match m;
    m.Login();
    m.Server(m.server.BeginTransfer(DamagedGame(), "rossz.Lanx"));
    // The corrupt game is refused, but the transfer still ends.
    EXPECT_EQ(m.server.Stage(), TransferStage::Done) << "the server is not left waiting";
    EXPECT_TRUE(m.clientLog.back().starts_with("Hibás játszma-átvitel, nincs betöltve: "));
    // The client keeps the new game it had prepared.
    EXPECT_EQ(m.client.ReadyFor(), ClientRole::Ready::NewGame);
    EXPECT_EQ(m.clientState.game.history->Size(), 1u);
}

// How a continued game's transfer ends, and what the server then opens.
TEST(Transfer, AContinuationSettlesWhenItsTransferEndsHoweverItEnds)
{
    // The client acknowledges everything, the transfer timer runs out, the client disconnects, or
    // nobody is logged in.
    enum class Ending { ClientTakesIt, WaitRunsOut, ClientGoes, NobodyThere };
    struct Row {
        Ending ending;
        TransferStage stage;
        bool startOpen;
        bool loadOpen;
    };
    for (const Row& row : { Row { Ending::ClientTakesIt, TransferStage::Done, true, true },
             Row { Ending::WaitRunsOut, TransferStage::Failed, true, true },
             Row { Ending::ClientGoes, TransferStage::Failed, false, false },
             Row { Ending::NobodyThere, TransferStage::Failed, false, false } }) {
        Match m;
        if (row.ending != Ending::NobodyThere)
            m.Login();
        std::size_t positions = 0;
        const std::string bytes = SavedGame(positions);
        m.FromServer(m.server.TakeContinuationFile("parti.Lanx", bytes));
        m.serverDone.clear();
        // The records are under way: nothing is settled yet.
        m.FromServer(m.server.ContinueSavedGame());
        if (row.ending != Ending::NobodyThere) {
            EXPECT_EQ(m.server.Stage(), TransferStage::Waiting);
            EXPECT_FALSE(Match::Has(m.serverLog, "Béla(server)-Anna 00:01:00/00:02:00"));
        }
        if (row.ending == Ending::ClientTakesIt)
            m.Pump();
        else if (row.ending == Ending::WaitRunsOut)
            m.FromServer(m.server.TimerFired(Timer::Transfer));
        else if (row.ending == Ending::ClientGoes)
            m.DropConnection();
        EXPECT_EQ(m.server.Stage(), row.stage);
        EXPECT_FALSE(m.server.TransferRunning());
        // However the transfer ends, the header is logged and the game counts as continued.
        EXPECT_TRUE(Match::Has(m.serverLog, "Béla(server)-Anna 00:01:00/00:02:00"));
        EXPECT_EQ(m.serverState.net.continuation, game::ContinuationState::Continued);
        // The last state sent to a control decides; a control never sent counts as disabled.
        const auto last = [&](Control control) {
            const auto found
                = std::find_if(m.serverDone.rbegin(), m.serverDone.rend(), [&](const Action& a) {
                      const auto* set = std::get_if<SetEnabled>(&a);
                      return set && set->control == control;
                  });
            return found != m.serverDone.rend() && std::get<SetEnabled>(*found).enabled;
        };
        EXPECT_EQ(last(Control::GameStart), row.startOpen);
        EXPECT_EQ(last(Control::ContinuationLoad), row.loadOpen);
        // No transfer timer is left running.
        EXPECT_EQ(m.serverTimers.count(Timer::Transfer), 0u);
    }
}

TEST(Transfer, RecordsAndAcknowledgementsOutOfATransferAreIgnored)
{
    Match m;
    m.Login();
    // A record message of the right length, sent outside any transfer.
    m.Client(m.client.Read("F" + std::string(176, '@')));
    m.Client(m.client.Read("FEndex.Lanx"));
    // An acknowledgement that no transfer was waiting for.
    m.Server(m.server.ClientRead(Connection, "GZoriLanxEnde"));
    EXPECT_EQ(m.client.ReadyFor(), ClientRole::Ready::NewGame);
    EXPECT_EQ(m.server.Stage(), TransferStage::Idle);
    // The client logs both of its two messages as unexpected.
    EXPECT_EQ(std::count_if(m.clientLog.begin(), m.clientLog.end(),
                  [](const std::string& l) { return l.starts_with("Nem várt üzenet"); }),
        2);
}

TEST(Chat, GoesBothWaysAndStaysWhenThePartnerIsGone)
{
    Match m;
    m.Login();
    // Chat goes out at once, and the partner hears a sound.
    m.Server(m.server.ChatEnter("szia"));
    EXPECT_TRUE(Match::Has(m.serverLog, "--> szia"));
    EXPECT_TRUE(Match::Has(m.clientLog, "<-- szia"));
    EXPECT_EQ(Match::CountOf<PlayChatSound>(m.clientDone), 1);
    // An empty chat line is sent too, and the input is cleared.
    m.Client(m.client.ChatEnter(""));
    EXPECT_TRUE(Match::Has(m.serverLog, "<-- "));
    EXPECT_EQ(Match::CountOf<ClearChatInput>(m.clientDone), 1);

    m.DropConnection();
    EXPECT_TRUE(Match::Has(m.clientLog, "Kapcsolat megszünt"));
    EXPECT_TRUE(Match::Has(m.serverLog, "KAPCSOLAT MEGSZAKADT(Disconnect)"));
    // After the line drops, the server expects to be closed.
    EXPECT_EQ(m.serverState.ExitState, game::ClosingExpected);
    m.serverDone.clear();
    // Chat after the drop is only logged, with a note, and the input keeps its text.
    m.Server(m.server.ChatEnter("hahó"));
    EXPECT_EQ(m.serverLog.back(), "--> hahó (partner nem elérhető)");
    EXPECT_EQ(Match::CountOf<ClearChatInput>(m.serverDone), 0);
    m.Client(m.client.ChatEnter("itt?"));
    EXPECT_EQ(m.clientLog.back(), "--> itt? (partner nem elérhető)");
}

TEST(PartnerGone, DuringTheGameTheClocksStopAndTheServerMaySave)
{
    Match m;
    m.Login();
    m.Start();
    ASSERT_TRUE(m.Move(true, "e2", "e4"));
    m.DropConnection();
    // The server's log offers saving or closing.
    EXPECT_TRUE(Match::Has(m.serverLog, "MENTÉS megpróbálható vagy KILÉPÉS Jobb felső X-szel"));
    EXPECT_FALSE(m.serverTimers.contains(Timer::PartnerClock));
    EXPECT_FALSE(m.clientTimers.contains(Timer::OwnClock));
    EXPECT_EQ(m.clientState.input.MayMove, 0);
    EXPECT_EQ(m.clientState.ExitState, game::ClosingExpected);
    // The client can no longer move.
    EXPECT_FALSE(m.Move(false, "e7", "e5"));
}

TEST(Clocks, TheDisplaysCountOnFromTheLastTotals)
{
    Match m;
    m.Login();
    m.Start();
    // 3.5 s after Start.
    m.now += 3500;
    m.serverDone.clear();
    // Each clock tick draws one clock and does nothing else.
    m.Server(m.server.TimerFired(Timer::OwnClock));
    ASSERT_EQ(m.serverDone.size(), 1u);
    // 3.5 s is shown as 3 whole seconds; the server's own clock is on the left panel.
    EXPECT_EQ(std::get<DrawClock>(m.serverDone[0]).text, " 00:00:03 ");
    EXPECT_EQ(std::get<DrawClock>(m.serverDone[0]).panel, Panel::Left);
    m.clientDone.clear();
    m.Client(m.client.TimerFired(Timer::PartnerClock));
    // The client's view of the server's clock shows the same time.
    EXPECT_EQ(std::get<DrawClock>(m.clientDone[0]).text, " 00:00:03 ");
    ASSERT_TRUE(m.Move(true, "e2", "e4"));
    m.now += 1000;
    m.clientDone.clear();
    // After the server's move, the client's own clock counts from that move: 1 s, on the right
    // panel.
    m.Client(m.client.TimerFired(Timer::OwnClock));
    EXPECT_EQ(std::get<DrawClock>(m.clientDone[0]).text, " 00:00:01 ");
    EXPECT_EQ(std::get<DrawClock>(m.clientDone[0]).panel, Panel::Right);
}

// Whether `after` follows from `before` by one legal move.
bool IsLegalSuccessor(const rules::PositionNode& before, const rules::PositionNode& after)
{
    // Tries every legal move of `before` and compares only the boards, not the side to move or the
    // flags.
    rules::MoveList list;
    const int count = rules::LegalMoves(before, list);
    for (int i = 0; i < count; ++i) {
        const auto made = rules::MakeMove(
            before, list.moves[i].from, list.moves[i].to, rules::KindOf(list.moves[i].piece));
        if (std::equal(
                std::begin(made.node.board), std::end(made.node.board), std::begin(after.board)))
            return true;
    }
    return false;
}

// Random input, seeded for repeatability, must never put an illegal position onto either board.
TEST(Hostile, RandomAndMutatedMessagesNeverBreakEitherSide)
{
    Match m;
    m.Login();
    m.Start();
    std::mt19937 random(12345);
    const std::vector<std::string> valid = { "LV@@DADC@Ee2-e4  00:00:05",
        "LS@@DFDDOKe7-e5  00:00:05", "Z2V@F00:00:10", "Z1S@E00:01:02", "SVTS", "SV", "Start",
        "FStart", "FEndex.Lanx", "F" + std::string(176, 'A'), "GZoriLanx", "GZoriLanxEnde",
        "NZoriLanxX", "N1x", "N2y", "Mhi", "XI", "Z3V@@00:00:00x.Lanx" };
    // Mostly letters the wire messages use, plus blanks, line ends and two bytes outside them.
    const std::string alphabet = "@ABCDEFGHIJKLMNOLMNSVTXZ12GFStart \r\n\x01\xFF";
    for (int round = 0; round < 3000; ++round) {
        std::string wire;
        // Half of the rounds change a valid message, and the other half make random text.
        if (random() % 2) {
            wire = valid[random() % valid.size()];
            // One to three edits: an insert, a replacement, or a cut at a random point.
            const int edits = 1 + static_cast<int>(random() % 3);
            for (int e = 0; e < edits; ++e) {
                // The point may lie just past the end, so an insert may append, and a replacement
                // there does nothing.
                const std::size_t at = random() % (wire.size() + 1);
                const char c = alphabet[random() % alphabet.size()];
                switch (random() % 3) {
                case 0:
                    wire.insert(at, 1, c);
                    break;
                case 1:
                    if (at < wire.size())
                        wire[at] = c;
                    break;
                default:
                    wire = wire.substr(0, at);
                }
            }
        } else {
            // Random text of 1 to 40 characters.
            const std::size_t length = 1 + random() % 40;
            for (std::size_t i = 0; i < length; ++i)
                wire += alphabet[random() % alphabet.size()];
        }
        // Each round sends its text to one randomly chosen side.
        const bool toServer = random() % 2;
        game::ModeRunState& state = toServer ? m.serverState : m.clientState;
        const std::size_t sizeBefore = state.game.history->Size();
        const rules::PositionNode before = state.game.history->Current();
        if (toServer)
            m.FromServer(m.server.ClientRead(Connection, wire));
        else
            m.FromClient(m.client.Read(wire));
        // Only a quarter of the rounds deliver and fire timers, so partial messages pile up in the
        // readers.
        if (random() % 4 == 0)
            m.Pump();
        const rules::GameHistory& history = *state.game.history;
        // If exactly one new position was added and it is current, it must follow by a legal move.
        if (history.Size() == sizeBefore + 1 && history.CurrentIndex() + 1 == history.Size()) {
            EXPECT_TRUE(IsLegalSuccessor(before, history.Current())) << wire;
        } else if (!state.game.history->Current().result) {
            EXPECT_EQ(rules::FenFromNode(history.Current()), rules::FenFromNode(before)) << wire;
        }
    }
    // Delivers whatever is still under way.
    m.Pump();
}

} // namespace
