#pragma once

// The network game's part of the main window. It owns what only network play needs: the
// server's and the client's sockets, the login and clock timers, the mode run's role with its
// connections, the panel of network controls with the event log, and the server's save and
// continuation. The role decides; the part carries out its actions in order and draws on the
// board through the views the window gives it.

#include "board_ui/machine_partner.h"
#include "board_ui/network_panel.h"
#include "files/save_dialog.h"
#include "game/display_mode.h"
#include "game/game_core.h"
#include "game/mode_run_state.h"
#include "net/actions.h"
#include "net/client_role.h"
#include "net/role.h"
#include "net/server_role.h"
#include "platform/clock.h"
#include "platform/label.h"
#include "platform/sockets.h"
#include "resources/sound_events.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace resources {
class SettingsFile;
}

namespace board_ui {

class PlayerPanels;

// The window's views the part draws through.
struct NetworkViews {
    // The empty board; the current position on it in a display mode.
    std::function<void()> redrawBoard;
    std::function<void(game::DisplayMode)> showCurrent;
    std::function<void()> renderMoveList;
    // The move list rebuilt from the first position.
    std::function<void()> replayMoveList;
    std::function<void(rules::SquareCode from, rules::SquareCode to)> drawMoveArrow;
    // Counts the pending capture and draws both tables / both tables empty.
    std::function<void()> showCapturedTables;
    std::function<void()> clearCapturedTables;
    std::function<void(const QString& text, bool bold)> setStatus;
    // Ends the mode run's window (the server saved the game).
    std::function<void()> closeWindow;
};

// What the part takes from the window around it. The services are read when used: the
// window's owner may change them after the window is made.
struct NetworkPlaySetup {
    std::function<std::unique_ptr<net::ServerRole>(net::NowMs)> makeServerRole;
    std::function<std::unique_ptr<net::ClientRole>(net::NowMs)> makeClientRole;
    // Milliseconds of a steady clock for the roles; empty: the system's.
    std::function<net::NowMs()> steadyNow;
    platform::NowFunction now;
    std::function<resources::SettingsFile*()> settings;
    std::function<std::string()> programDirectory;
    std::function<std::optional<std::string>(const files::FileDialogSetup&, bool save)> fileDialog;
    std::function<resources::SoundEvents&()> sounds;
    // The mate watch's search of a mate in at most n moves, off the window's thread: its
    // first move (or nothing) arrives later on the window's thread.
    std::function<void(
        const rules::PositionNode&, int n, std::function<void(std::optional<rules::PackedMove>)>)>
        watchMateInN;
    // Shows an internal inconsistency and ends the program.
    std::function<void(const std::string&)> stop;
    // How "Gép mint partner" starts the machine, and its question of the level (empty: the
    // dialog).
    std::function<MachinePartnerCommand()> partnerCommand;
    std::function<std::optional<int>()> askPartnerLevel;
    // The window's controls the part writes to but does not own: "Fordítás V/S", "Mentés",
    // "Visszatöltés", the mate watch's menu item, the info line, the move arrow's timer and
    // the players' bar.
    QPushButton* flipButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* loadButton = nullptr;
    QAction* mateWatchItem = nullptr;
    platform::Label* infoLine = nullptr;
    QTimer* moveArrowTimer = nullptr;
    PlayerPanels* players = nullptr;
    NetworkViews views;
};

class NetworkPlay {
public:
    // Makes the network panel, the sockets and the timers on `window`.
    NetworkPlay(QWidget& window, game::GameCore& core, NetworkPlaySetup setup);
    ~NetworkPlay();
    NetworkPlay(const NetworkPlay&) = delete;
    NetworkPlay& operator=(const NetworkPlay&) = delete;

    // Every control as a mode run finds it, then the mode's own.
    void ResetControls();
    void ApplyModeLayout(resources::GameMode mode);
    // Lets `filter` see the panel's keys first.
    void ForwardKeysTo(QObject* filter) { m_panel->ForwardKeysTo(filter); }
    // The log view emptied, as a network mode run starts.
    void ClearLog() { m_panel->ClearLog(); }

    // The mode run's role (server or client as the state says), and its end.
    void StartRole();
    void EndRole();
    // Listens on `port`; a port that cannot be opened is named in the info line.
    bool OpenServerSocket(quint16 port, QString& error);
    void CloseConnections();
    void SetOwnName(const QString& name) { m_panel->SetNickname(name); }
    void SetServerAddress(const QString& address) { m_panel->SetServerAddress(address); }
    QString ServerAddressText() const { return m_panel->ServerAddressText(); }
    void SetClientPort(quint16 port) { clientSocket->SetPort(port); }

    // A time-stamped log line, shown in the log view too / stored only.
    void WriteLogLine(const QString& message);
    void WriteFileOnlyLogLine(const QString& message);

    // The user's presses: "Login", "Start", the connect tick, Enter in the chat line, the mate
    // watch's menu item, Alt+K (the server drops its partner and refuses him from then on).
    void OnLoginClicked();
    void OnStartClicked();
    void OnOnlineClicked(bool ticked);
    void OnChatEntered();
    void OnMateWatchToggled();
    // "Gép mint partner": the level asked, the own login, the machine started as the partner.
    void OnMachinePartnerClicked();
    bool MachinePartnerRunning() const { return m_machinePartner.Running(); }
    void DisqualifyPartner();
    // "Fordítás V/S" before the server's start; false when it is the board's flip instead.
    bool FlipColours();
    // "Mentés" and "Visszatöltés" of the server.
    void SaveGame();
    void LoadContinuation();
    // The local player's move was made and shown; the local player resigned or drew.
    void OwnMoveMade();
    void OwnResultDeclared();

    bool IsServer() const { return m_serverRole != nullptr; }
    // The nicknames are agreed: the game can be prepared.
    bool LoggedIn() const { return m_role && m_role->LoggedIn(); }
    // Measures the running clock's frame in the name bar's font, as a game start does.
    void MeasurePlayerPanels();

private:
    void ConnectHandlers();
    // The button follows the server's state: offered until a partner has logged in.
    void RefreshMachinePartner();
    void MachinePartnerEnded(const QString& error);
    QTimer* TimerOf(net::Timer timer) const;
    QWidget* ControlOf(net::Control control) const;
    void SendToPartnerBytes(const std::string& wire);
    void Perform(const net::Actions& actions);
    void Carry(const net::Action& action);
    void SetControl(net::Control control, bool enabled, bool visible, bool changeEnabled);
    void RunMateWatch();
    // The watch's finding: the mate's first move played, or the turn given.
    void PlayWatchedMate(const std::optional<rules::PackedMove>& key);
    // Offers the network save dialog and writes the game; the file's bare name when written.
    std::optional<std::string> WriteNetworkGame(std::uint8_t resultCode);
    // The game the continuation load left (the prepared one, or the file's) on the board and
    // in the list; the current position shown in `current`, or the list rebuilt.
    void ShowRelistedGame(std::optional<game::DisplayMode> current);

    QWidget& m_window;
    game::GameCore& m_core;
    const game::ModeRunState& m_state;
    NetworkPlaySetup m_setup;
    std::unique_ptr<NetworkPanel> m_panel;
    std::unique_ptr<net::Role> m_role;
    net::ServerRole* m_serverRole = nullptr;
    net::ClientRole* m_clientRole = nullptr;
    std::map<QTcpSocket*, int> m_connectionIds;
    // Each connection's peer as it was accepted.
    std::map<int, std::string> m_peerAddresses;
    int m_lastConnection = 0;
    MachinePartner m_machinePartner;

    QTimer* loginWatchdog; // Timer1
    QTimer* TimerSajat;
    QTimer* TimerPartner;
    // The wait for the rest of a message that came in part.
    QTimer* m_reassemblyTimer;
    // The server's wait for the end of a transfer.
    QTimer* m_transferTimer;
    platform::ServerSocket* serverSocket; // ServerSocket1
    platform::ClientSocket* clientSocket; // ClientSocket1
};

} // namespace board_ui
