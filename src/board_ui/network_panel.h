#pragma once

// The network modes' panel of the main window: the own nickname, the server's address, the
// connection tick, "Login" and "Start", the chat line and the event log. It shows what the
// network role decides and reports the user's presses; the window joins it to the role.

#include "net/actions.h"
#include "platform/label.h"
#include "platform/memo.h"
#include "resources/game_mode.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

namespace board_ui {

// The server address a client starts with until the settings name another.
inline constexpr const char* DefaultServerAddress = "localhost";

class NetworkPanel {
public:
    // Makes the panel's controls on `window`.
    explicit NetworkPanel(QWidget& window);

    // Every control as a mode run finds it, then the mode's own.
    void Reset();
    void ApplyModeLayout(resources::GameMode mode);
    // The panel's control the role names; nothing for the window's other controls.
    QWidget* ControlOf(net::Control control) const;
    // Lets `filter` see the panel's keys first.
    void ForwardKeysTo(QObject* filter);

    QString Nickname() const { return nicknameEdit->text(); }
    void SetNickname(const QString& name) { nicknameEdit->setText(name); }
    QString ServerAddressText() const { return ServerAddress->text(); }
    void SetServerAddress(const QString& address) { ServerAddress->setText(address); }
    void SetStartEnabled(bool enabled) { Start->setEnabled(enabled); }
    // The tick follows the connection without reporting a press.
    void SetOnlineTick(bool ticked);
    // The chat line moves beside the board once a game is on.
    void ShowChatInput();
    QString ChatText() const { return Uzenet->text(); }
    void ClearChatInput() { Uzenet->clear(); }
    void AddLogLine(const QString& line) { Log->Add(line); }
    // "Gép mint partner" of the server.
    void SetMachinePartnerButton(bool visible, bool enabled);
    void ClearLog() { Log->Clear(); }

    std::function<void()> onLogin;
    std::function<void()> onStart;
    std::function<void(bool ticked)> onOnline;
    // Enter in the chat line.
    std::function<void()> onChatEnter;
    std::function<void()> onMachinePartner;

private:
    platform::Label* nicknameCaption; // Label11
    platform::Label* serverAddressCaption; // Label9
    platform::Label* chatCaption; // Label10
    QLineEdit* nicknameEdit; // Edit1
    QLineEdit* ServerAddress;
    QLineEdit* Uzenet;
    QPushButton* Login;
    QPushButton* Start;
    QCheckBox* Online;
    platform::Memo* Log;
    // The server seats the machine as its partner with it.
    QPushButton* machinePartnerButton; // MachinePartner
};

} // namespace board_ui
