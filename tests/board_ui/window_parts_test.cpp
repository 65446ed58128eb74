// The main window's parts stand on any widget: they make their named controls and report
// the user's presses through their hooks.

#include "board_ui/network_panel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using board_ui::NetworkPanel;

TEST(WindowParts, TheNetworkPanelReportsTheUsersPressesAndNotTheRolesTick)
{
    QWidget window;
    NetworkPanel panel(window);
    std::vector<std::string> reports;
    panel.onLogin = [&] { reports.push_back("login"); };
    panel.onStart = [&] { reports.push_back("start"); };
    panel.onOnline = [&](bool ticked) { reports.push_back(ticked ? "online" : "offline"); };
    panel.onChatEnter = [&] { reports.push_back("chat " + panel.ChatText().toStdString()); };

    panel.SetOnlineTick(true);
    EXPECT_TRUE(reports.empty());
    window.findChild<QCheckBox*>(QStringLiteral("Online"))->click();
    window.findChild<QPushButton*>(QStringLiteral("Login"))->click();
    panel.SetStartEnabled(true);
    window.findChild<QPushButton*>(QStringLiteral("Start"))->click();
    auto* chat = window.findChild<QLineEdit*>(QStringLiteral("Uzenet"));
    chat->setText(QStringLiteral("szia"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(chat, &enter);
    EXPECT_EQ(reports, (std::vector<std::string> { "offline", "login", "start", "chat szia" }));
}

TEST(WindowParts, TheNetworkPanelNamesOnlyItsOwnControls)
{
    QWidget window;
    const NetworkPanel panel(window);
    const struct {
        net::Control control;
        const char* name;
    } cases[] = {
        { net::Control::NicknameEntry, "Edit1" },
        { net::Control::NicknameCaption, "Label11" },
        { net::Control::OwnLogin, "Login" },
        { net::Control::GameStart, "Start" },
        { net::Control::ServerAddressCaption, "Label9" },
        { net::Control::ServerAddressEntry, "ServerAddress" },
        { net::Control::Connection, "Online" },
        // The window's shared buttons and its menu are not the panel's.
        { net::Control::ColourFlip, "" },
        { net::Control::GameSave, "" },
        { net::Control::ContinuationLoad, "" },
        { net::Control::MateWatch, "" },
    };
    for (const auto& c : cases) {
        const QWidget* control = panel.ControlOf(c.control);
        EXPECT_EQ(control ? control->objectName().toStdString() : std::string(), c.name);
    }
}

} // namespace
