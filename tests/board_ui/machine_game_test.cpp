// A game against the machine in the analyser: the machine answers through the engine of the
// engine settings, the take-back of two plies, resignation and draw offers, engine faults that
// leave the game as it stands, and a saved game that goes on against the machine.

#include "analyser_board.h"
#include "board_ui/dialogs.h"
#include "engine/engine_runner.h"
#include "engine/engine_settings.h"
#include "files/game_header.h"
#include "rules/legal_moves.h"
#include "wait_for.h"

#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

using testsupport::Start;
using Side = board_ui::MachineGameChoice::Side;

// Fixture for games against the machine: on top of the analyser board it sends file dialogs to one
// file in the test directory, and on teardown it ends the machine game and fails if any child
// process of the test is left.
class MachineGameTest : public testsupport::AnalyserBoard {
protected:
    void SetUp() override
    {
        AnalyserBoard::SetUp();
        // Saving and loading both skip the real dialog and get "gep.Lanx" in the test's directory;
        // the saved-game test relies on this when it calls SetUp a second time and loads what it
        // saved.
        main().services().fileDialog
            = [this](const files::FileDialogSetup&, bool) -> std::optional<std::string> {
            return dir.File("gep.Lanx");
        };
    }
    void TearDown() override
    {
        // End comes before the wait so the engine can exit; waitpid(-1, ..., WNOHANG) reaps
        // children that have exited and returns -1 with ECHILD only once the test process has no
        // children at all.
        machine().End();
        EXPECT_TRUE(testsupport::WaitFor([] {
            return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
        })) << "an engine process was left";
        AnalyserBoard::TearDown();
    }
    // Writes the engine settings file with a single "path=" line and exports the script name in
    // LANX_FAKE_UCI, which engine processes started later inherit; the last argument 1 overwrites
    // the value left by an earlier case.
    void ChooseEngine(const std::string& path, const char* script)
    {
        std::ofstream(dir.Path() + engine::EngineSettingsFileName) << "path=" << path << "\n";
        ::setenv("LANX_FAKE_UCI", script, 1);
    }
    board_ui::MachineGame& machine() { return main().machineGame(); }
    const rules::GameHistory& history() { return *app->state().game.history; }
    // The ply count is the index of the shown position, so it is 1 after White's first move and
    // falls again with a take-back.
    std::size_t Plies() { return history().CurrentIndex(); }
    // Polls until the count is exactly the given number, with WaitFor's default timeout; the
    // machine's reply arrives later than the drag that asks for it.
    bool WaitForPlies(std::size_t plies)
    {
        return testsupport::WaitFor([&] { return Plies() == plies; });
    }
    QString Message() { return testsupport::Child<QLabel>(main(), "Label_info")->text(); }
    std::string Header(const files::NameField& field) { return files::TextFieldReader(field); }
    // Any legal move of the side to move, made with the mouse.
    void PlayAnyMove()
    {
        rules::MoveList moves {};
        ASSERT_GT(rules::LegalMoves(history().Current(), moves), 0);
        // The first generated legal move is taken, and its squares are turned into names so that
        // it goes through the same drag path as a user's move.
        const rules::PackedMove move = moves.moves[0];
        const std::string from = rules::SquareName(move.from), to = rules::SquareName(move.to);
        Drag(from.c_str(), to.c_str());
    }
    // The click is queued with a zero-delay timer before Alt+End opens the score dialog, so it
    // runs once the dialog is up.
    void OfferDraw()
    {
        auto* dialog = main().services().scoreDialog;
        QTimer::singleShot(0, dialog, [dialog] { dialog->drawButton->click(); });
        main().RunKeyCommand(Qt::Key_End, Qt::AltModifier);
    }
};

TEST_F(MachineGameTest, TheMachineAnswersAndTheBoardWaitsForIt)
{
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    Analyse(Start);
    // The choice names the user's side, White here, and level 2; the board is turned so that the
    // user's side is at the bottom.
    machine().Start({ Side::White, 2 });
    EXPECT_TRUE(app->state().board.WhiteAtBottom);
    Drag("e2", "e4");
    ASSERT_EQ(Plies(), 1u);
    // While the machine thinks the board takes no move of its pieces.
    EXPECT_FALSE(main().seats().BoardTakesInput(app->state()));
    // Moving Black's pawn during the machine's turn is ignored: the count stays at 1 and e7 keeps
    // its piece (-5).
    Drag("e7", "e5");
    EXPECT_EQ(Plies(), 1u);
    EXPECT_EQ(PieceOn("e7"), -5);
    ASSERT_TRUE(WaitForPlies(2));
    EXPECT_EQ(history().Current().sideToMove, rules::White);
    EXPECT_TRUE(main().seats().BoardTakesInput(app->state()));
    // After one full move the list has one line, starting with White's move and followed by the
    // machine's reply.
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_TRUE(Lines()[0].startsWith(QStringLiteral("  1. e2-e4")));
    EXPECT_TRUE(app->state().game.MoveWasMade);
    // The players' names go into the game's header: the user's and the engine's with its level.
    EXPECT_EQ(Header(app->state().game.gameHeader.serverName), "Játékos");
    // Only the first 19 characters are compared, so the engine's name and the start of its level
    // are checked while the rest may vary.
    EXPECT_EQ(Header(app->state().game.gameHeader.clientName).substr(0, 19), "Fake UCI normal (2.");
    // Both thinking times count.
    Drag("d2", "d4");
    ASSERT_TRUE(WaitForPlies(4));
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return machine().Seconds(game::Colour::White) > 0; }, 10000));
}

TEST_F(MachineGameTest, TakeBackReturnsTheUsersTurnAndPlayGoesOn)
{
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    Analyse(Start);
    // With Black chosen the board shows Black at the bottom, and the machine, as White, moves
    // first, so ply 1 is its move.
    machine().Start({ Side::Black, 1 });
    EXPECT_FALSE(app->state().board.WhiteAtBottom);
    ASSERT_TRUE(WaitForPlies(1)); // the machine opens
    PlayAnyMove();
    ASSERT_TRUE(WaitForPlies(3));
    // A take-back on the user's turn removes two plies, the machine's reply and the user's move,
    // leaving the machine's opening and Black to move.
    main().OnTakeBackClicked();
    EXPECT_EQ(Plies(), 1u);
    EXPECT_EQ(history().Current().sideToMove, rules::Black);
    EXPECT_TRUE(main().seats().BoardTakesInput(app->state()));
    EXPECT_EQ(Lines().size(), 1);
    // Taken back while the machine thinks: the user's move alone, and its late answer is not
    // played.
    PlayAnyMove();
    ASSERT_EQ(Plies(), 2u);
    main().OnTakeBackClicked();
    EXPECT_EQ(Plies(), 1u);
    PlayAnyMove();
    // Waiting for exactly 3 plies checks that the machine answers the new move after the earlier
    // search was dropped.
    ASSERT_TRUE(WaitForPlies(3));
    EXPECT_TRUE(main().seats().BoardTakesInput(app->state()));
}

TEST_F(MachineGameTest, TheMachineResignsALostGame)
{
    ChooseEngine(FAKE_UCI_ENGINE, "lost");
    Analyse(Start);
    machine().Start({ Side::White, 3 });
    // At most 12 user moves; after each, the wait ends when the machine has replied (two more
    // plies) or a result has been set, which also ends the loop.
    for (int move = 0; move < 12 && history().Current().result == 0; ++move) {
        const std::size_t before = Plies();
        PlayAnyMove();
        ASSERT_TRUE(testsupport::WaitFor(
            [&] { return Plies() == before + 2 || history().Current().result != 0; }));
    }
    // The machine, playing Black, gives up: the result, the list's last line, the message and VÉGE
    // in the status label all show it.
    EXPECT_EQ(history().Current().result, rules::ResultCode::BlackResigned);
    EXPECT_EQ(Lines().last(), QStringLiteral(" Sötét feladta"));
    EXPECT_EQ(Message(), QStringLiteral("A gép feladta a játszmát"));
    EXPECT_EQ(testsupport::Child<QLabel>(main(), "Label3")->text(), QStringLiteral("VÉGE"));
}

TEST_F(MachineGameTest, DrawOffersAreJudgedByTheMachinesEvaluation)
{
    struct Case {
        const char* script;
        bool accepted;
    };
    // With "mate" the offer is refused, with "normal" it is accepted; each case starts a new
    // analysis and ends the machine game so that the next one begins fresh.
    for (const Case c : { Case { "mate", false }, Case { "normal", true } }) {
        SCOPED_TRACE(c.script);
        ChooseEngine(FAKE_UCI_ENGINE, c.script);
        Analyse(Start);
        machine().Start({ Side::White, 4 });
        Drag("e2", "e4");
        ASSERT_TRUE(WaitForPlies(2));
        OfferDraw();
        // An accepted offer has set a non-zero result by the time OfferDraw returns.
        EXPECT_EQ(history().Current().result != 0, c.accepted);
        EXPECT_EQ(Message(),
            c.accepted ? QStringLiteral("A gép elfogadja a döntetlent")
                       : QStringLiteral("A gép nem fogadja el a döntetlent"));
        machine().End();
    }
}

TEST_F(MachineGameTest, TheUsersMoveEndsTheGameByMateOrByTheRules)
{
    struct Case {
        const char* fen;
        const char *from, *to;
        const char* result; // in the list's last line
        const char* line; // the line below the board
    };
    // In the first position Ra8 mates a king boxed in by its own pawns; in the second, Kxd2 leaves
    // two bare kings, a draw for lack of material, with its text below the board.
    const Case cases[] = {
        { "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1", "a8", "MATT", "" },
        { "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", "e1", "d2", " Döntetlen",
            "Döntetlen - nincs elég anyag a mattra" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ChooseEngine(FAKE_UCI_ENGINE, "normal");
        Analyse(c.fen);
        // Side::White makes the user the side to move in both positions.
        machine().Start({ Side::White, 1 });
        Drag(c.from, c.to);
        EXPECT_NE(history().Current().result, 0);
        EXPECT_TRUE(Lines().last().contains(QString::fromUtf8(c.result)))
            << Lines().last().toStdString();
        EXPECT_EQ(Message(), QString::fromUtf8(c.line));
        EXPECT_EQ(testsupport::Child<QLabel>(main(), "Label3")->text(), QStringLiteral("VÉGE"));
        // Nothing is asked of the machine, and its clock stands.
        const int seconds = machine().Seconds(game::Colour::Black);
        // The condition is always false, so WaitFor simply waits 1200 ms, time for a search to add
        // a ply or for Black's clock to pass a second if either were running.
        testsupport::WaitFor([] { return false; }, 1200);
        EXPECT_EQ(Plies(), 1u);
        EXPECT_EQ(machine().Seconds(game::Colour::Black), seconds);
        machine().End();
    }
}

TEST_F(MachineGameTest, AnalysisPausesTheGameUntilItIsResumed)
{
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    Analyse(Start);
    machine().Start({ Side::White, 2 });
    Drag("e2", "e4");
    ASSERT_TRUE(WaitForPlies(2));
    // Alt+E switches the analysis panel on, which takes the machine off its seat and shows the
    // pause message.
    ASSERT_TRUE(main().RunKeyCommand(Qt::Key_E, Qt::AltModifier));
    EXPECT_TRUE(main().engines().panel().IsOn());
    EXPECT_FALSE(machine().Seated());
    EXPECT_TRUE(Message().startsWith(QStringLiteral("Elemzés - a játszma szünetel")));
    // Analysed, not played: both sides move on the board.
    Drag("d2", "d4");
    Drag("d7", "d5");
    EXPECT_EQ(Plies(), 4u);
    // Starting again with the stored preset switches the panel off and keeps level 2; the two
    // analysed plies stay, so the machine's answer makes ply 6.
    machine().Start(machine().Preset());
    EXPECT_FALSE(main().engines().panel().IsOn());
    EXPECT_EQ(machine().Level(), 2);
    Drag("c2", "c4");
    ASSERT_TRUE(WaitForPlies(6));
}

// The fake engine's process, a child of this test.
pid_t EngineChild()
{
    // The paths are compared in canonical form because /proc/<pid>/exe links to the resolved file;
    // 0 comes back when no child runs the fake engine or its link cannot be read.
    const std::filesystem::path fake = std::filesystem::canonical(FAKE_UCI_ENGINE);
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        pid_t pid = 0;
        // Each task's file lists its direct children's pids, separated by blanks; every thread's
        // task is searched since any of them may have started the engine.
        while (children >> pid) {
            std::error_code error;
            const auto exe
                = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
            if (!error && exe == fake)
                return pid;
        }
    }
    return 0;
}

TEST_F(MachineGameTest, EngineFaultsLeaveTheGameAsItStands)
{
    struct Case {
        const char* path;
        const char* script;
    };
    // An engine that crashes, one that answers with an illegal move, and a path that does not
    // exist; each must stop the game with the message ending " - a játszma áll".
    const Case cases[] = { { FAKE_UCI_ENGINE, "crash" }, { FAKE_UCI_ENGINE, "illegal" },
        { "/nincs/ilyen/motor", "normal" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ChooseEngine(c.path, c.script);
        Analyse(Start);
        // The label is cleared first, so the wait below sees this case's message and not one left
        // from the previous case.
        testsupport::Child<QLabel>(main(), "Label_info")->clear();
        machine().Start({ Side::Black, 1 }); // the machine to move
        ASSERT_TRUE(testsupport::WaitFor([&] { return !Message().isEmpty(); }));
        EXPECT_TRUE(Message().endsWith(QStringLiteral(" - a játszma áll")))
            << Message().toStdString();
        // No ply was made and the machine has left its seat, yet the board goes on taking moves
        // for both colours.
        EXPECT_EQ(Plies(), 0u);
        EXPECT_FALSE(machine().Seated());
        // The user goes on alone, for both sides.
        Drag("e2", "e4");
        Drag("e7", "e5");
        EXPECT_EQ(Plies(), 2u);
    }
    // Mid-game: the engine dies while the user thinks; the menu entry starts it again.
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    Analyse(Start);
    machine().Start({ Side::White, 1 });
    Drag("e2", "e4");
    ASSERT_TRUE(WaitForPlies(2));
    // The engine is killed after its reply, while the user is to move, so it ends without any UCI
    // exchange.
    const pid_t engine = EngineChild();
    ASSERT_NE(engine, 0);
    ::kill(engine, SIGKILL);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !machine().Seated(); }));
    EXPECT_TRUE(Message().endsWith(QStringLiteral(" - a játszma áll")));
    EXPECT_EQ(Plies(), 2u);
    // Starting with Preset seats the machine again at once; Seated is already true when the call
    // returns.
    machine().Start(machine().Preset());
    EXPECT_TRUE(machine().Seated());
    Drag("d2", "d4");
    ASSERT_TRUE(WaitForPlies(4));
}

TEST_F(MachineGameTest, ASavedGameLoadsAndGoesOnAgainstTheMachine)
{
    ChooseEngine(FAKE_UCI_ENGINE, "normal");
    Analyse(Start);
    machine().Start({ Side::Black, 5 });
    ASSERT_TRUE(WaitForPlies(1));
    PlayAnyMove();
    ASSERT_TRUE(WaitForPlies(3));
    auto* popup = main().services().yesNoPopup;
    // Queued before saving: the yes/no bubble the save opens is answered by a press 12 pixels in
    // from its right edge, where the bubble test finds "N".
    QTimer::singleShot(0, popup, [popup] { popup->OnPicturePressed(popup->width() - 12, 10); });
    main().OnSaveClicked();
    ASSERT_TRUE(dir.Exists("gep.Lanx"));
    machine().End();

    // A second SetUp builds a fresh window; the replaced file dialog again returns gep.Lanx, so
    // the load reads the game just saved.
    SetUp();
    main().OnLoadClicked();
    ASSERT_EQ(app->state().WorkPhase, game::Analysis);
    ASSERT_EQ(Plies(), 3u);
    EXPECT_EQ(Header(app->state().game.gameHeader.serverName), "Játékos");
    // The user's side and the level come back from the file through Preset: Black at level 5, as
    // started above.
    const board_ui::MachineGameChoice preset = machine().Preset();
    EXPECT_EQ(preset.side, Side::Black);
    EXPECT_EQ(preset.level, 5);
    machine().Start(preset);
    EXPECT_FALSE(app->state().board.WhiteAtBottom);
    EXPECT_TRUE(main().seats().BoardTakesInput(app->state())); // black, the user, to move
    PlayAnyMove();
    ASSERT_TRUE(WaitForPlies(5));
}

TEST_F(MachineGameTest, StockfishAtLevelOnePlaysAFewMoves)
{
    const char* searchPath = std::getenv("PATH");
    // LocateEngine gets an empty name and the PATH value, or an empty string when PATH is unset;
    // an empty result skips the test.
    const std::string stockfish = engine::LocateEngine("", searchPath ? searchPath : "");
    if (stockfish.empty())
        GTEST_SKIP() << "stockfish is not installed";
    ChooseEngine(stockfish, "normal");
    Analyse(Start);
    machine().Start({ Side::White, 1 });
    // After the user's n-th move the count must reach 2n; on failure the message label is printed
    // to show why the engine did not answer.
    for (std::size_t move = 1; move <= 3; ++move) {
        PlayAnyMove();
        ASSERT_TRUE(WaitForPlies(2 * move)) << Message().toStdString();
    }
    EXPECT_TRUE(machine().Seated());
}

} // namespace
