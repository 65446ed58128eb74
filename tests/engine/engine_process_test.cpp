// The engine as a child process: the fake engine's scripts for the protocol and its faults,
// and the real stockfish when it is installed.

#include "engine/engine_runner.h"
#include "engine/machine_runner.h"
#include "engine/uci_move.h"
#include "test_squares.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::chrono_literals;
using rules::test::Fen;

// Tells whether this process has a child left to reap (a zombie or a running one).
bool HasChildren() { return ::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD; }

// Each test points LANX_FAKE_UCI at one script. TearDown then requires that no child process is
// left to reap, so every runner must reap its engine whether it quits, crashes or is killed.
class FakeEngine : public testing::Test {
protected:
    // Starts the fake engine with a script.
    std::optional<EngineProblem> Start(
        EngineRunner& runner, const char* script, std::chrono::milliseconds timeout = 5s)
    {
        ::setenv("LANX_FAKE_UCI", script, 1);
        // The variable is set before Start so that the child process inherits the script name.
        return runner.Start(FAKE_UCI_ENGINE, timeout);
    }
    void TearDown() override { EXPECT_FALSE(HasChildren()); }
};

TEST_F(FakeEngine, SearchesToDepthWithSeveralLines)
{
    // One thread, 16 MB hash, three lines.
    EngineRunner runner(EngineOptions { 1, 16, 3 });
    ASSERT_EQ(Start(runner, "normal"), std::nullopt);
    EXPECT_EQ(runner.Dialogue().EngineName(), "Fake UCI normal");
    const SearchResult result
        = runner.Search(rules::InitialPosition(), {}, { SearchLimit::Kind::Depth, 4 });
    EXPECT_EQ(result.problem, std::nullopt);
    EXPECT_EQ(result.depth, 4);
    EXPECT_EQ(result.white, (Score { ScoreKind::Centipawns, 15 }));
    ASSERT_TRUE(result.bestMove);
    EXPECT_EQ(runner.Dialogue().Current().Lines().size(), 3u);
    // Black to move: the score turns to White's side.
    const auto e4 = *LegalMoveOf(rules::InitialPosition(), "e2e4");
    // After e2e4 Black is to move, so the engine's 15 is turned to -15 for White.
    EXPECT_EQ(
        runner.Search(rules::InitialPosition(), { e4 }, { SearchLimit::Kind::MoveTime, 50 }).white,
        (Score { ScoreKind::Centipawns, -15 }));
    // A finished game's position is not searched, and nothing is waited for.
    const SearchResult mated = runner.Search(Fen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1"), {}, {});
    EXPECT_EQ(mated.problem, std::nullopt);
    EXPECT_EQ(mated.white, std::nullopt);
    EXPECT_TRUE(runner.Quit());
}

TEST_F(FakeEngine, ChoicesGoThroughTheOptionNamesTheEngineDeclares)
{
    const std::string log = testing::TempDir() + "fake_uci_said.txt";
    // The old log is removed so that the text compared below comes from this run only.
    std::remove(log.c_str());
    ::setenv("LANX_FAKE_UCI_LOG", log.c_str(), 1);
    {
        EngineRunner runner(EngineOptions { 2, 32, 3 });
        ASSERT_EQ(Start(runner, "toga"), std::nullopt);
        EXPECT_TRUE(runner.Quit());
    }
    ::unsetenv("LANX_FAKE_UCI_LOG");
    std::ifstream file(log);
    std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Toga II's thread option by its own name; no lines option, so none is set.
    EXPECT_EQ(said,
        "uci\nsetoption name Number of Threads value 2\nsetoption name Hash value "
        "32\nisready\nquit\n");
}

TEST_F(FakeEngine, TheMachinePlaysAtItsLevelThroughTheEnginesOwnLimits)
{
    const std::string log = testing::TempDir() + "fake_uci_machine.txt";
    std::remove(log.c_str());
    ::setenv("LANX_FAKE_UCI_LOG", log.c_str(), 1);
    ::setenv("LANX_FAKE_UCI", "strength", 1);
    {
        // Level 1 appears in the player name, and in the log as strength and time limits.
        MachineRunner runner(1);
        ASSERT_EQ(runner.Start(FAKE_UCI_ENGINE), std::nullopt);
        EXPECT_EQ(runner.Player().PlayerName(), "Fake UCI strength (1. szint)");
        const auto answer = runner.Answer({ rules::InitialPosition(), {}, 0 });
        ASSERT_TRUE(answer.move);
        EXPECT_TRUE(LegalMoveOf(rules::InitialPosition(), UciText(*answer.move)));
        EXPECT_TRUE(runner.Quit());
    }
    ::unsetenv("LANX_FAKE_UCI_LOG");
    std::ifstream file(log);
    std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said,
        "uci\nsetoption name Threads value 1\nsetoption name Hash value 16\n"
        "setoption name MultiPV value 1\nsetoption name UCI_LimitStrength value true\n"
        "setoption name UCI_Elo value 1320\nisready\n"
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
        "go movetime 200 nodes 60\nquit\n");
}

TEST_F(FakeEngine, TheMachinesFaultsAreFaultsAndNeverMoves)
{
    for (const auto& [script, problem] : { std::pair { "illegal", EngineProblem::IllegalMove },
             std::pair { "nomove", EngineProblem::IllegalMove },
             std::pair { "crash", EngineProblem::Crashed } }) {
        ::setenv("LANX_FAKE_UCI", script, 1);
        MachineRunner runner(3);
        ASSERT_EQ(runner.Start(FAKE_UCI_ENGINE), std::nullopt) << script;
        const auto answer = runner.Answer({ rules::InitialPosition(), {}, 0 });
        EXPECT_EQ(answer.fault, problem) << script;
        EXPECT_EQ(answer.move, std::nullopt) << script;
    }
    MachineRunner missing(3);
    // A missing program cannot be started at all.
    EXPECT_EQ(missing.Start("/nonexistent/engine"), EngineProblem::NotStarted);
}

TEST_F(FakeEngine, MateScoresAndBounds)
{
    EngineRunner runner;
    ASSERT_EQ(Start(runner, "mate"), std::nullopt);
    const SearchResult result = runner.Search(
        Fen("6k1/5ppp/8/8/8/8/8/R5K1 b - - 0 1"), {}, { SearchLimit::Kind::Depth, 2 });
    // The fake's mate score is turned to White's side.
    EXPECT_EQ(result.white, (Score { ScoreKind::Mate, -2 }));
}

TEST_F(FakeEngine, IllegalMovesAreNeverKept)
{
    EngineRunner runner;
    ASSERT_EQ(Start(runner, "illegal"), std::nullopt);
    const SearchResult result
        = runner.Search(rules::InitialPosition(), {}, { SearchLimit::Kind::Depth, 2 });
    EXPECT_EQ(result.problem, EngineProblem::IllegalMove);
    const auto lines = runner.Dialogue().Current().Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].moves.size(), 1u); // cut before a1h8
    EXPECT_EQ(result.bestMove, std::nullopt);
}

TEST_F(FakeEngine, FaultsBecomeProblems)
{
    {
        EngineRunner runner;
        ASSERT_EQ(Start(runner, "crash"), std::nullopt);
        EXPECT_EQ(
            runner.Search(rules::InitialPosition(), {}, { SearchLimit::Kind::Depth, 5 }).problem,
            EngineProblem::Crashed);
    }
    {
        EngineRunner runner;
        // A short timeout keeps the wait for "uciok" brief. Both the nonsense script and the
        // silent one count as not UCI.
        EXPECT_EQ(Start(runner, "nonsense", 300ms), EngineProblem::NotUci);
    }
    {
        EngineRunner runner;
        EXPECT_EQ(Start(runner, "silent", 200ms), EngineProblem::NotUci);
    }
    {
        // Ended after "uciok": an engine that stopped, not one that was too slow.
        EngineRunner runner;
        EXPECT_EQ(Start(runner, "brief"), EngineProblem::Crashed);
    }
    {
        // Silent after "uciok": a UCI engine that does not answer.
        EngineRunner runner;
        EXPECT_EQ(Start(runner, "unready", 200ms), EngineProblem::NoAnswer);
    }
    {
        EngineRunner runner;
        // A program that exits at once without speaking gives EndedAtStart.
        EXPECT_EQ(runner.Start("/bin/true"), EngineProblem::EndedAtStart);
    }
    {
        EngineRunner runner;
        // The fake engine's source path and a missing path both give NotStarted.
        EXPECT_EQ(runner.Start(std::string(FAKE_UCI_SOURCE)), EngineProblem::NotStarted);
        EXPECT_EQ(runner.Start("/nonexistent/engine"), EngineProblem::NotStarted);
    }
}

TEST_F(FakeEngine, OneThatIgnoresQuitIsKilled)
{
    EngineRunner runner;
    ASSERT_EQ(Start(runner, "hang"), std::nullopt);
    // Quit returns false once the 100 ms pass and the engine is killed. TearDown still requires
    // that it was reaped.
    EXPECT_FALSE(runner.Quit(100ms));
}

TEST(EngineLocation, SearchesPathThenTheGamesFolder)
{
    // An empty search path returns the given path unchanged.
    EXPECT_EQ(LocateEngine(FAKE_UCI_ENGINE, ""), FAKE_UCI_ENGINE);
    EXPECT_EQ(LocateEngine("/nonexistent/engine", "/usr/bin"), "");
    // Search path entries are separated by colons and tried in order, so /bin/sh is found after
    // the missing folder.
    EXPECT_EQ(LocateEngine("sh", "/nonexistent:/bin"), "/bin/sh");
    // Only a missing default engine points to the package.
    EXPECT_NE(ProblemText(MissingEngine(""), "\"stockfish\"").find("stockfish csomagot"),
        std::string::npos);
    EXPECT_EQ(ProblemText(MissingEngine("/opt/sf"), "\"/opt/sf\""),
        "A választott sakkmotor nem található: \"/opt/sf\"");
    EXPECT_EQ(MissingEngine(FAKE_UCI_SOURCE), EngineProblem::NotStarted);
}

TEST(RealEngine, StockfishFindsTheMateInTwo)
{
    // An empty name asks for the default engine. PATH may be unset, and then the empty string is
    // searched.
    const std::string path = LocateEngine("", std::getenv("PATH") ? std::getenv("PATH") : "");
    if (path.empty())
        GTEST_SKIP() << "stockfish is not installed";
    EngineRunner runner;
    ASSERT_EQ(runner.Start(path), std::nullopt);
    const rules::PositionNode mate2 = Fen("1Q2Qbkr/6p1/1n6/p7/3P4/3b1P2/P2BP2P/2RK1BR1 w - - 1 27");
    const SearchResult result = runner.Search(mate2, {}, { SearchLimit::Kind::Depth, 12 });
    EXPECT_EQ(result.problem, std::nullopt);
    EXPECT_EQ(result.white, (Score { ScoreKind::Mate, 2 }));
    ASSERT_TRUE(result.bestMove);
    // The test expects e8f8 as the best move in this mate-in-two position.
    EXPECT_EQ(UciText(*result.bestMove), "e8f8");
    EXPECT_TRUE(runner.Quit());
}

} // namespace
} // namespace engine
