/*
 * Tests the engine layer without a running process. Analysis checks parsed "info" lines against
 * one position, keeps one line per multipv slot up to the requested count, and turns scores to
 * White's view. UciDialogue is fed engine lines through Take and returns the commands to send,
 * queuing a search until the engine is ready and ignoring a stopped search's output. The settings
 * text format, the MayAnalyse gate, and BoardScore and GradeGame are covered as well.
 */
#include "engine/analysis.h"
#include "engine/engine_settings.h"
#include "engine/uci_dialogue.h"
#include "test_squares.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using rules::test::Fen;

// Only the info part of the parsed line is used.
InfoLine Parsed(const char* line) { return ParseEngineLine(line).info; }

TEST(Analysis, KeepsOnlyLegalMovesAndTurnsScoresToWhite)
{
    const rules::PositionNode black = Fen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 30");
    // The 2 is the number of lines kept, so multipv 3 is refused below.
    Analysis analysis(black, 2);
    // A line of another position (its first move is not legal here) is left out whole.
    EXPECT_FALSE(analysis.Take(Parsed("info depth 5 multipv 1 score cp 50 pv e2e4")));
    EXPECT_TRUE(analysis.Lines().empty());
    // An illegal move later in the line cuts it there.
    EXPECT_TRUE(analysis.Take(
        Parsed("info depth 6 multipv 1 score cp 50 nodes 900 nps 3000 pv e8d7 e2e4 d7d7 e4e5")));
    ASSERT_EQ(analysis.Lines().size(), 1u);
    EXPECT_EQ(analysis.Lines()[0].moves.size(), 2u);
    // A cp 50 score for Black to move becomes -50 for White.
    EXPECT_EQ(analysis.BestScore(), (Score { ScoreKind::Centipawns, -50 }));
    EXPECT_EQ(analysis.Depth(), 6);
    EXPECT_EQ(analysis.NodesPerSecond(), 3000u);
    // Numbering starts from the position's full-move number, 30, with the "..." form because Black
    // moves first.
    EXPECT_EQ(LineText(black, analysis.Lines()[0].moves), "30... Ke8-d7 31. e2-e4");
    // A second line goes to its slot; a third is more than was asked for.
    EXPECT_TRUE(analysis.Take(Parsed("info depth 6 multipv 2 score mate -3 pv e8f7")));
    EXPECT_FALSE(analysis.Take(Parsed("info depth 6 multipv 3 score cp 0 pv e8e7")));
    ASSERT_EQ(analysis.Lines().size(), 2u);
    // mate -3 for Black to move becomes mate 3 for White.
    EXPECT_EQ(analysis.Lines()[1].white, (Score { ScoreKind::Mate, 3 }));
    EXPECT_EQ(analysis.BestMove(), analysis.Lines()[0].moves[0]);
}

TEST(Analysis, NumbersTheLineFromThePositionsMove)
{
    const rules::PositionNode start = rules::InitialPosition();
    const auto moves = LegalPrefix(start, { "g1f3", "b8c6", "e2e4", "d7d5", "e4d5" });
    EXPECT_EQ(LineText(start, moves), "1. Hg1-f3 Hb8-c6 2. e2-e4 d7-d5 3. e4xd5");
    // The third argument limits the text to the first two moves.
    EXPECT_EQ(LineText(start, moves, 2), "1. Hg1-f3 Hb8-c6");
    const rules::PositionNode mate = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    // A checking move gets "+".
    EXPECT_EQ(LineText(mate, LegalPrefix(mate, { "a1a8" })), "1. Ba1-a8+");
}

// The dialogue's lines for one scripted conversation.
class Dialogue : public testing::Test {
protected:
    // Collects the whole handshake in order: Begin's "uci", then the commands returned once
    // "uciok" arrives. The option lines just before it tell the dialogue which options the engine
    // offers.
    std::vector<std::string> Start()
    {
        std::vector<std::string> sent = dialogue.Begin();
        for (const char* line : { "id name Fake", "option name Threads type spin default 1",
                 "option name MultiPV type spin default 1" })
            dialogue.Take(line);
        for (std::string& line : dialogue.Take("uciok").send)
            sent.push_back(line);
        return sent;
    }

    // With two threads, 64 MB hash and two lines. The fake engine offers no Hash option, so no
    // Hash command is sent.
    UciDialogue dialogue { EngineOptions { 2, 64, 2 } };
};

TEST_F(Dialogue, SetsOfferedOptionsAndStartsTheWaitingSearch)
{
    EXPECT_EQ(Start(),
        (std::vector<std::string> { "uci", "setoption name Threads value 2",
            "setoption name MultiPV value 2", "isready" }));
    EXPECT_EQ(dialogue.EngineName(), "Fake");
    // A search asked for before readiness waits for it.
    EXPECT_TRUE(dialogue.Analyse(rules::InitialPosition(), {}, {}).empty());
    const UciDialogue::Reply ready = dialogue.Take("readyok");
    EXPECT_TRUE(ready.becameReady);
    EXPECT_EQ(ready.send,
        (std::vector<std::string> {
            "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
            "go infinite" }));
    EXPECT_TRUE(dialogue.Take("info depth 1 score cp 20 pv e2e4").analysisChanged);
}

TEST_F(Dialogue, IgnoresTheStoppedSearchsLinesUntilItsBestMove)
{
    Start();
    dialogue.Take("readyok");
    const rules::PositionNode start = rules::InitialPosition();
    dialogue.Analyse(start, {}, {});
    const auto e4 = LegalPrefix(start, { "e2e4" });
    // Starting a new search while one runs sends "stop" first.
    EXPECT_EQ(dialogue.Analyse(start, e4, { SearchLimit::Kind::Depth, 8 }),
        (std::vector<std::string> { "stop",
            "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4",
            "go depth 8" }));
    // The old search still talks; even a line legal in the new position is not taken.
    EXPECT_FALSE(dialogue.Take("info depth 20 score cp 30 pv e7e5").analysisChanged);
    const UciDialogue::Reply old = dialogue.Take("bestmove g1f3");
    // This bestmove ends the stopped search, not the current one.
    EXPECT_FALSE(old.searchFinished);
    EXPECT_TRUE(dialogue.Take("info depth 1 score cp -30 pv e7e5").analysisChanged);
    // After e2e4 Black is to move, so cp -30 is stored as 30 for White.
    EXPECT_EQ(dialogue.Current().BestScore(), (Score { ScoreKind::Centipawns, 30 }));
    const UciDialogue::Reply done = dialogue.Take("bestmove e7e5");
    EXPECT_TRUE(done.searchFinished);
    ASSERT_TRUE(done.bestMove);
    EXPECT_FALSE(dialogue.Searching());
    EXPECT_EQ(dialogue.Quit(), (std::vector<std::string> { "quit" }));
}

TEST_F(Dialogue, ReportsIllegalBestMovesAndEndlessGarbage)
{
    Start();
    dialogue.Take("readyok");
    dialogue.Analyse(rules::InitialPosition(), {}, { SearchLimit::Kind::Depth, 1 });
    const UciDialogue::Reply illegal = dialogue.Take("bestmove e2e5");
    EXPECT_TRUE(illegal.searchFinished);
    EXPECT_EQ(illegal.fault, UciDialogue::Fault::IllegalMove);
    UciDialogue::Reply reply;
    // At most MaxGarbageLines + 1 unreadable lines are sent, stopping as soon as a fault is
    // reported.
    for (int i = 0; i <= MaxGarbageLines && reply.fault == UciDialogue::Fault::None; ++i)
        reply = dialogue.Take("~~~ nonsense " + std::to_string(i));
    EXPECT_EQ(reply.fault, UciDialogue::Fault::Garbage);
    EXPECT_EQ(dialogue.CurrentPhase(), UciDialogue::Phase::Failed);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(EngineSettingsFile, ReadsWhatItWritesAndFallsBackOnBadValues)
{
    const EngineSettings chosen { "/opt/engines/my engine", EngineOptions { 4, 256, 3 }, 20 };
    // The written text parses back to equal settings.
    EXPECT_EQ(ParseEngineSettings(EngineSettingsText(chosen)), chosen);
    const EngineSettings bad
        = ParseEngineSettings("threads=0\nhash=lots\nlines=7\r\nnonsense\n# path=/x\nunknown=1\n "
                              "path = /usr/games/stockfish \n");
    EXPECT_EQ(bad.path, "/usr/games/stockfish");
    EXPECT_EQ(bad.options.threads, EngineSettings {}.options.threads);
    EXPECT_EQ(bad.options.hashMb, EngineSettings {}.options.hashMb);
    EXPECT_EQ(bad.options.lines, EngineSettings {}.options.lines);
    // A settings file that cannot be read gives the defaults.
    EXPECT_EQ(LoadEngineSettings("/nonexistent/folder/settings"), EngineSettings {});
    // A path that would break the file's lines is not written.
    EXPECT_EQ(ParseEngineSettings(EngineSettingsText({ "/a\nthreads=9", {} })).options.threads,
        EngineSettings {}.options.threads);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(Analysis, PositionsAnEngineMustNotSeeAreNeverSent)
{
    EXPECT_TRUE(MayAnalyse(rules::InitialPosition()));
    EXPECT_FALSE(MayAnalyse(rules::EmptyAnalyserPosition())); // no kings
    EXPECT_FALSE(MayAnalyse(Fen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1"))); // mated
    UciDialogue dialogue;
    dialogue.Begin();
    dialogue.Take("uciok");
    dialogue.Take("readyok");
    // Two commands: the position and "go".
    EXPECT_EQ(dialogue.Analyse(rules::InitialPosition(), {}, {}).size(), 2u);
    // The search stops; the empty board is not sent.
    EXPECT_EQ(dialogue.Analyse(rules::EmptyAnalyserPosition(), {}, {}),
        (std::vector<std::string> { "stop" }));
    EXPECT_FALSE(dialogue.Searching());
}

} // namespace
} // namespace engine

#include "engine/game_review.h"

namespace engine {
namespace {

TEST(GameReview, FinishedPositionsAreScoredFromTheBoardAndMovesGraded)
{
    // Black is mated, so the board alone gives White a mate score.
    EXPECT_EQ(BoardScore(Fen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1")), (Score { ScoreKind::Mate, 1 }));
    // A finished position that is not mate gives a default Score.
    EXPECT_EQ(BoardScore(Fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1")), Score {});
    EXPECT_EQ(BoardScore(rules::InitialPosition()), std::nullopt);
    const rules::PositionNode start = rules::InitialPosition();
    // Only the side to move is flipped, which is enough for grading.
    rules::PositionNode afterE4 = start;
    afterE4.sideToMove = rules::Black;
    const std::vector<rules::PositionNode> positions { start, afterE4, start };
    // One score per position and one grade per move between them. The fall from 20 to -300 across
    // the first move makes it a Blunder.
    const std::vector<MoveGrade> grades = GradeGame(positions,
        { Score { ScoreKind::Centipawns, 20 }, Score { ScoreKind::Centipawns, -300 },
            std::nullopt });
    ASSERT_EQ(grades.size(), 2u);
    EXPECT_EQ(grades[0], MoveGrade::Blunder);
    EXPECT_EQ(grades[1], MoveGrade::Good); // its second score is missing
}

} // namespace
} // namespace engine
