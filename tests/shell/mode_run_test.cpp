/*
 * Tests the runs of the three game modes through shell::Application. A mode is driven in one of
 * two ways. RunAndClose goes through the launcher's click handler, which blocks in the main
 * window's modal loop until a zero-delay timer closes that window. Context builds a ModeRunContext
 * so ResetForMode, SetUpMode and TearDownMode can be called directly, in that order. The tests
 * cover window creation order, per-mode control visibility, the analyser's opening state, the
 * server's socket and log, settings read into the name fields, defaults restored between runs,
 * help loading, the frame-info setting, Exit and demo handling, and a log file that can't be
 * opened.
 */
#include "board_ui/main_window.h"
#include "program_fixture.h"
#include "resources/help_window.h"
#include "shell/launcher.h"
#include "shell/mode_run.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testsupport::Child;

using board_ui::TForm1;
using resources::GameMode;
using testsupport::ProgramDirectory;

class ModeRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from an application created over a fresh test folder, with errors
        // collecting what the environment reports.
        app = std::make_unique<shell::Application>(testsupport::TestEnvironment(dir, errors));
        QString error;
        ASSERT_TRUE(app->Create(error)) << error.toStdString();
    }

    // Runs a whole mode, closing the main window as soon as its modal loop runs.
    void RunAndClose(GameMode mode, const std::function<void(TForm1&)>& whileOpen = {})
    {
        // The timer is tied to the main window and fires inside the mode's modal loop; it runs
        // whileOpen and then closes the window so the click handler returns.
        QTimer::singleShot(0, &main(), [this, whileOpen] {
            if (whileOpen)
                whileOpen(main());
            main().close();
        });
        // Any mode other than Server or Client runs the analyser.
        if (mode == GameMode::Server)
            app->OnServerClicked();
        else if (mode == GameMode::Client)
            app->OnClientClicked();
        else
            app->OnAnalyserClicked();
    }

    shell::ModeRunContext Context()
    {
        // Bundles the application's parts so the mode functions can be called directly, without
        // the modal loop RunAndClose goes through.
        return { main(), app->core(), app->launcher(), app->helpWindow(), app->pack(),
            app->settings(), app->soundOutput(), QStringLiteral("Zori_Lanx"), 0 };
    }

    TForm1& main() { return app->mainWindow(); }

    ProgramDirectory dir;
    QStringList errors;
    std::unique_ptr<shell::Application> app;
};

TEST_F(ModeRunTest, WindowsAreCreatedInTheirFixedOrder)
{
    QStringList names;
    for (const platform::Form* form : app->forms())
        names << form->objectName();
    // The names follow creation order, where TForm11 comes before TForm10, so the order is set by
    // the program and not by the number.
    EXPECT_EQ(names.join(QLatin1Char(' ')),
        QStringLiteral("TForm0 TForm1 TForm2 TForm3 TForm4 TForm5 TForm6 TForm7 TForm8 TForm9 "
                       "TForm11 TForm10 TForm12"));
    EXPECT_EQ(app->launcher().Label_ver->text(), QStringLiteral("  v4.52"));
    EXPECT_EQ(app->launcher().pos(), QPoint(155 + 42, 80 + 42));
}

// Visibility per control after the set-up: analyser, server, client.
struct VisibilityRow {
    const char* control;
    bool analyser, server, client;
};

TEST_F(ModeRunTest, EachModeLaysTheMainWindowOutByTheControlTable)
{
    const VisibilityRow rows[] = {
        { "Label9", false, false, true },
        { "Label10", false, false, false },
        { "Label11", false, true, true },
        { "Edit1", false, true, true },
        { "Uzenet", false, true, true },
        { "ServerAddress", false, false, true },
        { "Online", false, false, true },
        { "Login", false, true, false },
        { "Start", false, true, false },
        { "Button1", true, true, false },
        { "Button3", false, true, false },
        { "Button4", false, false, false },
        { "Button5", false, false, false },
        { "Button6", true, true, false },
        { "Button7", true, false, false },
        { "Button11", false, false, false },
        { "Image3", true, false, false },
        { "Image4", false, true, true },
        { "Del_Tab_Bal", false, true, true },
        { "Log", false, true, true },
        { "Demo_img", false, false, false },
        { "Button9", true, true, true },
        { "Memo1", true, true, true },
    };
    // Each mode gets a fresh context, is reset and set up, is checked, and is torn down so the
    // next mode starts from its own reset.
    for (const GameMode mode : { GameMode::Analyser, GameMode::Server, GameMode::Client }) {
        auto ctx = Context();
        shell::ResetForMode(ctx, mode);
        shell::SetUpMode(ctx);
        for (const VisibilityRow& row : rows) {
            auto* widget = main().findChild<QWidget*>(QString::fromLatin1(row.control));
            ASSERT_NE(widget, nullptr) << row.control;
            const bool expected = mode == GameMode::Analyser ? row.analyser
                : mode == GameMode::Server                   ? row.server
                                                             : row.client;
            // isHidden is used rather than isVisible because the main window itself is never shown
            // here, so every child would report not visible; isHidden reflects only whether the
            // widget itself was hidden.
            EXPECT_EQ(!widget->isHidden(), expected)
                << row.control << " in " << resources::GameModeText(mode);
        }
        shell::TearDownMode(ctx);
    }
}

TEST_F(ModeRunTest, AnalyserStartsWithAnEmptyBoardWhiteToMoveInPositionEditing)
{
    auto ctx = Context();
    shell::ResetForMode(ctx, GameMode::Analyser);
    shell::SetUpMode(ctx);
    const auto& s = testsupport::ArrangedState(*app);
    EXPECT_EQ(
        main().windowTitle(), QStringLiteral("Zori_Lanx /elemzo  -  ÚJ POZÍCIÓ SZERKESZTÉSE"));
    EXPECT_EQ(s.WorkPhase, game::PositionEditing);
    ASSERT_TRUE(s.game.history);
    EXPECT_EQ(s.game.history->Size(), 1u);
    const rules::PositionNode& first = s.game.history->Current();
    // A single history node with side to move 1, and every board square 0, that is, empty.
    EXPECT_EQ(first.sideToMove, 1);
    for (const auto piece : first.board)
        EXPECT_EQ(piece, 0);
    EXPECT_TRUE(Child<platform::ImageControl>(main(), "Image3")->Transparent());
    EXPECT_EQ(main().sounds().SoundOn(), 0);
    // The first 56 bytes of the game header are read raw: two 20-character names padded with
    // spaces, then two 8-character clock texts.
    const auto* bytes = reinterpret_cast<const char*>(&s.game.gameHeader);
    EXPECT_EQ(std::string(bytes, 56), "StartPoz_SERVER     StartPoz_KLIENS     00:00:0000:00:00");
    // a1 is dark and bottom-left: board pixel (25, 425 - 50 + 1).
    EXPECT_EQ(Child<platform::ImageControl>(main(), "Image1")->canvas().Pixel(30, 420),
        platform::colors::BtnShadow.rgb());
    // At x 80 the pixel lies in the next square along the bottom rank, which is light.
    EXPECT_EQ(Child<platform::ImageControl>(main(), "Image1")->canvas().Pixel(80, 420),
        platform::colors::Cream.rgb());
    shell::TearDownMode(ctx);
}

TEST_F(ModeRunTest, ServerListensDuringItsRunAndLogsAnUnexpectedClose)
{
    bool listening = false;
    quint16 port = 0;
    RunAndClose(GameMode::Server, [&](TForm1& w) {
        // Read while the mode runs: the server socket must be listening on a port other than 0,
        // and must be inactive again after the close.
        listening = Child<platform::ServerSocket>(w, "ServerSocket1")->Active();
        port = Child<platform::ServerSocket>(w, "ServerSocket1")->ListeningPort();
    });
    EXPECT_TRUE(listening);
    EXPECT_NE(port, 0);
    EXPECT_FALSE(Child<platform::ServerSocket>(main(), "ServerSocket1")->Active());
    EXPECT_EQ(main().windowTitle(), QStringLiteral("Zori_Lanx /server"));
    const std::string log = dir.Read("Zori_server.log");
    const std::string date = platform::ShortDateText(QDate(2026, 12, 14)).toStdString();
    const std::string time = platform::LongTimeText(QTime(10, 2, 3)).toStdString();
    // The log is compared byte for byte: a start line, the message for an unexpected close, and an
    // end line, each ending in CRLF; the expected time and date are formatted from fixed values,
    // so the log's clock must give exactly those.
    EXPECT_EQ(log,
        time + " Log started " + date + "\r\n" + time
            + " Nem v\xE1rt le\xE1ll\xEDt\xE1s az X gombbal\r\n" + time + " Log ended " + date
            + "\r\n");
    EXPECT_FALSE(dir.Exists("Zori_kliens.log"));
    EXPECT_EQ(Child<platform::Memo>(main(), "Log")->Line(1),
        QStringLiteral("Nem várt leállítás az X gombbal"));
}

TEST_F(ModeRunTest, SecondServerRunReplacesTheLogAndClientWritesItsOwn)
{
    // A line written in the first server run must be gone after the second, so each server run
    // replaces its file; the client run writes a log of its own.
    RunAndClose(GameMode::Server,
        [](TForm1& w) { w.network().WriteLogLine(QStringLiteral("first run only")); });
    RunAndClose(GameMode::Client);
    RunAndClose(GameMode::Server);
    EXPECT_EQ(dir.Read("Zori_server.log").find("first run only"), std::string::npos);
    EXPECT_NE(dir.Read("Zori_kliens.log").find("Log started"), std::string::npos);
}

TEST_F(ModeRunTest, ClientReadsItsAddressAndNameFromTheSettings)
{
    // With no settings file, the client shows its default address and name.
    RunAndClose(GameMode::Client, [](TForm1& w) {
        EXPECT_EQ(Child<QLineEdit>(w, "ServerAddress")->text(), QStringLiteral("localhost"));
        EXPECT_EQ(Child<QLineEdit>(w, "Edit1")->text(), QStringLiteral("Kliens"));
    });
    // Keys and values are written as single bytes; in server mode the server's name key fills the
    // same name field.
    dir.Write("Zori_Lanx.ini",
        "Ip_c\xEDm:=192.168.0.7;\r\nKliensN\xE9v:=\xC9va;\r\nServerN\xE9v:=Ott\xF3;");
    RunAndClose(GameMode::Client, [](TForm1& w) {
        EXPECT_EQ(Child<QLineEdit>(w, "ServerAddress")->text(), QStringLiteral("192.168.0.7"));
        EXPECT_EQ(Child<QLineEdit>(w, "Edit1")->text(), QStringLiteral("Éva"));
        EXPECT_EQ(Child<platform::ClientSocket>(w, "ClientSocket1")->Port(), 0);
    });
    RunAndClose(GameMode::Server,
        [](TForm1& w) { EXPECT_EQ(Child<QLineEdit>(w, "Edit1")->text(), QStringLiteral("Ottó")); });
}

TEST_F(ModeRunTest, ConsecutiveRunsStartFromTheSameDefaultsExceptStart)
{
    RunAndClose(GameMode::Server, [this](TForm1& w) {
        // Setting the closing-expected state keeps this close from being logged as unexpected; the
        // label, Start button, board orientation and pending sound are changed so the next run can
        // show them reset.
        testsupport::ArrangedState(*app).ExitState = game::ClosingExpected;
        testsupport::ArrangedState(*app).board.WhiteAtBottom = 0;
        Child<QLabel>(w, "Label4")->setText(QStringLiteral("régi üzenet"));
        Child<QPushButton>(w, "Start")->setEnabled(true);
        w.sounds().RaiseSoundEvent(3);
    });
    EXPECT_EQ(dir.Read("Zori_server.log").find("Nem v"), std::string::npos);
    // The analyser run that follows must find each of those back at its default, with its own
    // button places and text and no log open.
    RunAndClose(GameMode::Analyser, [this](TForm1& w) {
        EXPECT_EQ(app->state().board.WhiteAtBottom, 1);
        EXPECT_EQ(app->state().ExitState, game::GameRunning);
        EXPECT_TRUE(Child<QLabel>(w, "Label4")->text().isEmpty());
        EXPECT_EQ(w.sounds().PendingSoundLevel(), 0);
        EXPECT_EQ(Child<QPushButton>(w, "Button3")->pos(), QPoint(384, 595));
        EXPECT_EQ(Child<QPushButton>(w, "Button6")->pos(), QPoint(303, 522));
        EXPECT_EQ(Child<QPushButton>(w, "Button6")->text(), QStringLiteral("Betöltés"));
        EXPECT_FALSE(app->state().log.has_value());
    });
    auto ctx = Context();
    // Start is the one control that keeps what the earlier run left; a server reset still gives
    // the server white and a zero clock.
    shell::ResetForMode(ctx, GameMode::Server);
    EXPECT_TRUE(Child<QPushButton>(main(), "Start")->isEnabled());
    EXPECT_EQ(app->state().net.serverColour, game::Colour::White);
    EXPECT_EQ(app->state().net.clockText, "00:00:00");
}

TEST_F(ModeRunTest, HelpIsReadOncePerModeRun)
{
    auto ctx = Context();
    shell::ResetForMode(ctx, GameMode::Analyser);
    shell::SetUpMode(ctx);
    // The first click reads the help section into the pack; after the window's text is cleared, a
    // second click in the same run must show nothing.
    main().OnHelpClicked();
    EXPECT_TRUE(app->pack().SectionLoaded(resources::AnalyserHelpSection));
    const QString text = app->helpWindow().Text();
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(app->helpWindow().windowTitle(), QStringLiteral("Zori_Lanx_elemző.exe   -  HELP"));
    app->helpWindow().ClearText();
    main().OnHelpClicked(); // already loaded in this run: not read again
    EXPECT_TRUE(app->helpWindow().Text().isEmpty());
    shell::TearDownMode(ctx);
    // After tear-down and a new reset the section is unloaded again, and the client run's help has
    // its own text and title.
    shell::ResetForMode(ctx, GameMode::Client);
    EXPECT_FALSE(app->pack().SectionLoaded(resources::AnalyserHelpSection));
    shell::SetUpMode(ctx);
    main().OnHelpClicked();
    EXPECT_NE(app->helpWindow().Text(), text);
    EXPECT_EQ(app->helpWindow().windowTitle(), QStringLiteral("Zori_Lanx_kliens.exe   -  HELP"));
    app->helpWindow().hide();
    shell::TearDownMode(ctx);
}

TEST_F(ModeRunTest, FrameInfoMenuItemSwitchesTheSetting)
{
    // The menu text shows the setting; the analyser run switches it off and saves that, and the
    // server run starts from the saved value and switches it back.
    RunAndClose(GameMode::Analyser, [](TForm1& w) {
        EXPECT_EQ(
            Child<QAction>(w, "KInfo")->text(), QStringLiteral("&Keret-Info          BEkapcsolva"));
        w.OnFrameInfoToggled();
        EXPECT_EQ(
            Child<QAction>(w, "KInfo")->text(), QStringLiteral("&Keret-Info          KIkapcsolva"));
    });
    // The file's exact bytes are checked: the off value is written with no line end, and the on
    // value below ends in CRLF.
    EXPECT_EQ(dir.Read("Zori_Lanx.ini"), "Trg_Kinfo:=False;");
    RunAndClose(GameMode::Server, [](TForm1& w) {
        EXPECT_EQ(
            Child<QAction>(w, "KInfo")->text(), QStringLiteral("&Keret-Info          KIkapcsolva"));
        w.OnFrameInfoToggled();
    });
    EXPECT_EQ(dir.Read("Zori_Lanx.ini"), "Trg_Kinfo:=True;\r\n");
}

TEST_F(ModeRunTest, ExitEndsTheProgramOnlyDuringAPuzzleAndDemoEndLeavesDemoMode)
{
    bool ended = false;
    // Ending the program is replaced with a flag so the test process can go on.
    main().services().endProgram = [&ended] { ended = true; };
    RunAndClose(GameMode::Analyser, [this, &ended](TForm1& w) {
        Child<QPushButton>(w, "Button4")->show();
        // With no puzzle moves, Exit leaves the program running; once the problem move count is
        // set, the same click ends it.
        w.OnExitClicked();
        EXPECT_FALSE(ended);
        testsupport::ArrangedState(*app).puzzle.ProblemMoveCount = 2;
        w.OnExitClicked();
        EXPECT_TRUE(ended);
        // Demo mode is switched on just before the close, so the close goes through leaving demo
        // mode.
        testsupport::ArrangedState(*app).demo.On = true;
        w.SetCaption(QStringLiteral("Zori_Lanx /elemzo"));
    });
    // Closing during demo mode leaves demo mode before the tear-down.
    EXPECT_EQ(Child<QPushButton>(main(), "Button4")->text(), QStringLiteral("Exit"));
    EXPECT_TRUE(Child<QPushButton>(main(), "Button4")->isHidden());
    EXPECT_EQ(main().windowTitle(), QStringLiteral("ELEMZÉS - Zori_Lanx /elemzo"));
}

TEST_F(ModeRunTest, UnwritableLogFileIsReportedAndTheRunStillEnds)
{
    std::filesystem::create_directory(
        dir.File("Zori_kliens.log")); // stands where the file should go
    RunAndClose(GameMode::Client);
    // A folder standing at the log's path makes it impossible to open: exactly one error, naming
    // the log file, is reported, no log is kept, and a later analyser run still works.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Zori_kliens.log")));
    EXPECT_FALSE(app->state().log.has_value());
    RunAndClose(GameMode::Analyser);
}

} // namespace
