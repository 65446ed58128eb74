// Network play in the window: the sockets, timers, buttons and keys feed the mode run's role,
// and the part carries out what the role decides, in order.

#include "board_ui/network_play.h"

#include "board_ui/main_window.h"
#include "board_ui/player_panels.h"
#include "engine/strength.h"
#include "game/clock_text.h"
#include "game/move_attempt.h"
#include "resources/settings_file.h"

#include <QHostAddress>

#include <chrono>
#include <type_traits>

namespace board_ui {

namespace {

// Milliseconds on the steady clock, which wall-clock changes do not move; the roles get it when
// the setup supplies no clock of its own.
std::int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// QString::fromStdString reads the bytes as UTF-8.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// A peer's address as people write it: an IPv4 peer of a dual-stack socket without "::ffff:".
std::string AddressText(const QHostAddress& address)
{
    // toIPv4Address also succeeds for an IPv4-mapped IPv6 address. Rebuilding the address from its
    // 32-bit value gives the dotted form without the mapped prefix; other addresses keep their own
    // text.
    bool v4 = false;
    const quint32 ipv4 = address.toIPv4Address(&v4);
    return (v4 ? QHostAddress(ipv4).toString() : address.toString()).toStdString();
}

// Merges the lambdas into one callable with an operator() for each action type, so the single
// std::visit in Carry can dispatch on them.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};

} // namespace

// Every timer and socket is parented to the window. The login watchdog and both clock timers get
// fixed intervals here. The reassembly and transfer timers are single-shot and get their intervals
// from StartTimer actions. ConnectHandlers runs last, after every object it wires exists.
NetworkPlay::NetworkPlay(QWidget& window, game::GameCore& core, NetworkPlaySetup setup)
    : m_window(window)
    , m_core(core)
    , m_state(core.State())
    , m_setup(std::move(setup))
    , m_panel(std::make_unique<NetworkPanel>(window))
{
    loginWatchdog = new QTimer(&window);
    loginWatchdog->setInterval(net::LoginWatchdogMs);
    TimerSajat = new QTimer(&window);
    TimerSajat->setInterval(net::ClockTimerMs);
    TimerPartner = new QTimer(&window);
    TimerPartner->setInterval(net::ClockTimerMs);
    m_reassemblyTimer = new QTimer(&window);
    m_reassemblyTimer->setSingleShot(true);
    m_transferTimer = new QTimer(&window);
    m_transferTimer->setSingleShot(true);
    serverSocket = new platform::ServerSocket(&window);
    clientSocket = new platform::ClientSocket(&window);
    const std::pair<QObject*, const char*> named[] = { { loginWatchdog, "Timer1" },
        { TimerSajat, "TimerSajat" }, { TimerPartner, "TimerPartner" },
        { serverSocket, "ServerSocket1" }, { clientSocket, "ClientSocket1" } };
    for (const auto& [object, name] : named)
        object->setObjectName(QString::fromLatin1(name));
    ConnectHandlers();
}

// Ending the role also stops a running machine partner.
NetworkPlay::~NetworkPlay() { EndRole(); }

void NetworkPlay::ResetControls()
{
    m_panel->Reset();
    // The reassembly and transfer timers are not stopped here; EndRole stops them.
    for (QTimer* timer : { loginWatchdog, TimerPartner, TimerSajat })
        timer->stop();
    m_setup.mateWatchItem->setText(MateWatchMenuText(false));
    m_setup.mateWatchItem->setEnabled(false);
}

void NetworkPlay::ApplyModeLayout(resources::GameMode mode) { m_panel->ApplyModeLayout(mode); }

// The previous role ends first, so no connection maps or timers carry over. steadyNow is called
// once to test whether it yields a clock and again to take it; otherwise SteadyMilliseconds is
// used.
void NetworkPlay::StartRole()
{
    EndRole();
    const net::NowMs now = m_setup.steadyNow && m_setup.steadyNow()
        ? m_setup.steadyNow()
        : net::NowMs(SteadyMilliseconds);
    // Only the server and client modes get a role. In any other mode m_role stays empty, and the
    // handlers below then perform nothing.
    if (m_state.GameMode == resources::GameMode::Server) {
        auto role = m_setup.makeServerRole(now);
        // The typed pointer is kept for the server-only calls while m_role owns the object.
        m_serverRole = role.get();
        m_role = std::move(role);
    } else if (m_state.GameMode == resources::GameMode::Client) {
        auto role = m_setup.makeClientRole(now);
        m_clientRole = role.get();
        m_role = std::move(role);
    }
    RefreshMachinePartner();
}

void NetworkPlay::EndRole()
{
    // The machine leaves with the mode run.
    m_machinePartner.Stop();
    // The typed pointers are cleared before the role they point into is destroyed.
    m_serverRole = nullptr;
    m_clientRole = nullptr;
    m_role.reset();
    m_connectionIds.clear();
    m_peerAddresses.clear();
    m_reassemblyTimer->stop();
    m_transferTimer->stop();
    RefreshMachinePartner();
}

// On failure, the port and the socket's error are also written to the info line.
bool NetworkPlay::OpenServerSocket(quint16 port, QString& error)
{
    serverSocket->SetPort(port);
    if (serverSocket->Open(&error))
        return true;
    m_setup.infoLine->setText(
        QStringLiteral("A %1-es port nem nyitható meg: %2").arg(port).arg(error));
    return false;
}

void NetworkPlay::CloseConnections()
{
    serverSocket->Close();
    if (clientSocket->Active())
        clientSocket->SetActive(false);
}

// Without an event log buffer, as in the analyser, nothing is written. Otherwise the line goes to
// the core's log with the setup clock's time in long format, but not to the panel.
void NetworkPlay::WriteFileOnlyLogLine(const QString& message)
{
    if (!m_state.log)
        return;
    const QString time = platform::LongTimeText(m_setup.now().time());
    m_core.AppendLog(time.toStdString(), message.toStdString());
}

// Writes the line to the core's log and also shows it in the panel's log.
void NetworkPlay::WriteLogLine(const QString& message)
{
    if (!m_state.log)
        return;
    WriteFileOnlyLogLine(message);
    m_panel->AddLogLine(message);
}

void NetworkPlay::ConnectHandlers()
{
    serverSocket->onClientConnect = [this](QTcpSocket* socket) {
        // Connection ids start at 1 and keep rising across roles, because EndRole clears the maps
        // but not m_lastConnection.
        const int id = ++m_lastConnection;
        m_connectionIds[socket] = id;
        // The address is gone from the socket once it has disconnected.
        m_peerAddresses[id] = AddressText(socket->peerAddress());
        if (m_serverRole)
            Perform(m_serverRole->ClientConnect(
                id, m_peerAddresses[id], static_cast<int>(serverSocket->Connections().size())));
    };
    serverSocket->onClientRead = [this](QTcpSocket* socket) {
        const std::string bytes = platform::ReceiveBytes(socket);
        // The bytes are read even from an unknown socket; only the role call is skipped.
        if (m_serverRole && m_connectionIds.contains(socket))
            Perform(m_serverRole->ClientRead(m_connectionIds[socket], bytes));
    };
    serverSocket->onClientDisconnect = [this](QTcpSocket* socket) {
        const auto found = m_connectionIds.find(socket);
        if (found == m_connectionIds.end())
            return;
        const int id = found->second;
        m_connectionIds.erase(found);
        // The address is copied before its map entry is erased.
        const std::string address = m_peerAddresses[id];
        m_peerAddresses.erase(id);
        if (m_serverRole)
            Perform(m_serverRole->ClientDisconnect(
                id, address, static_cast<int>(serverSocket->Connections().size())));
    };
    serverSocket->onClientError = [this](QTcpSocket* socket, int error) {
        if (m_serverRole && m_connectionIds.contains(socket)) {
            const int id = m_connectionIds[socket];
            Perform(m_serverRole->ClientError(id, m_peerAddresses[id],
                platform::SocketErrorCode(error), platform::SocketErrorEvent(error)));
        }
    };
    clientSocket->onConnect = [this] {
        if (m_clientRole)
            Perform(m_clientRole->Connected(AddressText(QHostAddress(clientSocket->LocalAddress())),
                clientSocket->Active(), m_panel->Nickname().toStdString()));
    };
    clientSocket->onRead = [this] {
        const std::string bytes = clientSocket->ReceiveBytes();
        if (m_clientRole)
            Perform(m_clientRole->Read(bytes));
    };
    clientSocket->onDisconnect = [this] {
        if (m_clientRole)
            Perform(m_clientRole->Disconnected());
    };
    clientSocket->onError = [this](int error) {
        if (m_clientRole)
            Perform(m_clientRole->Error(
                platform::SocketErrorCode(error), platform::SocketErrorEvent(error)));
    };
    // Each timeout reaches the role as a TimerFired action. A one-shot timer is stopped first;
    // this makes the repeating login watchdog fire only once per start.
    auto fire = [this](QTimer* timer, net::Timer which, bool oneShot) {
        QObject::connect(timer, &QTimer::timeout, &m_window, [this, timer, which, oneShot] {
            if (oneShot)
                timer->stop();
            if (m_role)
                Perform(m_role->TimerFired(which));
        });
    };
    fire(loginWatchdog, net::Timer::Login, true);
    fire(TimerSajat, net::Timer::OwnClock, false);
    fire(TimerPartner, net::Timer::PartnerClock, false);
    fire(m_reassemblyTimer, net::Timer::Reassembly, true);
    fire(m_transferTimer, net::Timer::Transfer, true);
    m_panel->onLogin = [this] { OnLoginClicked(); };
    m_panel->onStart = [this] { OnStartClicked(); };
    m_panel->onOnline = [this](bool ticked) { OnOnlineClicked(ticked); };
    m_panel->onChatEnter = [this] { OnChatEntered(); };
    m_panel->onMachinePartner = [this] { OnMachinePartnerClicked(); };
    m_machinePartner.onEnded = [this](const QString& error) { MachinePartnerEnded(error); };
}

void NetworkPlay::OnLoginClicked()
{
    if (!m_serverRole)
        return;
    // Without any connection the own address defaults to loopback. With several connections, the
    // local address of the last one listed wins.
    QString local = QStringLiteral("127.0.0.1");
    for (const QTcpSocket* socket : serverSocket->Connections())
        local = QString::fromStdString(AddressText(socket->localAddress()));
    Perform(m_serverRole->LoginClick(m_panel->Nickname().toStdString(), local.toStdString()));
}

void NetworkPlay::OnStartClicked()
{
    if (m_serverRole)
        Perform(m_serverRole->StartClick());
}

void NetworkPlay::OnOnlineClicked(bool ticked)
{
    if (m_clientRole)
        Perform(m_clientRole->OnlineClick(ticked, m_panel->ServerAddressText().toStdString()));
}

void NetworkPlay::OnChatEntered()
{
    if (m_role)
        Perform(m_role->ChatEnter(m_panel->ChatText().toStdString()));
}

void NetworkPlay::OnMateWatchToggled()
{
    if (m_serverRole)
        Perform(m_serverRole->MateWatchSwitched(!m_state.net.MateWatch));
}

void NetworkPlay::OnMachinePartnerClicked()
{
    // The server needs an open socket and no running partner before the level dialog opens.
    if (!m_serverRole || !serverSocket->Active() || m_machinePartner.Running())
        return;
    const std::optional<int> level
        = m_setup.askPartnerLevel ? m_setup.askPartnerLevel() : AskPartnerLevel(m_window);
    // The dialog may outlive the mode run.
    if (!level || !m_serverRole || !serverSocket->Active())
        return;
    const MachinePartnerCommand command
        = m_setup.partnerCommand ? m_setup.partnerCommand() : MachinePartnerCommand {};
    QString error;
    // The partner process gets the server's listening port and the chosen level; a failed start is
    // reported the same way as an ended partner.
    if (m_machinePartner.Start(command, serverSocket->ListeningPort(), *level, error)) {
        // The own login before the partner's arrives, which is then answered at once.
        OnLoginClicked();
        WriteLogLine(QStringLiteral("Gép mint partner: %1. szint (%2)")
                         .arg(*level)
                         .arg(QString::fromUtf8(engine::LevelOf(*level).name)));
    } else {
        MachinePartnerEnded(error);
    }
    RefreshMachinePartner();
}

// An error that already starts with the partner prefix is logged as is, and any other error gets
// the prefix. With no error, a line is written only if the game has no result. The line goes to
// the event log when one exists, otherwise only to the panel.
void NetworkPlay::MachinePartnerEnded(const QString& error)
{
    const bool gameOver = m_state.game.history && m_state.game.history->Current().result != 0;
    QString line;
    if (!error.isEmpty())
        line = error.startsWith(QStringLiteral("A gép mint partner"))
            ? error
            : QStringLiteral("Gép mint partner: ") + error;
    else if (!gameOver)
        line = QStringLiteral("A gép mint partner váratlanul kilépett");
    if (!line.isEmpty()) {
        if (m_state.log)
            WriteLogLine(line);
        else
            m_panel->AddLogLine(line);
    }
    RefreshMachinePartner();
}

void NetworkPlay::RefreshMachinePartner()
{
    // Offered only to a server that is not logged in and has no game started. The button is
    // enabled when the socket listens and no partner runs.
    const bool offered = m_serverRole && !m_role->LoggedIn() && !m_state.net.GameStarted;
    m_panel->SetMachinePartnerButton(
        offered, serverSocket->Active() && !m_machinePartner.Running());
}

void NetworkPlay::DisqualifyPartner()
{
    if (!m_serverRole)
        return;
    const auto connections = serverSocket->Connections();
    // Only the first connection's address is passed; with no connections it is empty.
    const std::string first
        = connections.empty() ? std::string() : AddressText(connections.front()->peerAddress());
    Perform(m_serverRole->Disqualify(first, static_cast<int>(connections.size())));
}

bool NetworkPlay::FlipColours()
{
    // Returns true when the server role takes the press to exchange colours before the start; the
    // caller then flips nothing on the board.
    if (!m_serverRole || m_state.net.GameStarted)
        return false;
    Perform(m_serverRole->ColourFlip());
    return true;
}

void NetworkPlay::OwnMoveMade()
{
    if (m_role)
        Perform(m_role->OwnMoveMade());
}

void NetworkPlay::OwnResultDeclared()
{
    if (m_role)
        Perform(m_role->OwnResultDeclared());
}

void NetworkPlay::MeasurePlayerPanels()
{
    // The player panels are sized from the server clock's formatted text.
    m_setup.players->MeasureClock(Utf8(game::FormatClock(m_state.net.serverClockSeconds)));
}

// Reassembly and any unnamed value fall through to the reassembly timer.
QTimer* NetworkPlay::TimerOf(net::Timer timer) const
{
    switch (timer) {
    case net::Timer::Login:
        return loginWatchdog;
    case net::Timer::OwnClock:
        return TimerSajat;
    case net::Timer::PartnerClock:
        return TimerPartner;
    case net::Timer::MoveArrow:
        return m_setup.moveArrowTimer;
    case net::Timer::Transfer:
        return m_transferTimer;
    case net::Timer::Reassembly:
        break;
    }
    return m_reassemblyTimer;
}

// The panel's own controls are looked up first, then the window's buttons from the setup.
// MateWatch yields null because SetControl handles that menu item itself.
QWidget* NetworkPlay::ControlOf(net::Control control) const
{
    if (QWidget* own = m_panel->ControlOf(control))
        return own;
    switch (control) {
    case net::Control::ColourFlip:
        return m_setup.flipButton;
    case net::Control::GameSave:
        return m_setup.saveButton;
    case net::Control::ContinuationLoad:
        return m_setup.loadButton;
    case net::Control::NicknameEntry:
    case net::Control::NicknameCaption:
    case net::Control::OwnLogin:
    case net::Control::GameStart:
    case net::Control::ServerAddressCaption:
    case net::Control::ServerAddressEntry:
    case net::Control::Connection:
    case net::Control::MateWatch:
        break;
    }
    return nullptr;
}

void NetworkPlay::SendToPartnerBytes(const std::string& wire)
{
    // A client sends on its one socket. A server sends only to the connection whose id is the
    // partner's, and with no partner it sends nothing.
    if (m_clientRole) {
        clientSocket->SendBytes(wire);
        return;
    }
    if (!m_serverRole)
        return;
    const std::optional<int> partner = m_serverRole->PartnerConnection();
    for (const auto& [socket, id] : m_connectionIds)
        if (partner && id == *partner)
            platform::SendBytes(socket, wire);
}

// Actions are carried out in the order the role lists them. Any non-empty batch may change the
// login or game state, so the machine-partner button is refreshed after it.
void NetworkPlay::Perform(const net::Actions& actions)
{
    for (const net::Action& action : actions)
        Carry(action);
    if (!actions.empty())
        RefreshMachinePartner();
}

void NetworkPlay::SetControl(net::Control control, bool enabled, bool visible, bool changeEnabled)
{
    // The mate watch is a menu item rather than a panel widget and is set directly. changeEnabled
    // decides which property changes.
    if (control == net::Control::MateWatch) {
        if (changeEnabled)
            m_setup.mateWatchItem->setEnabled(enabled);
        else
            m_setup.mateWatchItem->setVisible(visible);
    } else if (QWidget* widget = ControlOf(control)) {
        if (changeEnabled)
            widget->setEnabled(enabled);
        else
            widget->setVisible(visible);
    }
}

void NetworkPlay::Carry(const net::Action& action)
{
    const NetworkViews& views = m_setup.views;
    std::visit(
        Overloaded {
            [&](const net::SendMessage& a) { SendToPartnerBytes(a.wire); },
            [&](const net::LogLine& a) {
                if (a.fileOnly)
                    WriteFileOnlyLogLine(Utf8(a.text));
                else
                    WriteLogLine(Utf8(a.text));
            },
            [&](const net::StartTimer& a) {
                QTimer* timer = TimerOf(a.timer);
                // A zero or negative interval keeps the one the timer already has.
                if (a.milliseconds > 0)
                    timer->setInterval(a.milliseconds);
                timer->start();
            },
            [&](const net::StopTimer& a) { TimerOf(a.timer)->stop(); },
            [&](const net::RaiseSound& a) { m_setup.sounds().RaiseSoundEvent(a.level); },
            [&](const net::PlayPendingSound&) { m_setup.sounds().PlayPendingSound(); },
            [&](const net::PlayChatSound&) { m_setup.sounds().PlayChatSound(); },
            [&](const net::PlayGameEndSound&) { m_setup.sounds().PlayGameEndSound(); },
            [&](const net::RedrawBoard&) {
                views.redrawBoard();
                // The position is shown only when a game history exists.
                if (m_state.game.history)
                    views.showCurrent(game::DisplayMode::RedrawOnly);
            },
            [&](const net::RenderMoveList&) { views.renderMoveList(); },
            [&](const net::DrawMoveArrow& a) { views.drawMoveArrow(a.from, a.to); },
            [&](const net::PreparePlayerPanels&) { MeasurePlayerPanels(); },
            [&](const net::DrawPlayerPanel& a) {
                m_setup.players->Draw(
                    a.panel, Utf8(a.letter), Utf8(a.name), a.active, Utf8(a.clock));
            },
            [&](const net::DrawClock& a) { m_setup.players->DrawClock(a.panel, Utf8(a.text)); },
            [&](const net::ShowCapturedTables&) { views.showCapturedTables(); },
            [&](const net::ClearCapturedTables&) { views.clearCapturedTables(); },
            [&](const net::SetInfoText& a) {
                // ResetControls makes this font plain again for the next mode run.
                QFont bold = m_setup.infoLine->font();
                bold.setBold(true);
                m_setup.infoLine->setFont(bold);
                m_setup.infoLine->setText(Utf8(a.text));
            },
            [&](const net::SetStatusText& a) { views.setStatus(Utf8(a.text), a.bold); },
            [&](const net::SetEnabled& a) { SetControl(a.control, a.enabled, true, true); },
            [&](const net::SetVisible& a) { SetControl(a.control, true, a.visible, false); },
            [&](const net::SetNicknameText& a) { m_panel->SetNickname(Utf8(a.text)); },
            [&](const net::ShowChatInput&) { m_panel->ShowChatInput(); },
            [&](const net::ClearChatInput&) { m_panel->ClearChatInput(); },
            [&](const net::ShowMateWatchState& a) {
                m_setup.mateWatchItem->setText(MateWatchMenuText(a.on));
            },
            [&](const net::StoreSetting& a) {
                if (resources::SettingsFile* settings = m_setup.settings())
                    settings->WriteSetting(a.key, a.value);
            },
            [&](const net::CloseConnection& a) {
                // The return leaves only this lambda once the matching connection is found.
                for (const auto& [socket, id] : m_connectionIds)
                    if (id == a.connection) {
                        socket->disconnectFromHost();
                        return;
                    }
            },
            [&](const net::ConnectTo& a) {
                clientSocket->SetHost(Utf8(a.host));
                clientSocket->SetActive(true);
            },
            [&](const net::Disconnect&) { clientSocket->SetActive(false); },
            [&](const net::SetOnlineTick& a) { m_panel->SetOnlineTick(a.ticked); },
            [&](const net::ClearViews&) {
                m_panel->ClearLog();
                views.renderMoveList();
            },
            [&](const net::RunMateWatch&) { RunMateWatch(); },
        },
        action);
}

void NetworkPlay::RunMateWatch()
{
    if (!m_role || !m_state.game.history)
        return;
    // Searches the current position for a mate in 3; the result comes back through
    // PlayWatchedMate.
    m_setup.watchMateInN(m_state.game.history->Current(), 3,
        [this](std::optional<rules::PackedMove> key) { PlayWatchedMate(key); });
}

void NetworkPlay::PlayWatchedMate(const std::optional<rules::PackedMove>& key)
{
    // The game may have ended while the watch searched: its move then comes too late.
    if (!m_role || !m_state.game.history || !m_state.net.GameStarted
        || m_state.game.history->Current().result != 0)
        return;
    if (!key)
        return Perform(m_role->GiveTurn());
    const game::MoveReport made
        = m_core.PlayMachineMove(key->from, key->to, rules::KindOf(key->piece));
    // A move the core refuses stops with a message instead of being shown.
    if (made.kind != game::MoveReport::Made) {
        m_setup.stop("Géphiba - Matt3_lepes_str_gen");
        return;
    }
    // The board is redrawn and the move appended before the role is told, so its actions act on
    // the new position.
    m_setup.views.redrawBoard();
    m_setup.views.showCurrent(game::DisplayMode::AppendMove);
    Perform(m_role->MachineMoveMade());
}

} // namespace board_ui
