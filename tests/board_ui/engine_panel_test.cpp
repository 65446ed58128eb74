// The engine panel in the analyser: switched by Alt+E, following the board, its faults, and
// the real stockfish when it is installed.

#include "analyser_board.h"
#include "board_ui/engine_settings_dialog.h"
#include "engine/engine_runner.h"
#include "engine/uci_move.h"
#include "platform/memo.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace {

using testsupport::AnalyserBoard;

// Each test picks a fake UCI engine through the settings file and through LANX_FAKE_UCI, which
// names the script the fake engine follows ("normal", "crash", "hang" and so on).
class EnginePanelTest : public AnalyserBoard {
protected:
    // Chooses the engine (and its lines) in the engine settings beside the settings file.
    void ChooseEngine(const std::string& path, const char* script, int lines = 2)
    {
        // Writes the settings file into the test directory, where the panel reads its engine path
        // and line count. The environment variable is overwritten on each call, so the last call
        // decides the script.
        std::ofstream(dir.Path() + engine::EngineSettingsFileName)
            << "path=" << path << "\nlines=" << lines << "\n";
        ::setenv("LANX_FAKE_UCI", script, 1);
    }
    board_ui::EnginePanel& panel() { return main().engines().panel(); }
    bool PressAltE() { return main().RunKeyCommand(Qt::Key_E, Qt::AltModifier); }
    // The default waits up to a minute, because the real-engine test can search for long.
    template <typename Done> bool WaitFor(Done done, int ms = 60000)
    {
        return testsupport::WaitFor(done, ms);
    }
    // Switches the panel off and waits until the engine process is reaped.
    void SwitchOffAndReap()
    {
        // Alt+E toggles the panel, so it is pressed only when the panel is on. Pressed while off,
        // it would start an engine.
        if (panel().IsOn())
            PressAltE();
        // waitpid with -1 and WNOHANG reaps any finished child. It fails with ECHILD only once the
        // test process has no children at all, so an engine process still running or unreaped
        // keeps this false until the wait runs out.
        EXPECT_TRUE(WaitFor([] {
            return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
        })) << "an engine process was left";
    }
};

// Two lines are asked for, so the wait below is for the second line to be filled.
TEST_F(EnginePanelTest, FollowsTheBoardWithLinesAndTheBestMoveArrow)
{
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    Analyse(testsupport::Start);
    ASSERT_TRUE(PressAltE());
    EXPECT_TRUE(panel().IsOn());
    EXPECT_TRUE(panel().Column()->isVisible());
    // 674 is the window's width with the panel off: the panel's column widens it, and switching
    // off restores it exactly.
    EXPECT_GT(main().width(), 674);
    ASSERT_TRUE(WaitFor([&] { return !panel().LineText(1).isEmpty(); }));
    EXPECT_EQ(panel().EvaluationText(), QStringLiteral("+0.15"));
    EXPECT_TRUE(panel().LineText(0).startsWith(QStringLiteral("+0.15  1.")))
        << panel().LineText(0).toStdString();
    EXPECT_TRUE(panel().LineText(1).startsWith(QStringLiteral("+0.05  1.")));
    EXPECT_TRUE(panel().InfoText().contains(QStringLiteral("kN/s")));
    ASSERT_TRUE(panel().ArrowMove());
    // A move on the board: the panel follows, from White's side, numbered from Black's move.
    Drag("e2", "e4");
    ASSERT_TRUE(WaitFor([&] { return panel().LineText(0).contains(QStringLiteral("1...")); }));
    // After e2-e4 Black is to move, yet the score is still given from White's side. It keeps the
    // 0.15 magnitude but loses the "+" sign.
    EXPECT_TRUE(panel().EvaluationText().endsWith(QStringLiteral("0.15")));
    EXPECT_NE(panel().EvaluationText(), QStringLiteral("+0.15"));
    const auto arrow = panel().ArrowMove();
    ASSERT_TRUE(arrow);
    // The arrow starts on a black piece, because the best move shown is Black's.
    EXPECT_EQ(rules::SideOf(rules::PieceAt(app->state().game.history->Current(), arrow->first)),
        rules::Black);
    SwitchOffAndReap();
    EXPECT_FALSE(panel().Column()->isVisible());
    EXPECT_FALSE(panel().ArrowMove());
    EXPECT_EQ(main().width(), 674);
}

// Every switch-on reads the settings file again, so the engine is changed between an off press and
// an on press. A fault leaves the panel on, and the following press switches it off.
TEST_F(EnginePanelTest, FaultsShowOneLineAndTheEngineStartsAgain)
{
    Analyse(testsupport::Start);
    ChooseEngine(FAKE_UCI_ENGINE, "crash");
    PressAltE();
    ASSERT_TRUE(
        WaitFor([&] { return panel().LineText(0).contains(QStringLiteral("váratlanul leállt")); }));
    EXPECT_FALSE(panel().ArrowMove());
    PressAltE();
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    PressAltE();
    ASSERT_TRUE(WaitFor([&] { return !panel().EvaluationText().isEmpty(); }));
    PressAltE();
    ChooseEngine("/nonexistent/engine", "normal");
    PressAltE();
    // The user's own choice is named; the package is no help for a mistyped path.
    EXPECT_EQ(panel().LineText(0),
        QStringLiteral("A választott sakkmotor nem található:\n\"/nonexistent/engine\""));
    PressAltE();
    // /bin/true exits at once without speaking UCI, which the panel reports as not a UCI engine.
    ChooseEngine("/bin/true", "normal");
    PressAltE();
    ASSERT_TRUE(WaitFor(
        [&] { return panel().LineText(0).startsWith(QStringLiteral("Nem UCI sakkmotor")); }));
    PressAltE();
    ChooseEngine(FAKE_UCI_ENGINE, "hang");
    PressAltE();
    ASSERT_TRUE(WaitFor([&] { return !panel().EvaluationText().isEmpty(); }));
    // It ignores "quit": ended after the grace period all the same.
    SwitchOffAndReap();
}

// Each panel here is built directly with a 300 ms limit for the first analysis line, so silence is
// detected quickly.
TEST_F(EnginePanelTest, AnEngineSilentForANewPositionOrEndingAtTheStartIsNamedAndEnded)
{
    struct Case {
        const char* script;
        const char* says;
    };
    // "mute" answers the start, then nothing, and ignores "quit"; "brief" ends after "uciok".
    for (const Case& c : { Case { "mute", "A sakkmotor nem küld elemzést" },
             Case { "brief", "A sakkmotor váratlanul leállt" } }) {
        // Names the script in any failure inside the loop.
        SCOPED_TRACE(c.script);
        ChooseEngine(FAKE_UCI_ENGINE, c.script);
        QWidget window;
        board_ui::EnginePanelSetup setup;
        setup.settingsFile = dir.Path() + engine::EngineSettingsFileName;
        setup.firstLineLimit = std::chrono::milliseconds(300);
        board_ui::EnginePanel own(window, std::move(setup));
        own.Follow(rules::InitialPosition());
        own.SwitchOn();
        ASSERT_TRUE(WaitFor([&] { return own.LineText(0).startsWith(QString::fromUtf8(c.says)); }))
            << own.LineText(0).toStdString();
        // A silent or ended engine leaves no search statistics behind.
        EXPECT_EQ(own.InfoText(), QString());
        // The same reaping check as SwitchOffAndReap. It is inlined because this panel is the
        // test's own, not the main window's.
        own.SwitchOff();
        EXPECT_TRUE(WaitFor([] {
            return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
        })) << "an engine process was left";
    }
    // A working engine's search is not taken for silent, however long it runs.
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    QWidget window;
    board_ui::EnginePanelSetup setup;
    setup.settingsFile = dir.Path() + engine::EngineSettingsFileName;
    setup.firstLineLimit = std::chrono::milliseconds(300);
    board_ui::EnginePanel own(window, std::move(setup));
    own.Follow(rules::InitialPosition());
    own.SwitchOn();
    ASSERT_TRUE(WaitFor([&] { return !own.EvaluationText().isEmpty(); }));
    bool waited = false;
    // Waits 600 ms, twice the first-line limit, to show that the limit covers only the first line
    // and that a search already reporting is not ended by it.
    QTimer::singleShot(600, &window, [&waited] { waited = true; });
    ASSERT_TRUE(WaitFor([&] { return waited; }));
    EXPECT_FALSE(own.EvaluationText().isEmpty()) << own.LineText(0).toStdString();
    own.SwitchOff();
    EXPECT_TRUE(WaitFor([] { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }));
}

// The "flood" script writes without pause. A zero-delay timer on the main window must still get
// its turn, which shows that engine output does not starve the event loop.
TEST_F(EnginePanelTest, AnEngineWritingWithoutPauseLeavesTheWindowItsEvents)
{
    ChooseEngine(FAKE_UCI_ENGINE, "flood");
    Analyse(testsupport::Start);
    PressAltE();
    ASSERT_TRUE(WaitFor([&] { return !panel().EvaluationText().isEmpty(); }));
    bool handled = false;
    QTimer::singleShot(0, &main(), [&handled] { handled = true; });
    EXPECT_TRUE(WaitFor([&] { return handled; }));
    Drag("e2", "e4");
    EXPECT_TRUE(WaitFor([&] { return panel().LineText(0).contains(QStringLiteral("1...")); }));
    SwitchOffAndReap();
}

TEST_F(EnginePanelTest, TheEngineIsToldTheGamesMovesAndClockSoItSeesRepetitions)
{
    // LANX_FAKE_UCI_HEARD makes the fake engine append each command it receives to this file.
    // lastHeard reads back the last such line.
    const std::string heard = dir.Path() + "heard.txt";
    ::setenv("LANX_FAKE_UCI_HEARD", heard.c_str(), 1);
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    Analyse("4k3/8/8/8/8/8/8/R3K3 w Q - 0 40");
    // Setting the history's starting half-move clock to 12 replaces the 0 in the loaded FEN. So
    // the position the engine is told carries "12 40", not "0 40".
    testsupport::ArrangedState(*app).game.history->SetStartHalfMoveClock(12);
    main().ShowPosition(game::DisplayMode::SideLabel, app->state().game.history->Current());
    const std::string start = "position fen 4k3/8/8/8/8/8/8/R3K3 w Q - 12 40";
    const auto lastHeard = [&] {
        std::ifstream file(heard);
        std::string line, last;
        while (std::getline(file, line))
            last = line;
        return last;
    };
    PressAltE();
    EXPECT_TRUE(WaitFor([&] { return lastHeard() == start; })) << lastHeard();
    // The rook goes out and back, and the king steps aside. The moves are sent after the FEN, not
    // as a new FEN, so the engine can see repeated positions.
    Drag("a1", "a7");
    Drag("e8", "d8");
    Drag("a7", "a1");
    EXPECT_TRUE(WaitFor([&] { return lastHeard() == start + " moves a1a7 e8d8 a7a1"; }))
        << lastHeard();
    // A position of the game shown in demo mode is told with the moves up to it.
    main().demo().Start();
    // One step back in demo mode drops the last move from the list that is sent.
    main().demo().StepBack();
    EXPECT_TRUE(WaitFor([&] { return lastHeard() == start + " moves a1a7 e8d8"; })) << lastHeard();
    main().demo().End();
    SwitchOffAndReap();
    ::unsetenv("LANX_FAKE_UCI_HEARD");
}

TEST_F(EnginePanelTest, PositionsNoEngineMaySeeAreNotSent)
{
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    // Black is mated here: the panel shows "MATT" and no arrow, since there is no best move.
    Analyse("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    PressAltE();
    ASSERT_TRUE(WaitFor([&] { return panel().EvaluationText() == QStringLiteral("MATT"); }));
    EXPECT_FALSE(panel().ArrowMove());
    // A board being set up (here one king) has no legal move either, but is no stalemate.
    Analyse("8/8/8/3k4/8/8/8/8 w - - 0 1");
    // A lone king has no legal move either. It is refused with a message and an empty evaluation
    // instead of being called mate or stalemate.
    ASSERT_TRUE(WaitFor(
        [&] { return panel().InfoText() == QStringLiteral("Ez az állás nem elemezhető"); }));
    EXPECT_EQ(panel().EvaluationText(), QString());
    SwitchOffAndReap();
}

TEST_F(EnginePanelTest, SettingsDialogSavesAndARunningEngineTakesThem)
{
    // One line at first, so LineText(1) stays empty until the new settings arrive.
    ChooseEngine(FAKE_UCI_ENGINE, "normal", 1);
    const engine::EngineSettings chosen { FAKE_UCI_ENGINE, engine::EngineOptions { 1, 16, 3 }, 9 };
    // The dialog built from settings gives the same settings back unchanged.
    EXPECT_EQ(board_ui::EngineSettingsDialog(&main(), chosen).Settings(), chosen);
    Analyse(testsupport::Start);
    PressAltE();
    ASSERT_TRUE(WaitFor([&] { return !panel().EvaluationText().isEmpty(); }));
    EXPECT_TRUE(panel().LineText(1).isEmpty());
    // ApplySettings both saves the settings to the file and hands them to the running engine. The
    // engine then fills a third line.
    panel().ApplySettings(chosen);
    EXPECT_EQ(engine::LoadEngineSettings(dir.Path() + engine::EngineSettingsFileName), chosen);
    ASSERT_TRUE(WaitFor([&] { return !panel().LineText(2).isEmpty(); }));
    SwitchOffAndReap();
}

TEST_F(EnginePanelTest, NotInTheNetworkModes)
{
    // In the network server mode, Alt+E is not taken as a command at all.
    testsupport::ArrangedState(*app).GameMode = resources::GameMode::Server;
    EXPECT_FALSE(PressAltE());
    EXPECT_FALSE(panel().IsOn());
}

TEST_F(EnginePanelTest, StockfishShowsTheMateInTwoAndItsArrow)
{
    const char* searchPath = std::getenv("PATH");
    // LocateEngine is given no chosen path, only the search path. An empty result means no
    // stockfish was found, and the test is skipped instead of failing.
    const std::string stockfish = engine::LocateEngine("", searchPath ? searchPath : "");
    if (stockfish.empty())
        GTEST_SKIP() << "stockfish is not installed";
    ChooseEngine(stockfish, "normal", 1);
    Analyse("1Q2Qbkr/6p1/1n6/p7/3P4/3b1P2/P2BP2P/2RK1BR1 w - - 1 27");
    PressAltE();
    // The expected text "M2" and the arrow from e8 to f8 are checked against the real engine's
    // answer.
    ASSERT_TRUE(WaitFor([&] { return panel().EvaluationText() == QStringLiteral("M2"); }, 60000))
        << panel().EvaluationText().toStdString() << panel().LineText(0).toStdString();
    const auto arrow = panel().ArrowMove();
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->first, rules::Sq::E8);
    EXPECT_EQ(arrow->second, rules::Sq::F8);
    SwitchOffAndReap();
}

} // namespace

namespace {

TEST(MovePlaces, FindEachMoveOfTheListAndOfDemoPages)
{
    const QStringList whole
        = { QStringLiteral("  1. e2-e4   e7-e5  "), QStringLiteral("  2. Hg1-f3  Hb8-c6 "),
              QStringLiteral("  3. Ff1-b5 "), QStringLiteral(" MATT") };
    const auto places = board_ui::MovePlaces(whole, rules::InitialPosition());
    ASSERT_EQ(places.size(), 5u);
    EXPECT_EQ(places[2].line, 1);
    EXPECT_EQ(places[2].column, 5);
    EXPECT_EQ(places[2].move, 2u);
    EXPECT_EQ(places[3].column, 13);
    EXPECT_EQ(places[4].move, 4u);
    // Black moves first at move 30; the list shows only the last two digits from move 100 on.
    rules::PositionNode black = *rules::NodeFromFen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 99").node;
    const QStringList page = { QStringLiteral("     DEMO mód"),
        QStringLiteral(" 99.         Ke8-d7 "), QStringLiteral(">00. e2-e4   Kd7-d6 ") };
    const auto demo = board_ui::MovePlaces(page, black);
    // The header line "DEMO mód" yields no place. The three moves are counted 0, 1 and 2.
    ASSERT_EQ(demo.size(), 3u);
    EXPECT_EQ(demo[0].move, 0u);
    EXPECT_EQ(demo[2].move, 2u);
}

class GameGraphTest : public EnginePanelTest {
protected:
    board_ui::GameGraph& graph() { return main().engines().graph(); }
    platform::Memo* list() { return testsupport::Child<platform::Memo>(main(), "Memo1"); }
    // Four moves give five positions: the start and one after each move.
    void PlayFourMoves()
    {
        Analyse(testsupport::Start);
        Drag("e2", "e4");
        Drag("e7", "e5");
        Drag("g1", "f3");
        Drag("b8", "c6");
    }
};

TEST_F(GameGraphTest, GradesEveryMoveMarksTheListAndShowsAClickedPosition)
{
    const std::string heard = dir.Path() + "heard.txt";
    ::setenv("LANX_FAKE_UCI_HEARD", heard.c_str(), 1);
    // The "swing" script gives scores that change from move to move, so some moves are graded as
    // blunders.
    ChooseEngine(FAKE_UCI_ENGINE, "swing");
    PlayFourMoves();
    ASSERT_TRUE(main().RunKeyCommand(Qt::Key_G, Qt::AltModifier));
    EXPECT_TRUE(graph().IsShown());
    ASSERT_TRUE(WaitFor([&] { return !graph().Running(); }));
    ::unsetenv("LANX_FAKE_UCI_HEARD");
    // Each position was told as the game reached it.
    EXPECT_EQ(dir.Read("heard.txt"),
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4\n"
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4 e7e5\n"
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4 e7e5 "
        "g1f3\n"
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4 e7e5 "
        "g1f3 b8c6\n");
    // One score for each of the five positions, and one grade for each of the four moves, which
    // lie between consecutive scores.
    ASSERT_EQ(graph().Scores().size(), 5u);
    for (const auto& score : graph().Scores())
        EXPECT_TRUE(score);
    EXPECT_EQ(graph().Scores()[3], (engine::Score { engine::ScoreKind::Centipawns, -400 }));
    ASSERT_EQ(graph().Grades().size(), 4u);
    EXPECT_EQ(graph().Grades()[2], engine::MoveGrade::Blunder);
    EXPECT_EQ(graph().Grades()[0], engine::MoveGrade::Good);
    EXPECT_EQ(graph().Grades()[3], engine::MoveGrade::Blunder); // the engine changed its mind
    // The blunders are marked in the list, its text untouched.
    const auto marks = list()->extraSelections();
    // Only the two blunders, Hg1-f3 and Hb8-c6, are highlighted.
    ASSERT_EQ(marks.size(), 2);
    // The list lays a move's hyphen out as a non-breaking one.
    const auto marked = [&](int i) {
        // The list shows hyphens as U+2011. They are turned back to '-' before comparing with
        // plain text.
        return marks[i].cursor.selectedText().replace(QChar(0x2011), QLatin1Char('-'));
    };
    EXPECT_EQ(marked(0), QStringLiteral("Hg1-f3 "));
    EXPECT_EQ(marked(1), QStringLiteral("Hb8-c6 "));
    EXPECT_EQ(Lines()[1], QStringLiteral("  2. Hg1-f3  Hb8-c6 "));
    // A click on the marked move shows the position after it.
    const QRect at = list()->cursorRect(marks[0].cursor);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at.center()),
        QPointF(list()->viewport()->mapToGlobal(at.center())), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(list()->viewport(), &release);
    // A mouse release over the third move enters demo mode at node 3, the position after that
    // move.
    ASSERT_TRUE(WaitFor([&] { return app->state().demo.On; }));
    EXPECT_EQ(app->state().demo.DemoNode, 3u);
    // A click on the curve: the position under it.
    graph().View()->onPick(1);
    EXPECT_EQ(app->state().demo.DemoNode, 1u);
    SwitchOffAndReap();
}

TEST_F(GameGraphTest, MarksComeAsTheGradesArriveAndAnyMoveShowsItsPosition)
{
    // The engine grades the first four positions, then hangs in the last one's search.
    ChooseEngine(FAKE_UCI_ENGINE, "swingstall");
    PlayFourMoves();
    graph().Start();
    ASSERT_TRUE(WaitFor([&] { return list()->extraSelections().size() == 1; }));
    EXPECT_TRUE(graph().Running());
    EXPECT_EQ(
        list()->extraSelections()[0].cursor.selectedText().replace(QChar(0x2011), QLatin1Char('-')),
        QStringLiteral("Hg1-f3 "));
    // Unmarked moves show their position too: e7-e5, the second move of the game.
    const auto clickAt = [&](int line, int column) {
        QTextCursor cursor(list()->document()->findBlockByNumber(line));
        cursor.setPosition(cursor.position() + column);
        const QPoint at = list()->cursorRect(cursor).center() + QPoint(3, 0);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at),
            QPointF(list()->viewport()->mapToGlobal(at)), Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &release);
    };
    ASSERT_EQ(Lines()[0], QStringLiteral("  1. e2-e4   e7-e5  "));
    clickAt(0, 13);
    ASSERT_TRUE(WaitFor([&] { return app->state().demo.On; }));
    // Demo node 2 is the position after the game's second move, shown even though that move
    // carries no mark.
    EXPECT_EQ(app->state().demo.DemoNode, 2u);
    graph().Cancel();
    SwitchOffAndReap();
}

TEST_F(GameGraphTest, CancelKeepsWhatWasDoneAndANewGameClosesIt)
{
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    PlayFourMoves();
    graph().Start();
    graph().Cancel();
    EXPECT_FALSE(graph().Running());
    // Cancel stops at once and says so in the status.
    EXPECT_EQ(graph().StatusText(), QStringLiteral("Megszakítva"));
    SwitchOffAndReap();
    // A graph run with no panel engine running goes to the end.
    graph().Start();
    ASSERT_TRUE(WaitFor([&] { return !graph().Running(); }));
    // Another move: the graph no longer belongs to the game.
    main().OnTakeBackClicked();
    EXPECT_FALSE(graph().IsShown());
    EXPECT_TRUE(list()->extraSelections().isEmpty());
    SwitchOffAndReap();
}

TEST_F(GameGraphTest, AMissingEngineIsOneLine)
{
    ChooseEngine("/nonexistent/engine", "normal");
    PlayFourMoves();
    // The missing engine is reported during Start itself: the graph is not running right after the
    // call, without any wait.
    graph().Start();
    EXPECT_TRUE(graph().StatusText().startsWith(QStringLiteral("A választott sakkmotor")));
    EXPECT_FALSE(graph().Running());
}

} // namespace

TEST_F(GameGraphTest, AnEngineThatFallsSilentInASearchIsGivenUp)
{
    ChooseEngine(FAKE_UCI_ENGINE, "stall");
    PlayFourMoves();
    QWidget window;
    board_ui::GameGraphSetup setup;
    setup.settingsFile = dir.Path() + engine::EngineSettingsFileName;
    // The positions are read when the graph starts: here only the first and the current node.
    setup.positions = [this] {
        return std::vector { app->state().game.history->First(),
            app->state().game.history->Current() };
    };
    // With a 200 ms silence limit, the "stall" engine that stops answering mid-search is given up
    // quickly, and the graph stops with a message instead of running on.
    setup.silenceLimit = std::chrono::milliseconds(200);
    board_ui::GameGraph stalled(window, std::move(setup));
    stalled.Start();
    EXPECT_TRUE(stalled.Running());
    ASSERT_TRUE(WaitFor([&] { return !stalled.Running(); }));
    EXPECT_TRUE(stalled.StatusText().startsWith(QStringLiteral("A sakkmotor nem válaszol")))
        << stalled.StatusText().toStdString();
    SwitchOffAndReap();
}
