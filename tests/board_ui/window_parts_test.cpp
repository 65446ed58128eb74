// The main window's parts stand on any widget: they make their named controls and report
// the user's presses through their hooks.

#include "board_ui/network_panel.h"
#include "board_ui/search_thread.h"
#include "wait_for.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using board_ui::NetworkPanel;
using board_ui::SearchThread;

// Setting the tick from code must not report; the click that follows flips the box from ticked to
// unticked, which is why the first report is "offline".
TEST(WindowParts, TheNetworkPanelReportsTheUsersPressesAndNotTheRolesTick)
{
    QWidget window;
    NetworkPanel panel(window);
    std::vector<std::string> reports;
    panel.onLogin = [&] { reports.push_back("login"); };
    panel.onStart = [&] { reports.push_back("start"); };
    panel.onOnline = [&](bool ticked) { reports.push_back(ticked ? "online" : "offline"); };
    // The chat hook reads the entry's text when it is called, so the report carries whatever was
    // typed before Return.
    panel.onChatEnter = [&] { reports.push_back("chat " + panel.ChatText().toStdString()); };

    panel.SetOnlineTick(true);
    EXPECT_TRUE(reports.empty());
    window.findChild<QCheckBox*>(QStringLiteral("Online"))->click();
    window.findChild<QPushButton*>(QStringLiteral("Login"))->click();
    // Start is enabled first because a disabled QPushButton ignores click(), and that press would
    // not be reported.
    panel.SetStartEnabled(true);
    window.findChild<QPushButton*>(QStringLiteral("Start"))->click();
    auto* chat = window.findChild<QLineEdit*>(QStringLiteral("Uzenet"));
    chat->setText(QStringLiteral("szia"));
    // Return is sent straight to the entry, with no window shown, and is expected to fire
    // onChatEnter.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(chat, &enter);
    EXPECT_EQ(reports, (std::vector<std::string> { "offline", "login", "start", "chat szia" }));
}

TEST(WindowParts, TheNetworkPanelNamesOnlyItsOwnControls)
{
    QWidget window;
    const NetworkPanel panel(window);
    // An empty name means ControlOf gives no widget for that control.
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
        // No widget becomes an empty string, so a control the panel does not own compares equal to
        // "".
        EXPECT_EQ(control ? control->objectName().toStdString() : std::string(), c.name);
    }
}

// A search's posts and its result reach the window's thread in order, after the work; a stop
// ends the work at once and drops whatever it still had to say.
TEST(WindowParts, TheSearchThreadDeliversInOrderAndDropsAStoppedWork)
{
    SearchThread search;
    const std::thread::id window = std::this_thread::get_id();
    std::vector<std::string> seen;
    // The work runs off the test's thread; Post hands a callback to the window's thread, and the
    // returned Finish runs there after the work.
    search.Start([&](const SearchThread::Job& job) -> SearchThread::Finish {
        EXPECT_NE(std::this_thread::get_id(), window);
        job.Post([&] { seen.push_back("progress"); });
        return [&] {
            EXPECT_EQ(std::this_thread::get_id(), window);
            seen.push_back("result");
        };
    });
    EXPECT_TRUE(search.Running());
    // The progress post and the result must both have run by the time Running turns false,
    // progress first.
    ASSERT_TRUE(testsupport::WaitFor([&] { return !search.Running(); }));
    EXPECT_EQ(seen, (std::vector<std::string> { "progress", "result" }));

    seen.clear();
    search.Start([&](const SearchThread::Job& job) -> SearchThread::Finish {
        job.Post([&] { seen.push_back("progress"); });
        // This work never returns on its own: it spins until Stop sets the flag.
        while (!job.Stopped())
            std::this_thread::yield();
        return [&] { seen.push_back("result"); };
    });
    search.Stop();
    // Running is false as soon as Stop returns, without waiting for any event.
    EXPECT_FALSE(search.Running());
    // Pumping events gives any queued post or result its chance to run; seen stays empty, so both
    // were dropped.
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.empty());
}

} // namespace
