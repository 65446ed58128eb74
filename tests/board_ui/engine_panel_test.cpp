// The engine panel in the analyser: switched by Alt+E, following the board, its faults, and
// the real stockfish when it is installed.

#include "analyser_board.h"
#include "engine/engine_runner.h"
#include "engine/uci_move.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace {

using testsupport::AnalyserBoard;

class EnginePanelTest : public AnalyserBoard {
protected:
    // Chooses the engine (and its lines) in the engine settings beside the settings file.
    void ChooseEngine(const std::string& path, const char* script, int lines = 2)
    {
        std::ofstream(dir.Path() + engine::EngineSettingsFileName)
            << "path=" << path << "\nlines=" << lines << "\n";
        ::setenv("LANX_FAKE_UCI", script, 1);
    }
    board_ui::EnginePanel& panel() { return main().enginePanel(); }
    bool PressAltE() { return main().FormKeyDown(Qt::Key_E, Qt::AltModifier); }
    // Handles events until `done` holds; false after `ms` milliseconds.
    template <typename Done> bool WaitFor(Done done, int ms = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    // Switches the panel off and waits until the engine process is reaped.
    void SwitchOffAndReap()
    {
        if (panel().IsOn())
            PressAltE();
        EXPECT_TRUE(WaitFor([] { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }))
            << "an engine process was left";
    }
};

TEST_F(EnginePanelTest, FollowsTheBoardWithLinesAndTheBestMoveArrow)
{
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    Analyse(testsupport::Start);
    ASSERT_TRUE(PressAltE());
    EXPECT_TRUE(panel().IsOn());
    EXPECT_TRUE(panel().Column()->isVisible());
    EXPECT_GT(main().width(), 674);
    ASSERT_TRUE(WaitFor([&] { return !panel().LineText(1).isEmpty(); }));
    EXPECT_EQ(panel().EvaluationText(), QStringLiteral("+0.15"));
    EXPECT_TRUE(panel().LineText(0).startsWith(QStringLiteral("+0.15  1."))) << panel().LineText(0).toStdString();
    EXPECT_TRUE(panel().LineText(1).startsWith(QStringLiteral("+0.05  1.")));
    EXPECT_TRUE(panel().InfoText().contains(QStringLiteral("kN/s")));
    ASSERT_TRUE(panel().ArrowMove());
    // A move on the board: the panel follows, from White's side, numbered from Black's move.
    Drag("e2", "e4");
    ASSERT_TRUE(WaitFor([&] { return panel().LineText(0).contains(QStringLiteral("1...")); }));
    EXPECT_TRUE(panel().EvaluationText().endsWith(QStringLiteral("0.15")));
    EXPECT_NE(panel().EvaluationText(), QStringLiteral("+0.15"));
    const auto arrow = panel().ArrowMove();
    ASSERT_TRUE(arrow);
    EXPECT_EQ(rules::SideOf(rules::PieceAt(app->state().game.history->Current(), arrow->first)), rules::Black);
    SwitchOffAndReap();
    EXPECT_FALSE(panel().Column()->isVisible());
    EXPECT_FALSE(panel().ArrowMove());
    EXPECT_EQ(main().width(), 674);
}

TEST_F(EnginePanelTest, FaultsShowOneLineAndTheEngineStartsAgain)
{
    Analyse(testsupport::Start);
    ChooseEngine(FAKE_UCI_ENGINE, "crash");
    PressAltE();
    ASSERT_TRUE(WaitFor([&] { return panel().LineText(0).contains(QStringLiteral("váratlanul leállt")); }));
    EXPECT_FALSE(panel().ArrowMove());
    PressAltE();
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    PressAltE();
    ASSERT_TRUE(WaitFor([&] { return !panel().EvaluationText().isEmpty(); }));
    PressAltE();
    ChooseEngine("/nonexistent/engine", "normal");
    PressAltE();
    EXPECT_TRUE(panel().LineText(0).startsWith(QStringLiteral("Nincs sakkmotor")));
    PressAltE();
    ChooseEngine(FAKE_UCI_ENGINE, "hang");
    PressAltE();
    ASSERT_TRUE(WaitFor([&] { return !panel().EvaluationText().isEmpty(); }));
    // It ignores "quit": ended after the grace period all the same.
    SwitchOffAndReap();
}

TEST_F(EnginePanelTest, PositionsNoEngineMaySeeAreNotSent)
{
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    Analyse("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    PressAltE();
    ASSERT_TRUE(WaitFor([&] { return panel().EvaluationText() == QStringLiteral("MATT"); }));
    EXPECT_FALSE(panel().ArrowMove());
    SwitchOffAndReap();
}

TEST_F(EnginePanelTest, NotInTheNetworkModes)
{
    testsupport::ArrangedState(*app).GameMode = resources::GameMode::Server;
    EXPECT_FALSE(PressAltE());
    EXPECT_FALSE(panel().IsOn());
}

TEST_F(EnginePanelTest, StockfishShowsTheMateInTwoAndItsArrow)
{
    const char* searchPath = std::getenv("PATH");
    const std::string stockfish = engine::LocateEngine("", searchPath ? searchPath : "");
    if (stockfish.empty())
        GTEST_SKIP() << "stockfish is not installed";
    ChooseEngine(stockfish, "normal", 1);
    Analyse("1Q2Qbkr/6p1/1n6/p7/3P4/3b1P2/P2BP2P/2RK1BR1 w - - 1 27");
    PressAltE();
    ASSERT_TRUE(WaitFor([&] { return panel().EvaluationText() == QStringLiteral("M2"); }, 20000))
        << panel().EvaluationText().toStdString() << panel().LineText(0).toStdString();
    const auto arrow = panel().ArrowMove();
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->first, rules::Sq::E8);
    EXPECT_EQ(arrow->second, rules::Sq::F8);
    SwitchOffAndReap();
}

} // namespace
