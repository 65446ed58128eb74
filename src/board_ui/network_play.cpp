// Network play in the window: the sockets, timers, buttons and keys feed the mode run's role,
// and the window carries out what the role decides, in order.

#include "board_ui/main_window.h"
#include "game/clock_text.h"
#include "game/move_attempt.h"
#include "net/client_role.h"
#include "net/server_role.h"
#include "resources/settings_file.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHostAddress>

#include <chrono>
#include <type_traits>

namespace board_ui {

namespace {

std::int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// A peer's address as people write it: an IPv4 peer of a dual-stack socket without "::ffff:".
std::string AddressText(const QHostAddress& address)
{
    bool v4 = false;
    const quint32 ipv4 = address.toIPv4Address(&v4);
    return (v4 ? QHostAddress(ipv4).toString() : address.toString()).toStdString();
}

} // namespace

void TForm1::StartNetworkRole()
{
    EndNetworkRole();
    const net::NowMs now
        = m_services.steadyNow ? m_services.steadyNow : net::NowMs(SteadyMilliseconds);
    if (m_state.GameMode == resources::GameMode::Server) {
        auto role = m_core.makeServerRole(now);
        m_serverRole = role.get();
        m_role = std::move(role);
    } else if (m_state.GameMode == resources::GameMode::Client) {
        auto role = m_core.makeClientRole(now);
        m_clientRole = role.get();
        m_role = std::move(role);
    }
    partnerConnected = [this] { return m_role && m_role->PartnerPresent(); };
    onOwnMoveMade = [this](const rules::PositionNode&) {
        if (m_role)
            Perform(m_role->OwnMoveMade());
    };
    onResultDeclared = [this] {
        if (m_role)
            Perform(m_role->OwnResultDeclared());
    };
    sendToPartner = [this](const net::Message& message) {
        if (m_serverRole)
            Perform(m_serverRole->SendToPartner(message));
    };
    transferGame = [this](const std::string& bytes, const std::string& bareName) {
        if (m_serverRole)
            Perform(m_serverRole->BeginTransfer(bytes, bareName));
    };
}

void TForm1::EndNetworkRole()
{
    m_serverRole = nullptr;
    m_clientRole = nullptr;
    m_role.reset();
    m_connectionIds.clear();
    m_peerAddresses.clear();
    m_reassemblyTimer->stop();
}

void TForm1::ConnectNetworkHandlers()
{
    ServerSocket1->onClientConnect = [this](QTcpSocket* socket) {
        const int id = ++m_lastConnection;
        m_connectionIds[socket] = id;
        // The address is gone from the socket once it has disconnected.
        m_peerAddresses[id] = AddressText(socket->peerAddress());
        if (m_serverRole)
            Perform(m_serverRole->ClientConnect(
                id, m_peerAddresses[id], static_cast<int>(ServerSocket1->Connections().size())));
    };
    ServerSocket1->onClientRead = [this](QTcpSocket* socket) {
        const std::string bytes = platform::ReceiveBytes(socket);
        if (m_serverRole && m_connectionIds.contains(socket))
            Perform(m_serverRole->ClientRead(m_connectionIds[socket], bytes));
    };
    ServerSocket1->onClientDisconnect = [this](QTcpSocket* socket) {
        const auto found = m_connectionIds.find(socket);
        if (found == m_connectionIds.end())
            return;
        const int id = found->second;
        m_connectionIds.erase(found);
        const std::string address = m_peerAddresses[id];
        m_peerAddresses.erase(id);
        if (m_serverRole)
            Perform(m_serverRole->ClientDisconnect(
                id, address, static_cast<int>(ServerSocket1->Connections().size())));
    };
    ServerSocket1->onClientError = [this](QTcpSocket* socket, int error) {
        if (m_serverRole && m_connectionIds.contains(socket)) {
            const int id = m_connectionIds[socket];
            Perform(m_serverRole->ClientError(id, m_peerAddresses[id],
                platform::SocketErrorCode(error), platform::SocketErrorEvent(error)));
        }
    };
    ClientSocket1->onConnect = [this] {
        if (m_clientRole)
            Perform(
                m_clientRole->Connected(AddressText(QHostAddress(ClientSocket1->LocalAddress())),
                    ClientSocket1->Active(), m_network->Nickname().toStdString()));
    };
    ClientSocket1->onRead = [this] {
        const std::string bytes = ClientSocket1->ReceiveBytes();
        if (m_clientRole)
            Perform(m_clientRole->Read(bytes));
    };
    ClientSocket1->onDisconnect = [this] {
        if (m_clientRole)
            Perform(m_clientRole->Disconnected());
    };
    ClientSocket1->onError = [this](int error) {
        if (m_clientRole)
            Perform(m_clientRole->Error(
                platform::SocketErrorCode(error), platform::SocketErrorEvent(error)));
    };
    auto fire = [this](QTimer* timer, net::Timer which, bool oneShot) {
        connect(timer, &QTimer::timeout, this, [this, timer, which, oneShot] {
            if (oneShot)
                timer->stop();
            if (m_role)
                Perform(m_role->TimerFired(which));
        });
    };
    fire(Timer1, net::Timer::Login, true);
    fire(TimerSajat, net::Timer::OwnClock, false);
    fire(TimerPartner, net::Timer::PartnerClock, false);
    fire(m_reassemblyTimer, net::Timer::Reassembly, true);
    m_network->onLogin = [this] { LoginClick(); };
    m_network->onStart = [this] { StartClick(); };
    m_network->onOnline = [this](bool ticked) { OnlineClick(ticked); };
    m_network->onChatEnter = [this] { UzenetEnter(); };
    connect(Matt3, &QAction::triggered, this, [this] { ToggleMateWatch(); });
}

void TForm1::LoginClick()
{
    if (!m_serverRole)
        return;
    QString local = QStringLiteral("127.0.0.1");
    for (const QTcpSocket* socket : ServerSocket1->Connections())
        local = QString::fromStdString(AddressText(socket->localAddress()));
    Perform(m_serverRole->LoginClick(m_network->Nickname().toStdString(), local.toStdString()));
}

void TForm1::StartClick()
{
    if (m_serverRole)
        Perform(m_serverRole->StartClick());
}

void TForm1::OnlineClick(bool ticked)
{
    if (m_clientRole)
        Perform(m_clientRole->OnlineClick(ticked, m_network->ServerAddressText().toStdString()));
}

void TForm1::UzenetEnter()
{
    if (m_role)
        Perform(m_role->ChatEnter(m_network->ChatText().toStdString()));
}

void TForm1::ToggleMateWatch()
{
    if (m_serverRole)
        Perform(m_serverRole->MateWatchSwitched(!m_state.net.MateWatch));
}

void TForm1::DisqualifyPartner()
{
    if (!m_serverRole)
        return;
    const auto connections = ServerSocket1->Connections();
    const std::string first
        = connections.empty() ? std::string() : AddressText(connections.front()->peerAddress());
    Perform(m_serverRole->Disqualify(first, static_cast<int>(connections.size())));
}

bool TForm1::ServerBeforeStart() const { return m_serverRole && !m_state.net.GameStarted; }

void TForm1::ColourFlip()
{
    if (m_serverRole)
        Perform(m_serverRole->ColourFlip());
}

QTimer* TForm1::TimerOf(net::Timer timer) const
{
    switch (timer) {
    case net::Timer::Login:
        return Timer1;
    case net::Timer::OwnClock:
        return TimerSajat;
    case net::Timer::PartnerClock:
        return TimerPartner;
    case net::Timer::MoveArrow:
        return TimerLepjel;
    case net::Timer::Reassembly:
        break;
    }
    return m_reassemblyTimer;
}

QWidget* TForm1::ControlOf(net::Control control) const
{
    if (QWidget* own = m_network->ControlOf(control))
        return own;
    switch (control) {
    case net::Control::ColourFlip:
        return Button1;
    case net::Control::GameSave:
        return Button3;
    case net::Control::ContinuationLoad:
        return Button6;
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

void TForm1::SendToPartnerBytes(const std::string& wire)
{
    if (m_clientRole) {
        ClientSocket1->SendBytes(wire);
        return;
    }
    if (!m_serverRole)
        return;
    const std::optional<int> partner = m_serverRole->PartnerConnection();
    for (const auto& [socket, id] : m_connectionIds)
        if (partner && id == *partner)
            platform::SendBytes(socket, wire);
}

void TForm1::Perform(const net::Actions& actions)
{
    for (const net::Action& action : actions)
        std::visit([this](const auto& a) { Carry(a); }, action);
}

void TForm1::Carry(const net::SendMessage& a) { SendToPartnerBytes(a.wire); }

void TForm1::Carry(const net::LogLine& a)
{
    if (a.fileOnly)
        WriteFileOnlyLogLine(Utf8(a.text));
    else
        WriteLogLine(Utf8(a.text));
}

void TForm1::Carry(const net::StartTimer& a)
{
    QTimer* timer = TimerOf(a.timer);
    if (a.milliseconds > 0)
        timer->setInterval(a.milliseconds);
    timer->start();
}

void TForm1::Carry(const net::StopTimer& a) { TimerOf(a.timer)->stop(); }
void TForm1::Carry(const net::RaiseSound& a) { m_sounds->RaiseSoundEvent(a.level); }
void TForm1::Carry(const net::PlayPendingSound&) { m_sounds->PlayPendingSound(); }
void TForm1::Carry(const net::PlayChatSound&) { m_sounds->PlayChatSound(); }
void TForm1::Carry(const net::PlayGameEndSound&) { m_sounds->PlayGameEndSound(); }

void TForm1::Carry(const net::RedrawBoard&)
{
    RedrawBoard();
    if (m_state.game.history)
        ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
}

void TForm1::Carry(const net::RenderMoveList&) { RenderMoveList(); }
void TForm1::Carry(const net::DrawMoveArrow& a) { DrawMoveArrow(a.from, a.to); }

void TForm1::Carry(const net::PreparePlayerPanels&) { MeasurePlayerPanels(); }

void TForm1::MeasurePlayerPanels()
{
    m_players->MeasureClock(Utf8(game::FormatClock(m_state.net.serverClockSeconds)));
}

void TForm1::Carry(const net::DrawPlayerPanel& a)
{
    m_players->Draw(a.panel, Utf8(a.letter), Utf8(a.name), a.active, Utf8(a.clock));
}

void TForm1::Carry(const net::DrawClock& a) { m_players->DrawClock(a.panel, Utf8(a.text)); }

void TForm1::Carry(const net::ShowCapturedTables&) { ShowCapturedTables(); }

void TForm1::Carry(const net::SetInfoText& a)
{
    QFont bold = Label_info->font();
    bold.setBold(true);
    Label_info->setFont(bold);
    Label_info->setText(Utf8(a.text));
}

void TForm1::Carry(const net::SetStatusText& a) { SetStatus(Utf8(a.text), a.bold); }

void TForm1::Carry(const net::SetEnabled& a)
{
    if (a.control == net::Control::MateWatch)
        Matt3->setEnabled(a.enabled);
    else if (QWidget* control = ControlOf(a.control))
        control->setEnabled(a.enabled);
}

void TForm1::Carry(const net::SetVisible& a)
{
    if (a.control == net::Control::MateWatch)
        Matt3->setVisible(a.visible);
    else if (QWidget* control = ControlOf(a.control))
        control->setVisible(a.visible);
}

void TForm1::Carry(const net::SetNicknameText& a) { m_network->SetNickname(Utf8(a.text)); }

void TForm1::Carry(const net::ShowChatInput&) { m_network->ShowChatInput(); }

void TForm1::Carry(const net::ClearChatInput&) { m_network->ClearChatInput(); }
void TForm1::Carry(const net::ShowMateWatchState& a) { Matt3->setText(MateWatchMenuText(a.on)); }

void TForm1::Carry(const net::StoreSetting& a)
{
    if (m_services.settings)
        m_services.settings->WriteSetting(a.key, a.value);
}

void TForm1::Carry(const net::CloseConnection& a)
{
    for (const auto& [socket, id] : m_connectionIds)
        if (id == a.connection) {
            socket->disconnectFromHost();
            return;
        }
}

void TForm1::Carry(const net::ConnectTo& a)
{
    ClientSocket1->SetHost(Utf8(a.host));
    ClientSocket1->SetActive(true);
}

void TForm1::Carry(const net::Disconnect&) { ClientSocket1->SetActive(false); }

void TForm1::Carry(const net::SetOnlineTick& a) { m_network->SetOnlineTick(a.ticked); }

void TForm1::Carry(const net::ClearViews&)
{
    m_network->ClearLog();
    RenderMoveList();
}

void TForm1::Carry(const net::RunMateWatch&)
{
    if (!m_role || !m_state.game.history)
        return;
    const std::optional<rules::PackedMove> key = WatchMateInN(m_state.game.history->Current(), 3);
    if (!key)
        return Perform(m_role->GiveTurn());
    const game::MoveReport made
        = m_core.game.PlayMachineMove(key->from, key->to, rules::KindOf(key->piece));
    if (made.kind != game::MoveReport::Made) {
        Stop("Géphiba - Matt3_lepes_str_gen");
        return;
    }
    RedrawBoard();
    ShowPosition(game::DisplayMode::AppendMove, m_state.game.history->Current());
    Perform(m_role->MachineMoveMade());
}

} // namespace board_ui
