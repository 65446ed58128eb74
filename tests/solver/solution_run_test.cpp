// The problem run on a mode run's state, as the main window drives it, and the text of the
// solver's information window.

#include "game/game_core.h"
#include "game/move_attempt.h"
#include "solver/solution_run.h"
#include "solver/solution_session.h"
#include "solver/solver_info.h"
#include "test_squares.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace solver {
namespace {

using rules::test::Fen;
using Lines = std::vector<std::string>;

// Mate in 2 with two keys, Kc7 (Ka7, Ra1#) and Kb6 (Kb8, Rd8#), one defence each.
constexpr const char* TwoKeys = "k7/8/2K5/8/8/8/8/3R4 w - - 0 1";
// Only the two kings stand, so no mate exists at any stated length; the tests use it for the run
// that finds no solution and closes.
constexpr const char* BareKings = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";

// Each test builds its state with Puzzle and then drives the SolutionRun and PuzzleRun below as
// the main window would; all three members work on the one ModeRunState.
class Run : public testing::Test {
protected:
    // A puzzle of n moves entered from the editor, `analysis` the AnalysisMode setting.
    void Puzzle(const char* fen, int n, bool analysis)
    {
        // Resetting the whole state lets a test call Puzzle a second time, as the session test
        // does in each pass of its loop, with nothing of the first run left over.
        state = {};
        state.GameMode = resources::GameMode::Analyser;
        state.WorkPhase = game::Analysis;
        state.puzzle.ProblemMoveCount = n;
        state.puzzle.AttackerSide = rules::White;
        state.board.AnalysisMode = analysis ? 1 : 0;
        // The history holds just the start position, so its size is 1 before the solver plays.
        state.game.history.emplace(Fen(fen));
    }

    DriverReport Solve()
    {
        // Begin comes first: it cuts the history back and writes the heading that Solve then
        // extends.
        run.Begin(puzzle);
        // The clock lambda supplies the search time in seconds; its 7 is what the wrong-statement
        // block and the waiting information text later show as the time of the last search.
        return run.Solve(puzzle, [] { return std::int64_t { 7 }; });
    }

    // The user's defence through the game core, then the machine's answer.
    DriverReport Defend(const char* from, const char* to)
    {
        // Maps a square name to a zero-based (file, rank) pair, e.g. "a8" gives (0, 7) and "a7"
        // gives (0, 6).
        const auto square = [](const char* s) { return std::pair { s[0] - 'a', s[1] - '1' }; };
        // Each call builds a GameCore over the same state; the lift must be reported before the
        // put-down is tried.
        EXPECT_EQ(game::GameCore(state).PickUp(square(from)).kind, game::PickUpReport::Lifted);
        EXPECT_EQ(game::GameCore(state).PutDown(square(to)).kind, game::MoveReport::Made);
        // The defence is listed before the answer is searched, which is why it stands ahead of the
        // machine's reply in the move lists.
        puzzle.ListDefence();
        return run.AnswerDefence(puzzle, [] { return std::int64_t { 3 }; });
    }

    int PieceOn(const char* square) const
    {
        // Returns the piece code on the square of the current position, 0 when it is empty, as the
        // analysis test expects for b6 after the key is changed.
        return rules::test::At(state.game.history->Current(), square);
    }

    // The session tests build their SolutionSession with the same settings, so their findings can
    // be compared with this run's.
    SolutionRun run { SolverSettings { 12 } };
    game::ModeRunState state;
    // Declared after state because it is built from a reference to it, and members are initialised
    // in declaration order.
    game::PuzzleRun puzzle { state };
};

TEST_F(Run, BeginCutsTheGameBackAndShowsTheHeading)
{
    Puzzle(TwoKeys, 2, true);
    // A later position with the rook moved and Black to move, made current, so Begin has two
    // positions and a non-zero index to cut back.
    state.game.history->AppendAfterCurrent(Fen("k7/8/2K5/8/8/8/8/4R3 b - - 0 1"));
    state.game.history->StepNext();
    state.game.moveList = { "  1. Bd1-e1 " };
    state.input.FirstMovePending = 1;
    run.Begin(puzzle);
    EXPECT_EQ(state.game.history->Size(), 1u);
    EXPECT_EQ(state.game.history->CurrentIndex(), 0u);
    // The heading with equals signs belongs to analysis runs; the opti test below shows the plain
    // form.
    EXPECT_EQ(state.game.moveList, Lines { "    =MEGOLDÁS=" });
    EXPECT_EQ(state.input.SolutionRunning, 1);
    EXPECT_EQ(state.input.FirstMovePending, 0);
    // The level starts at the stated move count and falls by one with each machine move: 2 here, 1
    // after the key, 0 after the mate in the opti test.
    EXPECT_EQ(state.puzzle.ProblemLevel, 2);
    EXPECT_TRUE(state.puzzle.analysisRun);
    EXPECT_EQ(state.puzzle.statedMoveCount, 2);
}

TEST_F(Run, PressIsIgnoredWhileTheUserMayNotActAndFollowsTheReSolveRuleOtherwise)
{
    Puzzle(TwoKeys, 2, false);
    // Straight after Puzzle the press starts solving; with FirstMovePending cleared it gives the
    // hint, and once ShowStart has run it clears the info and solves.
    EXPECT_EQ(SolutionRun::Press(state), PressDecision::Solve);
    state.input.FirstMovePending = 0;
    EXPECT_EQ(SolutionRun::Press(state), PressDecision::ShowResolveHint);
    puzzle.ShowStart();
    EXPECT_EQ(SolutionRun::Press(state), PressDecision::ClearInfoAndSolve);
    state.input.MayMove = 0;
    // The decision tests false when the press must be ignored, here because the user may not move,
    // below because a piece is held.
    EXPECT_FALSE(SolutionRun::Press(state));
    state.input.MayMove = 1;
    state.input.PieceLifted = 1;
    EXPECT_FALSE(SolutionRun::Press(state));
}

TEST_F(Run, TheHintShowsTheStartAndGivesTheShownSolutionUp)
{
    Puzzle(TwoKeys, 2, false);
    Solve();
    // Solve played the key, so the second position is current; ShowStart goes back to the first
    // and drops the shown list.
    ASSERT_EQ(state.game.history->CurrentIndex(), 1u);
    puzzle.ShowStart();
    EXPECT_EQ(state.game.history->CurrentIndex(), 0u);
    EXPECT_TRUE(state.game.moveList.empty());
    EXPECT_EQ(state.input.SolutionRunning, 0);
}

TEST_F(Run, OptiPlaysTheFirstKeyAndMatesAfterTheDefence)
{
    Puzzle(TwoKeys, 2, false);
    const DriverReport report = Solve();
    // Opti lists only the first key, Kc7, though Kb6 also mates in two.
    EXPECT_EQ(state.game.moveList, (Lines { "     MEGOLDÁS", "  1. Kc6-c7 " }));
    EXPECT_EQ(state.game.history->Size(), 2u);
    EXPECT_EQ(PieceOn("c7"), rules::King);
    EXPECT_EQ(state.game.MoveText, "Kc6-c7 ");
    EXPECT_EQ(state.puzzle.ProblemLevel, 1);
    EXPECT_EQ(state.ExitState, game::ClosingExpected);
    ASSERT_TRUE(report.status);
    EXPECT_EQ(report.status->text, "        Sötét lép");
    // False here because only one of the two keys has been listed.
    EXPECT_FALSE(SolutionRun::KeysComplete(state));

    // The only defence after Kc7; the machine then mates on a1, making four positions: start, key,
    // defence, mate.
    const DriverReport answer = Defend("a8", "a7");
    EXPECT_EQ(state.game.moveList,
        (Lines { "     MEGOLDÁS", "  1. Kc6-c7  Ka8-a7 ", "  2. Bd1-a1+", " MATT" }));
    EXPECT_TRUE(answer.closed);
    // The closing result is written on the mating position itself.
    EXPECT_EQ(state.game.history->Current().result, rules::ResultCode::ProblemClosed);
    EXPECT_EQ(PieceOn("a1"), rules::Rook);
    EXPECT_EQ(state.game.history->Size(), 4u);
    EXPECT_EQ(state.puzzle.ProblemLevel, 0);
}

TEST_F(Run, AnalysisListsBothKeysAndAnotherKeyReplacesThePlayedOne)
{
    Puzzle(TwoKeys, 2, true);
    Solve();
    // Both keys are listed and the last, Kb6, is on the board; the leading "=" marks the key being
    // played.
    EXPECT_EQ(state.game.moveList, (Lines { "    =MEGOLDÁS=", "  1. Kc6-c7 ", "= 1. Kc6-b6 " }));
    EXPECT_EQ(PieceOn("b6"), rules::King);
    EXPECT_TRUE(SolutionRun::KeysComplete(state));

    // With true the selection moves up to Kc7: Kb6 is taken back and Kc7 played in its place, so
    // the history still holds two positions and the level stays at 1.
    const DriverReport up = run.SelectKey(puzzle, true);
    EXPECT_EQ(state.game.moveList, (Lines { "    =MEGOLDÁS=", "= 1. Kc6-c7 ", "  1. Kc6-b6 " }));
    EXPECT_EQ(PieceOn("c7"), rules::King);
    EXPECT_EQ(PieceOn("b6"), 0);
    EXPECT_EQ(state.game.history->Size(), 2u);
    EXPECT_EQ(state.puzzle.ProblemLevel, 1);
    ASSERT_TRUE(up.status);
    EXPECT_EQ(up.status->text, "        Sötét lép");

    // The defence of the first key goes on a line of its own below the second key.
    Defend("a8", "a7");
    // The defence is indented to the defence column, and the mating move carries the "=" of the
    // played line.
    EXPECT_EQ(state.game.moveList,
        (Lines { "    =MEGOLDÁS=", "= 1. Kc6-c7 ", "  1. Kc6-b6 ", "             Ka8-a7 ",
            "= 2. Bd1-a1+", " MATT" }));
    EXPECT_EQ(PieceOn("a1"), rules::Rook);
    EXPECT_EQ(state.puzzle.ProblemLevel, 0);
}

TEST_F(Run, AWrongStatementIsSolvedForTheShorterMate)
{
    // Stated as mate in 3, though both keys mate in 2.
    Puzzle(TwoKeys, 3, false);
    Solve();
    // The block before the heading gives the real length and the clock's 7 seconds, then a blank
    // line.
    EXPECT_EQ(state.game.moveList,
        (Lines { "   HIBÁS KITŰZÉS", "Matt 2 lépésben", "Idő(sec): 7", "", "     MEGOLDÁS",
            "  1. Kc6-c7 " }));
    // The move count is corrected to 2 and the level follows it, 2 - 1 = 1, while statedMoveCount
    // keeps the 3 that was entered.
    EXPECT_EQ(state.puzzle.ProblemMoveCount, 2);
    EXPECT_EQ(state.puzzle.ProblemLevel, 1);
    EXPECT_EQ(state.puzzle.statedMoveCount, 3);
}

TEST_F(Run, AnUnsolvableProblemClosesTheFirstPosition)
{
    Puzzle(BareKings, 2, true);
    const DriverReport report = Solve();
    // The report closes the run at once and no move is added to the history.
    EXPECT_TRUE(report.closed);
    EXPECT_EQ(state.game.history->Size(), 1u);
    EXPECT_EQ(state.game.history->Current().result, rules::ResultCode::ProblemClosed);
    EXPECT_FALSE(SolutionRun::KeysComplete(state));
    // No move is taken from it any more.
    game::GameCore(state).PickUp(std::pair { 4, 0 });
    EXPECT_NE(game::GameCore(state).PutDown(std::pair { 4, 1 }).kind, game::MoveReport::Made);
}

TEST(CaptionFileName, IsTheTextAfterTheLastSeparator)
{
    // Both separators count: the first path splits on '/', the second on '\\'.
    EXPECT_EQ(CaptionFileName("ELEMZÉS - /home/u/Rejtvények/a.rejt"), "a.rejt");
    EXPECT_EQ(CaptionFileName("C:\\Zori\\b.rejt"), "b.rejt");
    EXPECT_EQ(CaptionFileName("/home/u/c.rejt"), "c.rejt");
    // This caption holds a slash yet comes back whole, so not every slash splits the text.
    EXPECT_EQ(CaptionFileName("Zori_Lanx /elemzo  -  ÚJ POZÍCIÓ SZERKESZTÉSE"),
        "Zori_Lanx /elemzo  -  ÚJ POZÍCIÓ SZERKESZTÉSE");
}

// The session's steps work on a copy of the state, as a search thread does: the state changes
// only when the window's thread takes the findings, and then as a step on the state itself
// would have changed it.
TEST_F(Run, ASessionStepOnACopyChangesTheStateOnlyWhenItsFindingsAreTaken)
{
    // Each pass first solves directly to get the expected state, then repeats the same puzzle
    // through a session whose search runs on another thread.
    for (const bool analysis : { false, true }) {
        SCOPED_TRACE(analysis);
        Puzzle(TwoKeys, 2, analysis);
        const DriverReport direct = Solve();
        // Copied now because the next Puzzle call resets the state.
        const game::ModeRunState solvedHere = state;

        Puzzle(TwoKeys, 2, analysis);
        SolutionSession session(puzzle, SolverSettings { 12 });
        session.Begin();
        // Begin blocks the board for the whole search.
        EXPECT_EQ(state.input.MayMove, 0);
        const game::ModeRunState begun = state;
        // The thread writes only into this work copy; the state is left alone until Finish.
        const std::unique_ptr<game::PuzzleWork> work = session.WorkCopy();
        DriverReport report;
        // Joined at once, so the report is complete before any check and the by-reference captures
        // cannot outlive the locals.
        std::thread([&] {
            report = session.Solve(*work, [] { return std::int64_t { 7 }; });
        }).join();
        // Until Finish the state is as Begin left it: the same heading, one position, the board
        // still blocked.
        EXPECT_EQ(state.game.moveList, begun.game.moveList);
        EXPECT_EQ(state.game.history->Size(), 1u);
        EXPECT_EQ(state.input.MayMove, 0);

        // Finish takes the findings on the window's thread, applies them to the state and reopens
        // the board.
        session.Finish(*work, report);
        EXPECT_EQ(state.input.MayMove, 1);
        EXPECT_EQ(report.moveText, direct.moveText);
        EXPECT_EQ(state.game.moveList, solvedHere.game.moveList);
        EXPECT_EQ(state.game.history->Size(), solvedHere.game.history->Size());
        // Opti plays Kc7 and analysis ends on Kb6, so one square holds the king and the other is
        // 0; the sum is King in both passes.
        EXPECT_EQ(PieceOn("c7") + PieceOn("b6"), rules::King);
        EXPECT_EQ(state.puzzle.KeyMoveList.count, solvedHere.puzzle.KeyMoveList.count);
        EXPECT_EQ(state.puzzle.ProblemLevel, solvedHere.puzzle.ProblemLevel);
        EXPECT_EQ(state.ExitState, solvedHere.ExitState);
    }
}

// A stopped step leaves the state as it was begun, with the board open again.
TEST_F(Run, AStoppedSessionStepIsDropped)
{
    Puzzle(TwoKeys, 2, false);
    SolutionSession session(puzzle, SolverSettings { 12, std::chrono::milliseconds(0), 1 });
    session.Begin();
    const game::ModeRunState begun = state;
    const std::unique_ptr<game::PuzzleWork> work = session.WorkCopy();
    // Returning false from the progress callback stops the search, which the report must show as
    // stopped.
    session.Solver().SetProgressCallback([](const SearchProgress&) { return false; });
    const DriverReport report = session.Solve(*work, [] { return std::int64_t { 0 }; });
    ASSERT_TRUE(report.stopped);
    // A stopped report is dropped: the move list as begun, no key listed, the board open again.
    session.Finish(*work, report);
    EXPECT_EQ(state.game.moveList, begun.game.moveList);
    EXPECT_EQ(state.puzzle.KeyMoveList.count, 0);
    EXPECT_EQ(state.input.MayMove, 1);
}

// Builds the facts SolverInfo works from, with a fixed file name, 1234 allocated bytes and 5
// seconds since the search start, and checks the caption and lines it returns.
class Info : public Run {
protected:
    InfoText Text(bool searching, const SearchProgress& progress = {})
    {
        InfoFacts facts;
        facts.searching = searching;
        facts.progress = progress;
        facts.fileName = "a.rejt";
        // Position and move text are read from the state at each call, so a call after Defend sees
        // the mate.
        facts.current = state.game.history->Current();
        facts.moveText = state.game.MoveText;
        facts.allocatedBytes = 1234;
        facts.secondsSinceSearchStart = 5;
        return SolverInfo(run.Solver(), state.puzzle, facts);
    }

    // The technical lines after the level or defence lines.
    Lines Technical(const char* mode, int level, const std::string& time)
    {
        return { "", std::string("Technikai adatok ") + mode, "MaxN: 2",
            "Ordo: " + std::to_string(level),
            "N(poz)    : " + std::to_string(run.Solver().PositionCounter()), "Mem_alloc : 1234",
            "Eltelt sec: " + time, "", "Az adatok nem frissülnek, BEZÁRHATÓ" };
    }

    static Lines Join(Lines head, const Lines& tail)
    {
        // Head is taken by value, so the caller's list is left unchanged.
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }
};

TEST_F(Info, WaitingInAnalysisNamesTheSelectedKeyAndTheDefences)
{
    Puzzle(TwoKeys, 2, true);
    Solve();
    const InfoText info = Text(false);
    EXPECT_EQ(info.caption, "VÁRAKOZOM a válaszlépésre - (Alt+X)");
    // While waiting, the time shown is the 7 of the last search, not the 5 seconds since the
    // search start.
    EXPECT_EQ(info.lines,
        Join({ "a.rejt", "", "Gép utolsó lépése: = 1. Kc6-b6  .......", "",
                 "Válaszlehetőségek: = 1.         Ka8-b8 ", "", "Lehetőségek száma:   1" },
            Technical("(ANAL)", 1, "7  (Az utolsó lépés keresési ideje)")));
}

TEST_F(Info, WaitingInOptiShowsTheMoveTextAndAfterTheMateNoDefence)
{
    Puzzle(TwoKeys, 2, false);
    Solve();
    EXPECT_EQ(Text(false).lines[2], "Gép utolsó lépése:   1. Kc6-c7  .......");
    // Each Text call builds its facts anew from the current state.
    EXPECT_EQ(Text(false).lines[4], "Válaszlehetőségek:   1.         Ka8-a7 ");
    Defend("a8", "a7");
    const InfoText mated = Text(false);
    EXPECT_EQ(mated.lines[2], "Gép utolsó lépése:   2. Bd1-a1+ .......");
    // After the mate no defence is left, so the defence line gives the mate word instead.
    EXPECT_EQ(mated.lines[4], "MATT");
}

TEST_F(Info, AnUnsolvableProblemNamesItsStatedLength)
{
    Puzzle(BareKings, 2, false);
    Solve();
    // Ordo stays at 2 because no machine move was played.
    EXPECT_EQ(Text(false).lines,
        Join({ "a.rejt", "", "HIBÁS FELADVÁNY - 2 lépésben nem oldható meg" },
            Technical("(OPTI)", 2, "7  (Az utolsó lépés keresési ideje)")));
}

TEST_F(Info, SearchingShowsTheLevelListsFromTheTop)
{
    Puzzle(TwoKeys, 2, false);
    // Only Begin runs, so every level list is still empty.
    run.Begin(puzzle);
    const InfoText info = Text(true);
    EXPECT_EQ(info.caption, "GONDOLKOZOM a kulcslépésen - (Alt+X)");
    // Lists run from the top level down, VL[2] before VL[1], and the time now comes from
    // secondsSinceSearchStart.
    EXPECT_EQ(info.lines,
        Join({ "a.rejt", "", "VL[2]  L=  0  ind=  0    SL[2]  L=  0  ind=  0",
                 "VL[1]  L=  0  ind=  0    SL[1]  L=  0  ind=  0" },
            Technical("(OPTI)", 2, "5  (Gondolkozás kezdésétől)")));
}

// The solver belongs to the search's thread while it runs: the text comes from its last
// report, not from the solver.
TEST_F(Info, SearchingShowsTheLastReportNotTheSolver)
{
    Puzzle(TwoKeys, 2, false);
    Solve();
    // 77 must differ from the solver's own count, or finding it below would prove nothing.
    ASSERT_NE(run.Solver().PositionCounter(), 77u);
    SearchProgress progress;
    progress.positions = 77;
    // Its four values show in order as VL L and ind, then SL L and ind: 14, 3, 2, 1.
    progress.levels[2] = { 14, 3, 2, 1 };
    const InfoText info = Text(true, progress);
    EXPECT_EQ(info.lines[2], "VL[2]  L= 14  ind=  3    SL[2]  L=  2  ind=  1");
    EXPECT_EQ(info.lines[3], "VL[1]  L=  0  ind=  0    SL[1]  L=  0  ind=  0");
    EXPECT_NE(std::find(info.lines.begin(), info.lines.end(), "N(poz)    : 77"), info.lines.end());
}

} // namespace
} // namespace solver
