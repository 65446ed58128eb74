// The game core as the board, the network and the solver drive it: moves, take-back,
// declared results, demo mode and the save notice, without any window.

#include "game/game_core.h"
#include "game/game_operations.h"
#include "game/move_attempt.h"
#include "game/pasted_position.h"
#include "game/save_rules.h"
#include "rules/fen.h"
#include "rules/verdict.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using game::MoveReport;

const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Turns a name such as "e4" into file 4 and rank 3 for MakeSquare.
rules::SquareCode Sq(const char* name) { return rules::MakeSquare(name[0] - 'a', name[1] - '1'); }

// A press point per square, as the board's pixels would give: never the same for two squares.
std::pair<int, int> Square(const char* name) { return { name[0] - 'a', name[1] - '1' }; }

// Every helper builds a new GameCore over the same state for each call, so everything the tests
// check between calls lives in state.
class GameCore : public testing::Test {
protected:
    // Analysis of a position, as the editor or a load leaves it.
    void Analyse(const char* fen, int problemMoveCount = 0)
    {
        // The whole state is reset first, so nothing from an earlier case in the same test carries
        // over. The FEN must be valid because its node is dereferenced.
        state = {};
        state.GameMode = resources::GameMode::Analyser;
        state.WorkPhase = game::Analysis;
        state.puzzle.ProblemMoveCount = problemMoveCount;
        state.game.history.emplace(*rules::NodeFromFen(fen).node);
        game::GameCore(state).EnterAnalysis();
    }

    MoveReport Move(const char* from, const char* to,
        std::optional<game::PromotionChoice> promotion = std::nullopt)
    {
        // A pick-up that does not lift returns a value-initialised report at once, without trying
        // a put-down.
        const game::PickUpReport up = game::GameCore(state).PickUp(Square(from));
        if (up.kind != game::PickUpReport::Lifted)
            return {};
        MoveReport report = game::GameCore(state).PutDown(Square(to));
        // Without a promotion choice, a NeedsPromotion report is returned as it is and the pawn
        // stays lifted. With a choice, the same square is put down again carrying it.
        if (report.kind == MoveReport::NeedsPromotion && promotion)
            report = game::GameCore(state).PutDown(Square(to), promotion);
        return report;
    }

    int PieceOn(const char* square) const
    {
        return rules::PieceAt(state.game.history->Current(), Sq(square));
    }

    // Messages are collected instead of stopping the program, so a test can check that none
    // arrived.
    rules::StopProgram stop = [this](const std::string& message) { stops.push_back(message); };
    std::vector<std::string> stops;
    game::ModeRunState state;
};

TEST_F(GameCore, AMadeMoveStepsTheHistoryAndWritesTheList)
{
    Analyse(Start);
    EXPECT_EQ(Move("e2", "e4").kind, MoveReport::Made);
    EXPECT_EQ(Move("e7", "e5").kind, MoveReport::Made);
    // Both halves of move 1 share one 20-character line.
    EXPECT_EQ(state.game.moveList, game::MoveLines { "  1. e2-e4   e7-e5  " });
    EXPECT_EQ(PieceOn("e5"), -5);
    // The start position plus two moves gives three history nodes.
    EXPECT_EQ(state.game.history->Size(), 3u);
    EXPECT_EQ(state.input.PieceLifted, 0);
    EXPECT_EQ(state.input.FirstMovePending, 0);
    EXPECT_TRUE(state.game.MoveWasMade);
    EXPECT_EQ(state.input.ownLastMove.kind, game::LastMoveKind::Ordinary);
}

TEST_F(GameCore, PickingUpIsRefusedForTheWrongSideAndAnUnansweredCheck)
{
    Analyse("4k3/8/8/8/8/8/3P4/r3K3 w - - 0 1"); // white in check from a1
    struct Case {
        const char* square;
        game::PickUpReport::Kind kind;
    };
    // Black's king belongs to the wrong side, the d2 pawn has no move that meets the check, and e4
    // is empty, so only the king on e1 lifts.
    for (const Case c :
        { Case { "e8", game::PickUpReport::Refused }, { "d2", game::PickUpReport::Refused },
            { "e4", game::PickUpReport::Refused }, { "e1", game::PickUpReport::Lifted } }) {
        // The lift flag is cleared before each try so that one lift does not decide the next.
        state.input.PieceLifted = 0;
        EXPECT_EQ(game::GameCore(state).PickUp(Square(c.square)).kind, c.kind) << c.square;
    }
    EXPECT_EQ(state.input.PieceLifted, 1);
    // Outside the playing area nothing is picked up.
    state.input.PieceLifted = 0;
    EXPECT_EQ(game::GameCore(state).PickUp(std::nullopt).kind, game::PickUpReport::Ignored);
    EXPECT_EQ(state.input.PieceLifted, 0);
}

TEST_F(GameCore, IllegalTargetsAreRefusedAndThePiecePutBack)
{
    Analyse(Start);
    // e2-e5 is refused with the origin square reported, so the piece goes back. KeepMessageOnce
    // lets the refusal text survive one clearing.
    const MoveReport refused = Move("e2", "e5");
    EXPECT_EQ(refused.kind, MoveReport::Refused);
    EXPECT_EQ(refused.from, Sq("e2"));
    EXPECT_EQ(state.input.KeepMessageOnce, 1);
    // Dropping a piece on the square it came from cancels the move.
    EXPECT_EQ(Move("e2", "e2").kind, MoveReport::Cancelled);
    EXPECT_EQ(state.input.PieceLifted, 0);
    game::GameCore(state).PickUp(Square("g1"));
    // A drop off the board is ignored, and the piece stays in hand until it is dropped on its own
    // square.
    EXPECT_EQ(game::GameCore(state).PutDown(std::nullopt).kind, MoveReport::Ignored)
        << "off the board";
    EXPECT_EQ(state.input.PieceLifted, 1);
    EXPECT_EQ(game::GameCore(state).PutDown(Square("g1")).kind, MoveReport::Cancelled);
    EXPECT_EQ(state.input.PieceLifted, 0);
    // None of these attempts changed the history.
    EXPECT_EQ(state.game.history->Size(), 1u);
}

TEST_F(GameCore, APromotionWaitsForItsPieceAndCanBeCancelled)
{
    Analyse("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    game::GameCore(state).PickUp(Square("b7"));
    // Without a chosen piece the pawn stays lifted and the report asks for one.
    EXPECT_EQ(game::GameCore(state).PutDown(Square("b8")).kind, MoveReport::NeedsPromotion);
    EXPECT_EQ(state.input.PieceLifted, 1);
    const MoveReport cancelled
        = game::GameCore(state).PutDown(Square("b8"), game::PromotionChoice::Cancel);
    EXPECT_EQ(cancelled.kind, MoveReport::Cancelled);
    EXPECT_EQ(cancelled.redisplayMode, game::DisplayMode::SideLabel);
    EXPECT_EQ(PieceOn("b7"), 5);

    const MoveReport knight = Move("b7", "b8", game::PromotionChoice::Knight);
    EXPECT_EQ(knight.kind, MoveReport::Made);
    EXPECT_EQ(PieceOn("b8"), 4);
    // The chosen knight shows as H after the target square in the move list.
    EXPECT_EQ(state.game.moveList, game::MoveLines { "  1. b7-b8H " });
}

TEST_F(GameCore, MateEndsTheGameWithItsLineAndSound)
{
    Analyse(Start);
    // These three moves let Qd8-h4 mate at once.
    for (auto [from, to] : { std::pair { "f2", "f3" }, { "e7", "e5" }, { "g2", "g4" } })
        ASSERT_EQ(Move(from, to).kind, MoveReport::Made);
    const MoveReport mate = Move("d8", "h4");
    EXPECT_TRUE(mate.ended);
    EXPECT_EQ(mate.soundLevel, rules::SoundGameEnd);
    // The mate adds its own line to the move list.
    EXPECT_EQ(state.game.moveList.back(), " MATT");
    EXPECT_EQ(Move("e1", "e2").kind, MoveReport::Ignored); // nothing moves after the end
}

TEST_F(GameCore, ACaptureIsCountedAndTakingItBackUncountsIt)
{
    Analyse("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    ASSERT_EQ(Move("e4", "d5").kind, MoveReport::Made);
    // The table is saved after the capture so that it can be shown to be non-empty before the
    // take-back.
    const auto counted = state.game.capturedPieceTable;
    EXPECT_NE(counted, rules::CapturedPieceTable {});
    // Taking back the only move empties the table and the list and clears MoveWasMade. A second
    // take-back finds no earlier position, says so in the list, and does not call stop.
    EXPECT_EQ(game::GameCore(state).TakeBack(stop), game::TakeBackReport::TookBack);
    EXPECT_EQ(state.game.capturedPieceTable, rules::CapturedPieceTable {});
    EXPECT_TRUE(state.game.moveList.empty());
    EXPECT_FALSE(state.game.MoveWasMade);
    EXPECT_EQ(game::GameCore(state).TakeBack(stop), game::TakeBackReport::NoEarlierPosition);
    EXPECT_EQ(state.game.moveList, game::MoveLines { "Nincs BACKpoz" });
    EXPECT_TRUE(stops.empty());
}

TEST_F(GameCore, TakingBackBlacksMoveKeepsWhitesHalfOfTheLine)
{
    Analyse(Start);
    Move("e2", "e4");
    Move("e7", "e5");
    EXPECT_EQ(game::GameCore(state).TakeBack(stop), game::TakeBackReport::TookBack);
    EXPECT_EQ(state.game.moveList, game::MoveLines { "  1. e2-e4  " });
    EXPECT_EQ(PieceOn("e7"), -5);
    EXPECT_TRUE(state.game.MoveWasMade);
}

TEST_F(GameCore, ADeclaredResultEndsTheGameAtTheCurrentPosition)
{
    struct Case {
        const char* fen;
        game::Declaration declaration;
        std::uint8_t result;
        const char* text;
    };
    // The side to move decides the code. Resigning with White to move is White's resignation, and
    // each draw code names the side to move. The list ends with the result's line.
    for (const Case c : { Case { Start, game::Declaration::Resign, rules::ResultCode::WhiteResigned,
                              " Világos feladta" },
             { "4k3/8/8/8/8/8/8/4K3 b - - 0 1", game::Declaration::Resign,
                 rules::ResultCode::BlackResigned, " Sötét feladta" },
             { Start, game::Declaration::Draw, rules::ResultCode::DrawWhiteToMove, " Döntetlen" },
             { "4k3/8/8/8/8/8/8/4K3 b - - 0 1", game::Declaration::Draw,
                 rules::ResultCode::DrawBlackToMove, " Döntetlen" } }) {
        Analyse(c.fen);
        ASSERT_TRUE(game::MayDeclareResult(state));
        game::GameCore(state).DeclareResult(c.declaration);
        EXPECT_EQ(state.game.history->Current().result, c.result) << c.text;
        EXPECT_EQ(state.game.moveList.back(), c.text);
        // Once a result stands, no second result may be declared.
        EXPECT_FALSE(game::MayDeclareResult(state));
    }
    // With White in check from a1, only resignation is allowed.
    Analyse("4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
    EXPECT_TRUE(game::OnlyResignationAllowed(state));
}

TEST_F(GameCore, PuzzleAttemptsFailWhenTheLastMoveDoesNotMate)
{
    // Mate in one: Qh7-b7 mates; a quiet move fails and closes the puzzle.
    Analyse("k7/7Q/1K6/8/8/8/8/8 w - - 0 1", 1);
    // A last allowed move that does not mate is still made, but it fails the puzzle and closes it.
    const MoveReport quiet = Move("h7", "h6");
    ASSERT_EQ(quiet.kind, MoveReport::Made);
    EXPECT_TRUE(quiet.puzzleFailed);
    EXPECT_EQ(state.game.history->Current().result, rules::ResultCode::ProblemClosed);
    // A closed puzzle puts every piece back.
    EXPECT_EQ(Move("a8", "b8").kind, MoveReport::Cancelled);

    // A fresh analysis reopens the puzzle, and the mating move ends the game without failing it.
    Analyse("k7/7Q/1K6/8/8/8/8/8 w - - 0 1", 1);
    const MoveReport mate = Move("h7", "b7");
    EXPECT_FALSE(mate.puzzleFailed);
    EXPECT_TRUE(mate.ended);
}

// Puzzles taken from games keep their move numbers: the attacker's moves count from the start.
TEST_F(GameCore, PuzzleAttemptsCountTheAttackersMovesFromTheStartPosition)
{
    struct Case {
        const char* fen;
        int n;
        std::vector<std::pair<const char*, const char*>> moves;
    };
    const char* white44 = "3k4/3BR3/N2P2p1/6P1/PP1P3p/6P1/6P1/6K1 w - - 0 44";
    const char* white1 = "3k4/3BR3/N2P2p1/6P1/PP1P3p/6P1/6P1/6K1 w - - 0 1";
    const char* black200 = "8/8/8/8/8/1k6/7q/K7 b - - 0 200";
    // With two moves, White's second move, the third ply, is the last one allowed. Starting at
    // move 44 or at move 1 gives the same count, and Black's single move from move 200 fails in
    // the same way.
    for (const Case& c : { Case { white44, 2, { { "e7", "e1" }, { "h4", "h3" }, { "g2", "h3" } } },
             Case { white1, 2, { { "e7", "e1" }, { "h4", "h3" }, { "g2", "h3" } } },
             Case { black200, 1, { { "h2", "h3" } } } }) {
        Analyse(c.fen, c.n);
        // The attacker is the side to move in the first position.
        state.puzzle.AttackerSide = state.game.history->First().sideToMove;
        MoveReport last;
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            last = Move(c.moves[i].first, c.moves[i].second);
            ASSERT_EQ(last.kind, MoveReport::Made) << c.fen << " move " << i;
            // Only the last move may fail the puzzle.
            if (i + 1 < c.moves.size()) {
                EXPECT_FALSE(last.puzzleFailed) << c.fen << " move " << i;
            }
        }
        EXPECT_TRUE(last.puzzleFailed) << c.fen;
        EXPECT_EQ(state.game.history->Current().result, rules::ResultCode::ProblemClosed) << c.fen;
    }
}

// The defence of a running solution: the solver lists and answers it, so the move only steps
// the history; it is no puzzle attempt and leaves the game's records alone.
TEST_F(GameCore, ADefenceWhileASolutionRunsOnlyStepsTheHistory)
{
    Analyse("k7/7Q/1K6/8/8/8/8/8 b - - 0 1", 1);
    // A running solution with no first move pending makes Black's move a defence.
    state.input.SolutionRunning = 1;
    state.input.FirstMovePending = 0;
    state.game.moveList = { "    =MEGOLDÁS=" };
    const MoveReport reply = Move("a8", "b8");
    ASSERT_EQ(reply.kind, MoveReport::Made);
    EXPECT_FALSE(reply.puzzleFailed);
    EXPECT_EQ(state.game.moveList, game::MoveLines { "    =MEGOLDÁS=" });
    // The move's long text is still written, with its trailing blank, although the list stays as
    // it was.
    EXPECT_EQ(state.game.MoveText, "Ka8-b8 ");
    EXPECT_EQ(state.game.history->Size(), 2u);
    EXPECT_EQ(state.game.history->Current().result, 0);
    // No last move of the player is recorded, and the piece is released.
    EXPECT_EQ(state.input.ownLastMove.kind, game::LastMoveKind::None);
    EXPECT_EQ(state.input.PieceLifted, 0);
}

TEST_F(GameCore, DemoModeStepsThroughTheGameAndStopsAtBothEnds)
{
    Analyse(Start);
    Move("e2", "e4");
    Move("e7", "e5");
    // The orientation is set to 0 here and changed to 1 before the demo ends, to show that EndDemo
    // restores the orientation StartDemo found.
    state.board.WhiteAtBottom = 0;
    const game::DemoStart start = game::GameCore(state).StartDemo(stop);
    ASSERT_TRUE(start.started);
    EXPECT_TRUE(start.hasMoves);
    EXPECT_TRUE(state.demo.On);
    // Moving is off while the demo runs.
    EXPECT_EQ(state.input.MayMove, 0);
    game::GameCore(state).ShowDemoNode(state.game.history->CurrentIndex());
    // From the last node, a forward step reports AtEnd once and any further step is ignored. The
    // same happens going backwards at node 0.
    EXPECT_EQ(game::GameCore(state).StepDemo(game::DemoDirection::Forward), game::DemoStep::AtEnd);
    EXPECT_EQ(
        game::GameCore(state).StepDemo(game::DemoDirection::Forward), game::DemoStep::Ignored);
    EXPECT_EQ(game::GameCore(state).StepDemo(game::DemoDirection::Back), game::DemoStep::Shown);
    EXPECT_EQ(game::GameCore(state).StepDemo(game::DemoDirection::Back), game::DemoStep::Shown);
    EXPECT_EQ(&game::ShownNode(state), &state.game.history->At(0));
    EXPECT_EQ(game::GameCore(state).StepDemo(game::DemoDirection::Back), game::DemoStep::AtStart);
    EXPECT_EQ(game::GameCore(state).StepDemo(game::DemoDirection::Back), game::DemoStep::Ignored);
    // A step away from the start leaves it behind.
    EXPECT_EQ(game::GameCore(state).StepDemo(game::DemoDirection::Forward), game::DemoStep::Shown);
    // One forward step from the start shows node 1.
    EXPECT_EQ(&game::ShownNode(state), &state.game.history->At(1));
    state.board.WhiteAtBottom = 1;
    game::GameCore(state).EndDemo();
    EXPECT_FALSE(state.demo.On);
    EXPECT_EQ(state.input.MayMove, 1);
    EXPECT_EQ(state.board.WhiteAtBottom, 0);
    game::ModeRunState empty;
    // Without a history there is nothing to show, so the demo does not start.
    EXPECT_FALSE(game::GameCore(empty).StartDemo(stop).started);
}

TEST_F(GameCore, TheServersSaveTellsOptionalFromCompulsoryAndKeepsADrawOpen)
{
    struct Case {
        std::uint8_t result;
        bool started;
        game::ServerSaveCase expected;
        std::uint8_t resultAfter;
    };
    for (const Case c : { Case { 0, false, game::ServerSaveCase::NotStarted, 0 },
             { 0, true, game::ServerSaveCase::RunningGame, 0 },
             { rules::ResultCode::WhiteResigned, true, game::ServerSaveCase::EndedGame,
                 rules::ResultCode::WhiteResigned },
             { rules::ResultCode::DrawBlackToMove, true, game::ServerSaveCase::DrawnGame, 0 } }) {
        Analyse(Start);
        state.net.GameStarted = c.started;
        state.game.history->Current().result = c.result;
        // A running or ended game keeps its result, while a draw's result is reset to 0 so that
        // the game stays open after saving.
        EXPECT_EQ(game::GameCore(state).BeginServerSave(), c.expected) << int(c.result);
        EXPECT_EQ(state.game.history->Current().result, c.resultAfter);
    }
    // Declining to save an ended game leaves the save to later, unless closing is expected.
    EXPECT_EQ(game::GameCore(state).DeclinedEndedGameSave(), "VÉGE - SERVER elmentheti a játszmát");
    EXPECT_EQ(state.ExitState, game::ServerMaySave);
    // When closing is already expected, the exit state is kept and a different message is
    // returned.
    state.ExitState = game::ClosingExpected;
    EXPECT_EQ(game::GameCore(state).DeclinedEndedGameSave(), "Várakozás a Jobb felső X-re");
    EXPECT_EQ(state.ExitState, game::ClosingExpected);
}

TEST_F(GameCore, ARefusalsMessageSurvivesOneShowingInAPuzzle)
{
    // The second argument makes this a puzzle. In a puzzle a kept message lasts for one clearing
    // only: the first call says not to clear and the second says to clear.
    Analyse(Start, 2);
    state.input.KeepMessageOnce = 1;
    EXPECT_FALSE(game::GameCore(state).ConsumeMessageClearing());
    EXPECT_TRUE(game::GameCore(state).ConsumeMessageClearing());
    Analyse(Start);
    EXPECT_FALSE(
        game::GameCore(state).ConsumeMessageClearing()); // a running game without a puzzle keeps it
}

TEST_F(GameCore, TheCopiedFenCountsPliesSinceTheLastCaptureOrPawnMove)
{
    Analyse(Start);
    // e5xf6 takes en passant and Ng8xf6 captures on ply 6. The five plies after that capture make
    // the clock 5, and White's castling drops the KQ rights.
    for (auto [from, to] : { std::pair { "e2", "e4" }, { "d7", "d5" }, { "e4", "e5" },
             { "f7", "f5" }, { "e5", "f6" }, { "g8", "f6" }, { "g1", "f3" }, { "b8", "c6" },
             { "f1", "e2" }, { "c8", "g4" }, { "e1", "g1" } })
        ASSERT_EQ(Move(from, to).kind, MoveReport::Made) << from << to;
    EXPECT_EQ(
        game::CopiedFen(state), "r2qkb1r/ppp1p1pp/2n2n2/3p4/6b1/5N2/PPPPBPPP/RNBQ1RK1 b kq - 5 6");
    // Demo mode copies the position it shows, counted to there.
    state.demo.On = true;
    // Node 8 is the position after Nb8-c6: two plies since the capture, White to move at move 5,
    // and all castling rights still present.
    state.demo.DemoNode = 8;
    EXPECT_EQ(
        game::CopiedFen(state), "r1bqkb1r/ppp1p1pp/2n2n2/3p4/8/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 5");
}

TEST_F(GameCore, APastedFenIsCopiedAsTheEditorHoldsItAndKeepsItsClockAfterTovabb)
{
    Analyse("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    state.WorkPhase = game::PositionEditing;
    const game::PastedRead read = game::ReadPastedFen("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQq d6 7 30");
    ASSERT_TRUE(read.pasted);
    EXPECT_TRUE(read.note.empty());
    game::GameCore(state).TakePastedPosition(*read.pasted);
    // While editing, the copied FEN repeats the paste exactly, clock and move number included.
    EXPECT_EQ(game::CopiedFen(state), "r3k2r/8/8/3pP3/8/8/8/R3K2R w KQq d6 7 30");
    // "Tovább" answers the questions as the paste did; the clock is the game's start clock.
    rules::PositionNode& p = state.game.history->Current();
    p.castleWhiteShort = p.castleWhiteLong = p.castleBlackLong = 1;
    p.epSquare = Sq("d6");
    game::GameCore(state).FinishPastedSetUp();
    game::GameCore(state).EnterAnalysis();
    // After the set-up the move number restarts at 1, but the clock of 7 stays.
    EXPECT_EQ(game::CopiedFen(state), "r3k2r/8/8/3pP3/8/8/8/R3K2R w KQq d6 7 1");
    ASSERT_EQ(Move("a1", "b1").kind, MoveReport::Made);
    // The rook move raises the clock to 8 and drops White's long castling and the en passant
    // square.
    EXPECT_EQ(game::CopiedFen(state), "r3k2r/8/8/3pP3/8/8/8/1R2K2R b Kq - 8 1");
    // A set-up without a paste knows no clock.
    Analyse("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    game::GameCore(state).FinishPastedSetUp();
    EXPECT_EQ(state.game.history->StartHalfMoveClock(), 0);
}

// Full move 0 is read as 1 with a note, and the half-move clock of 1 is kept.
TEST(PastedFen, AFullMoveNumberZeroIsReadAsTheFirstWithANote)
{
    const game::PastedRead read = game::ReadPastedFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 1 0");
    ASSERT_TRUE(read.pasted);
    EXPECT_FALSE(read.note.empty());
    EXPECT_EQ(read.pasted->answers.fullMove, 1);
    EXPECT_EQ(read.pasted->answers.halfMoveClock, 1);
}

TEST_F(GameCore, ThePendingCaptureGoesToTheLocalPlayersSide)
{
    Analyse(Start);
    state.GameMode = resources::GameMode::Client;
    state.net.clientColour = game::Colour::White;
    bool localWhite = false;
    // Nothing pending means nothing to take.
    EXPECT_FALSE(game::GameCore(state).TakePendingCapture(localWhite));
    state.game.PendingCapture = -4;
    // A pending -4 is counted into the table and cleared. In client mode with the client playing
    // White, localWhite comes back true.
    ASSERT_TRUE(game::GameCore(state).TakePendingCapture(localWhite));
    EXPECT_TRUE(localWhite);
    EXPECT_EQ(state.game.PendingCapture, 0);
    EXPECT_NE(state.game.capturedPieceTable, rules::CapturedPieceTable {});
}

} // namespace

namespace {

// The fields after the board are optional, and each becomes an answer when present; leading and
// trailing blanks are allowed. Text with more than six fields, empty text, a board of seven ranks,
// or a board with only one king is refused.
TEST(PastedFen, FieldsThatArePresentBecomeAnswers)
{
    struct Case {
        const char* text;
        bool read;
        bool side, castling, ep;
    };
    const Case cases[] = {
        { "4k3/8/8/8/8/8/8/4K3", true, false, false, false },
        { "  4k3/8/8/8/8/8/8/4K3 b  ", true, true, false, false },
        { "r3k3/8/8/8/8/8/8/4K2R w Kq", true, true, true, false },
        { "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", true, true, true, true },
        { "4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra", false, false, false, false },
        { "", false, false, false, false },
        { "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP", false, false, false, false },
        { "4k3/8/8/8/8/8/8/8 w - - 0 1", false, false, false, false },
    };
    for (const Case& c : cases) {
        const auto pasted = game::ReadPastedFen(c.text).pasted;
        ASSERT_EQ(pasted.has_value(), c.read) << c.text;
        if (!pasted)
            continue;
        EXPECT_EQ(pasted->answers.sideToMove.has_value(), c.side) << c.text;
        EXPECT_EQ(pasted->answers.castling.has_value(), c.castling) << c.text;
        EXPECT_EQ(pasted->answers.epSquare.has_value(), c.ep) << c.text;
    }
    // Overlong or unreadable text gives no position, and the refusal field carries the reason.
    EXPECT_FALSE(game::ReadPastedFen(std::string(5000, 'k')).pasted);
    EXPECT_TRUE(game::ReadPastedFen("no fen").refusal.starts_with("Hibás FEN"));
    // A board alone leaves the side open even where a check decides it: "Tovább" asks.
    const auto check = game::ReadPastedFen("4k3/8/8/8/8/8/8/3KR3").pasted;
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->answers.sideToMove);
}

} // namespace
