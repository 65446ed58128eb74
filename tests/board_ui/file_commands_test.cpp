/*
 * Exercises the main window's save and load commands against real files in a test directory. The
 * file dialog is replaced by a stub that records each request and returns the file named by
 * answer, or cancels when answer is empty. Loads cover the game files, PGN, position files and
 * puzzle files, and checks cover the window's state and messages afterwards. ServerSave runs the
 * same commands in the network server mode. Its partner socket, connected over loopback, reads the
 * notices the server sends, and Sent decodes them.
 */
#include "analyser_board.h"
#include "board_ui/dialogs.h"
#include "board_ui/solver_info.h"
#include "files/game_file_reader.h"
#include "files/game_file_writer.h"
#include "files/safe_write.h"
#include "net/messages.h"
#include "net/reader.h"
#include "net/wire_codec.h"
#include "platform/sockets.h"
#include "shell/launcher.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>

namespace {

using testsupport::Child;

using testsupport::AnalyserBoard;
using testsupport::Start;

class FileCommands : public AnalyserBoard {
protected:
    // SetUp may be called again inside a test for a fresh analyser run on the same directory.
    // answer, dialogs and saves are not cleared by it, so the records keep growing across such
    // runs.
    void SetUp() override
    {
        AnalyserBoard::SetUp();
        main().services().fileDialog
            = [this](const files::FileDialogSetup& setup, bool save) -> std::optional<std::string> {
            dialogs.push_back(setup);
            saves.push_back(save);
            // An empty answer stands for a cancelled dialog.
            if (answer.empty())
                return std::nullopt;
            return dir.File(answer);
        };
    }

    // Answers the yes/no bubble as soon as it shows.
    void AnswerBubble(bool yes)
    {
        // The timer fires from the event loop while the popup waits for an answer. The press lands
        // near its right edge: 35 pixels in for yes, 12 for no.
        auto* popup = main().services().yesNoPopup;
        QTimer::singleShot(0, popup,
            [popup, yes] { popup->OnPicturePressed(popup->width() - (yes ? 35 : 12), 10); });
    }

    std::string answer;
    std::vector<files::FileDialogSetup> dialogs;
    std::vector<bool> saves;
};

TEST_F(FileCommands, SavedGameLoadsBackIntoGameAnalysis)
{
    Analyse(Start);
    Drag("e2", "e4");
    Drag("e7", "e5");
    answer = "partie.Lanx";
    AnswerBubble(false); // a game played from the start offers a comment too
    main().OnSaveClicked();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(saves[0]);
    EXPECT_EQ(app->launcher().Label1->text(), QStringLiteral("partie.Lanx  ELMENTVE"));
    ASSERT_TRUE(dir.Exists("partie.Lanx"));
    // Three positions saved as four blocks of 88 bytes.
    EXPECT_EQ(dir.Read("partie.Lanx").size(), 88u * 4);

    // A fresh analyser run loads it.
    SetUp();
    answer = "partie.Lanx";
    main().OnLoadClicked();
    EXPECT_EQ(app->state().WorkPhase, game::Analysis);
    EXPECT_EQ(app->state().game.history->Size(), 3u);
    EXPECT_EQ(app->state().game.history->CurrentIndex(), 2u);
    EXPECT_EQ(Lines(), QStringList { QStringLiteral("  1. e2-e4   e7-e5  ") });
    EXPECT_TRUE(main().windowTitle().startsWith(QStringLiteral("ELEMZÉS - ")));
    EXPECT_TRUE(Child<QMenu>(main(), "Demo1")->menuAction()->isEnabled());
    EXPECT_TRUE(Child<platform::ImageControl>(main(), "Image3")->isHidden());
    EXPECT_EQ(main().sounds().SoundOn(), 1);
    EXPECT_EQ(PieceOn("e5"), -5);
}

TEST_F(FileCommands, LoadedGameOffersACommentWhenSavedAgain)
{
    Analyse(Start);
    Drag("d2", "d4");
    answer = "a.Lanx";
    AnswerBubble(false);
    main().OnSaveClicked();
    SetUp();
    answer = "a.Lanx";
    main().OnLoadClicked();
    Drag("d7", "d5");
    int headerDialogs = 0;
    // Answering yes to the comment offer opens this header dialog, which writes a comment line.
    // The saved file keeps the comment; the header in memory does not.
    main().services().gameHeaderDialog = [&headerDialogs](files::GameHeader& header) {
        files::SetCommentLine(header, 0, "Vezérgyalog-nyitás");
        ++headerDialogs;
    };
    AnswerBubble(true);
    answer = "b.Lanx";
    main().OnSaveClicked();
    EXPECT_EQ(headerDialogs, 1);
    const auto loaded = files::ReadGameFile(dir.File("b.Lanx"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->positions.size(), 3u);
    ASSERT_FALSE(loaded->commentRecords.empty());
    // The header in memory is restored after the save.
    EXPECT_FALSE(files::CommentLinePresent(app->state().game.gameHeader, 0));
}

TEST_F(FileCommands, CancelledDialogsChangeNothing)
{
    Analyse(Start);
    Drag("e2", "e4");
    AnswerBubble(false);
    // answer is empty, so both the save dialog and the load dialog are cancelled. saves records
    // the save as true and the load as false.
    main().OnSaveClicked();
    main().OnLoadClicked();
    EXPECT_EQ(app->state().game.history->Size(), 2u);
    EXPECT_TRUE(app->launcher().Label1->text().isEmpty());
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(saves[1]);
}

TEST_F(FileCommands, DamagedFileIsNamedAndTheGameStays)
{
    Analyse(Start);
    Drag("e2", "e4");
    answer = "good.Lanx";
    AnswerBubble(false);
    main().OnSaveClicked();
    SetUp();
    Analyse(Start);
    Drag("c2", "c4");
    const std::string good = dir.Read("good.Lanx");
    // The file is cut 10 bytes short, reported as truncated. The game already on the board, with
    // c2-c4, remains.
    dir.Write("cut.Lanx", good.substr(0, good.size() - 10));
    answer = "cut.Lanx";
    main().OnLoadClicked();
    EXPECT_EQ(Child<QLabel>(main(), "Label4")->text(), QStringLiteral("Csonka file"));
    EXPECT_EQ(PieceOn("c4"), 5);
    EXPECT_EQ(app->state().game.history->Size(), 2u);
    // Another program's file is passed over, and the user learns that nothing was loaded.
    dir.Write("other.Lanx", std::string(88, 'x'));
    answer = "other.Lanx";
    main().OnLoadClicked();
    EXPECT_EQ(
        Child<QLabel>(main(), "Label4")->text(), QStringLiteral("Nem Lanx file, nincs betöltve"));
    EXPECT_EQ(PieceOn("c4"), 5);
    // A successful load after a refused one takes the refusal's message away.
    answer = "cut.Lanx";
    main().OnLoadClicked();
    answer = "good.Lanx";
    main().OnLoadClicked();
    EXPECT_TRUE(Child<QLabel>(main(), "Label4")->text().isEmpty());
    EXPECT_EQ(PieceOn("e4"), 5);
}

TEST_F(FileCommands, EveryLoadAttemptReplacesTheLastMessage)
{
    Analyse(Start);
    auto* label = Child<QLabel>(main(), "Label4");
    dir.Write("empty.Lanx", "");
    answer = "empty.Lanx";
    main().OnLoadClicked();
    EXPECT_EQ(label->text(), QStringLiteral("Üres file"));
    dir.Write("notes.txt", "plain text, no game\n");
    answer = "notes.txt";
    main().OnLoadClicked();
    EXPECT_EQ(label->text(), QStringLiteral("Nem Lanx file, nincs betöltve"));
    // A bad PGN names its line and move in Hungarian, cut to the window.
    dir.Write("bad.pgn", "[Event \"x\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Bxc6 dxc6 5. Bxe5 *\n");
    answer = "bad.pgn";
    main().OnLoadClicked();
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Hibás PGN játszma: 3. sor: ")))
        << label->text().toStdString();
    EXPECT_LE(label->x() + label->width(), main().width());
    EXPECT_GE(label->x(), 0);
    const QString whole = label->toolTip().isEmpty() ? label->text() : label->toolTip();
    EXPECT_TRUE(whole.endsWith(QStringLiteral("5. \"Bxe5\": nincs ilyen szabályos lépés")))
        << whole.toStdString();
    EXPECT_EQ(PieceOn("e2"), 5);
    // A good load takes the message and its tooltip away.
    dir.Write("good.pgn", "1. d4 *\n");
    answer = "good.pgn";
    main().OnLoadClicked();
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_TRUE(label->toolTip().isEmpty());
    // After a good load the label returns to x = 330.
    EXPECT_EQ(label->x(), 330);
}

TEST_F(FileCommands, DemoModeExportsTheShownPositionAndRefusesAMate)
{
    Analyse(Start);
    for (auto [from, to] : { std::pair { "f2", "f3" }, { "e7", "e5" }, { "g2", "g4" } })
        Drag(from, to);
    main().demo().Start();
    // Saving the shown position must leave the captured-piece table and the game's history as they
    // were.
    const auto table = app->state().game.capturedPieceTable;
    answer = "sel.Lanx";
    AnswerBubble(false);
    EXPECT_TRUE(main().RunKeyCommand(Qt::Key_S, Qt::AltModifier));
    // One selected position is written as 176 bytes, twice the 88 of a block.
    EXPECT_EQ(dir.Read("sel.Lanx").size(), 176u);
    EXPECT_EQ(Child<QLabel>(main(), "Label_info")->text(), QStringLiteral("sel.Lanx elmentve"));
    EXPECT_EQ(app->state().game.capturedPieceTable, table);
    EXPECT_EQ(app->state().game.history->Size(), 4u);
    main().demo().End();

    // f3, e5, g4 and Qd8-h4 mate White. A mate position cannot be selected, and no file is
    // written.
    Drag("d8", "h4"); // mate
    main().demo().Start();
    answer = "mate.Lanx";
    EXPECT_TRUE(main().RunKeyCommand(Qt::Key_S, Qt::AltModifier));
    EXPECT_EQ(Child<QLabel>(main(), "Label4")->text(), QStringLiteral("Nem szelektálható állás"));
    EXPECT_FALSE(dir.Exists("mate.Lanx"));
}

TEST_F(FileCommands, APgnGameLoadsIntoAnalysisAndABadOneIsNamed)
{
    dir.Write("game.pgn", "[White \"Anna\"]\n[Black \"Béla\"]\n\n1. e4 e5 2. Nf3 {jó} Nc6 *\n");
    answer = "game.pgn";
    main().OnLoadClicked();
    EXPECT_EQ(app->state().WorkPhase, game::Analysis);
    // Four half-moves give five positions. The {jó} comment is skipped, and the two full moves
    // fill two list lines.
    EXPECT_EQ(app->state().game.history->Size(), 5u);
    EXPECT_EQ(PieceOn("f3"), 4);
    EXPECT_TRUE(main().windowTitle().startsWith(QStringLiteral("ELEMZÉS - ")));
    EXPECT_EQ(Lines().size(), 2);

    // Ke3 is illegal after e4 e5. The bad file leaves the game loaded before it untouched.
    dir.Write("bad.pgn", "1. e4 e5 2. Ke3 *\n");
    answer = "bad.pgn";
    main().OnLoadClicked();
    EXPECT_FALSE(Child<QLabel>(main(), "Label4")->text().isEmpty());
    EXPECT_EQ(app->state().game.history->Size(), 5u);
}

TEST_F(FileCommands, FailedWriteKeepsTheWindowOpenAndSaysSo)
{
    Analyse(Start);
    Drag("e2", "e4");
    // A directory in place of the file makes the write fail. The launcher's saved notice stays
    // empty and the game stays.
    std::filesystem::create_directory(dir.File("taken.Lanx"));
    answer = "taken.Lanx";
    AnswerBubble(false);
    main().OnSaveClicked();
    EXPECT_EQ(Child<QLabel>(main(), "Label4")->text(), QStringLiteral("Mentési hiba"));
    EXPECT_TRUE(app->launcher().Label1->text().isEmpty());
    EXPECT_EQ(app->state().game.history->Size(), 2u);
}

TEST_F(FileCommands, StartPositionFileLoadsIntoTheEditor)
{
    Analyse("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    answer = "poz.Lanx";
    // No move was played, so the save is a start position of 176 bytes, and loading it opens the
    // position editor instead of the analysis.
    main().OnSaveClicked();
    EXPECT_EQ(dir.Read("poz.Lanx").size(), 176u);
    SetUp();
    answer = "poz.Lanx";
    main().OnLoadClicked();
    EXPECT_EQ(app->state().WorkPhase, game::PositionEditing);
    EXPECT_EQ(app->state().game.history->Size(), 1u);
    EXPECT_EQ(PieceOn("e2"), 5);
    EXPECT_TRUE(main().windowTitle().endsWith(QStringLiteral("poz.Lanx")));
}

// The solver's information window names the loaded puzzle's file, whatever the caption says.
TEST_F(FileCommands, TheSolverInfoNamesTheLoadedPuzzleFile)
{
    // A puzzle file built from a position, the number 2 and a comment.
    const auto bytes = files::BuildPuzzleFile(
        *rules::NodeFromFen("k7/8/2K5/8/8/8/8/3R4 w - - 0 1").node, 2, "két kulcs");
    ASSERT_TRUE(bytes);
    dir.Write("kulcsok.rejt", *bytes);
    answer = "kulcsok.rejt";
    main().OnLoadClicked();
    Child<QPushButton>(main(), "Button7")->click(); // "Tovább"
    ASSERT_GT(app->state().puzzle.ProblemMoveCount, 0);
    // The caption is marked as edited, yet the information window's first line still gives the
    // loaded file's name.
    main().MarkCaptionEdited();
    Child<QPushButton>(main(), "Button5")->click(); // "Megoldás"
    // The solver's search must finish before Alt+X opens the information window.
    ASSERT_TRUE(testsupport::WaitFor([this] { return !main().solverPanel().Busy(); }));
    ASSERT_TRUE(main().RunKeyCommand(Qt::Key_X, Qt::AltModifier));
    board_ui::TForm8& info = *main().services().solverInfo;
    EXPECT_EQ(info.Memo1->Lines().value(0), QStringLiteral("kulcsok.rejt"));
    info.hide();
}

// The server's save: a network mode run with the save notice caught.
class ServerSave : public FileCommands {
protected:
    void SetUp() override
    {
        FileCommands::SetUp();
        // The context for switching the run into the server mode. After the reset and setup, the
        // arranged state gives a fresh game with names, a started flag and 75 seconds on the
        // server's clock.
        shell::ModeRunContext ctx { main(), app->core(), app->launcher(), app->helpWindow(),
            app->pack(), app->settings(), app->soundOutput(), QStringLiteral("Zori_Lanx"), 0 };
        shell::ResetForMode(ctx, resources::GameMode::Server);
        shell::SetUpMode(ctx);
        auto& s = testsupport::ArrangedState(*app);
        s.game.history.emplace(rules::NewGameHistory());
        s.net.GameStarted = true;
        s.net.serverName = "Anna";
        s.net.clientName = "Béla";
        s.net.serverClockSeconds = 75;
    }

    static bool Until(const std::function<bool()>& done) { return testsupport::WaitFor(done); }

    // A partner on loopback, logged in with the server; the game is arranged as before.
    void ConnectPartner()
    {
        // Connects to the port the server socket is listening on, then logs in as "Partner" before
        // the login button is pressed.
        partner.connectToHost(QStringLiteral("127.0.0.1"),
            Child<platform::ServerSocket>(main(), "ServerSocket1")->ListeningPort());
        ASSERT_TRUE(partner.waitForConnected(3000));
        partner.write(net::Encode(net::Login { "Partner" }).c_str());
        main().network().OnLoginClicked();
        ASSERT_TRUE(Until([this] { return main().network().LoggedIn(); }));
        // The agreed names run to the end of a read: they are taken apart from what follows.
        ASSERT_TRUE(Until([this] { return partner.bytesAvailable() > 0; }));
        // Drains what the server sent at login, so Sent sees only what follows.
        partner.readAll();
        // Repeats SetUp's game arrangement, without the clock, after the login.
        SetUpArrangedGame();
    }
    void SetUpArrangedGame()
    {
        auto& s = testsupport::ArrangedState(*app);
        s.game.history.emplace(rules::NewGameHistory());
        s.net.GameStarted = true;
        s.net.serverName = "Anna";
        s.net.clientName = "Béla";
    }

    // What the partner has received since the login, message by message.
    std::vector<net::Message> Sent(std::size_t atLeast)
    {
        // Appends what has arrived and parses the whole buffer again with a new reader until
        // enough frames are found. If the wait runs out, what has been parsed so far is returned.
        Until([&] {
            received += partner.readAll().toStdString();
            net::Reader reader(net::Sender::Server);
            return reader.Feed(received).size() >= atLeast;
        });
        net::Reader reader(net::Sender::Server);
        std::vector<net::Frame> frames = reader.Feed(received);
        // Expire hands over the frames still held at the end of the buffer, such as a last message
        // with no following read.
        for (net::Frame& frame : reader.Expire())
            frames.push_back(std::move(frame));
        std::vector<net::Message> messages;
        // Frames that do not parse as server messages are dropped.
        for (const net::Frame& frame : frames)
            if (auto message = net::Parse(frame.wire, net::Sender::Server))
                messages.push_back(*message);
        return messages;
    }

    QTcpSocket partner;
    std::string received;
};

TEST_F(ServerSave, RunningGameIsSavedAsContinuableAndTheClientIsTold)
{
    ASSERT_NO_FATAL_FAILURE(ConnectPartner());
    // 75 seconds on the server's clock appear as "00:01:15" in the notice sent to the client.
    testsupport::ArrangedState(*app).net.serverClockSeconds = 75;
    answer = "net.Lanx";
    main().OnSaveClicked();
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(
        sent[0], net::Message(net::GameSaved { net::Colour::White, 0, "00:01:15", "net.Lanx" }));
    // After the save, the server waits for the window to be closed: the button is disabled and the
    // log gives the exit hint.
    EXPECT_EQ(app->state().ExitState, game::ClosingExpected);
    EXPECT_FALSE(Child<QPushButton>(main(), "Button3")->isEnabled());
    EXPECT_TRUE(Child<platform::Memo>(main(), "Log")
                    ->Lines()
                    .contains(QStringLiteral("Elmentve: net.Lanx")));
    EXPECT_TRUE(Child<platform::Memo>(main(), "Log")
                    ->Lines()
                    .contains(QStringLiteral("KILÉPÉS: Jobb felső X gomb")));
    const auto loaded = files::ReadGameFile(dir.File("net.Lanx"));
    ASSERT_TRUE(loaded);
    // Result code 0 means the stored game can still be continued.
    EXPECT_EQ(loaded->info.resultCode, 0);
}

TEST_F(ServerSave, CancelledSaveOfAResignedGameLeavesItSaveable)
{
    testsupport::ArrangedState(*app).game.history->Current().result
        = rules::ResultCode::WhiteResigned;
    // answer is empty, so this save is cancelled. A resigned game then stays saveable, and the log
    // says so.
    main().OnSaveClicked();
    EXPECT_EQ(app->state().ExitState, game::ServerMaySave);
    EXPECT_EQ(Child<platform::Memo>(main(), "Log")->Lines().last(),
        QStringLiteral("VÉGE - SERVER elmentheti a játszmát"));
    // Once closing is expected, another save attempt only repeats the closing hint in the log.
    testsupport::ArrangedState(*app).ExitState = game::ClosingExpected;
    main().OnSaveClicked();
    EXPECT_EQ(Child<platform::Memo>(main(), "Log")->Lines().last(),
        QStringLiteral("Várakozás a Jobb felső X-re"));
}

TEST_F(ServerSave, DeclaredDrawIsStoredAsContinuableAndMustBeSaved)
{
    ASSERT_NO_FATAL_FAILURE(ConnectPartner());
    testsupport::ArrangedState(*app).net.serverClockSeconds = 75;
    testsupport::ArrangedState(*app).game.history->Current().result
        = rules::ResultCode::DrawBlackToMove;
    int offered = 0;
    // The first two dialogs are cancelled, and the third gives a file. A declared draw must be
    // saved, so the dialog comes back, and "mandatory" is logged twice.
    main().services().fileDialog
        = [&](const files::FileDialogSetup&, bool) -> std::optional<std::string> {
        if (++offered < 3)
            return std::nullopt;
        return dir.File("draw.Lanx");
    };
    main().OnSaveClicked();
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(Child<platform::Memo>(main(), "Log")
                  ->Lines()
                  .count(QStringLiteral("Játszma mentése KÖTELEZŐ")),
        2);
    // The draw's result code is cleared to 0 before saving, so the game is stored as one that can
    // be continued.
    EXPECT_EQ(app->state().game.history->Current().result, 0);
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(
        sent[0], net::Message(net::GameSaved { net::Colour::White, 0, "00:01:15", "draw.Lanx" }));
}

TEST_F(ServerSave, CancelledContinuationLoadGivesTheClientHisColourBack)
{
    ASSERT_NO_FATAL_FAILURE(ConnectPartner());
    // The server plays black on the board the dropped load returns to.
    testsupport::ArrangedState(*app).board.WhiteAtBottom = 0;
    testsupport::ArrangedState(*app).net.startSnapshotWhiteAtBottom = false;
    // answer is empty, so the continuation load is dropped. The client is told to reset to White
    // while the server plays Black.
    main().OnLoadClicked();
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], net::Message(net::ColourReset { net::Colour::White }));
    EXPECT_EQ(Child<platform::Memo>(main(), "Log")->Lines().last(),
        QStringLiteral("Visszatöltés ignorálva"));
}

TEST_F(ServerSave, ContinuationLoadRejectsAFileOfAnotherKind)
{
    // A file of another kind is refused, and the continuation state stays at a new game.
    dir.Write("x.rejt", std::string("\xF2", 1) + std::string(175, '\0'));
    answer = "x.rejt";
    main().OnLoadClicked();
    EXPECT_EQ(Child<platform::Memo>(main(), "Log")->Lines().last(),
        QStringLiteral("A visszatöltött file nem .Lanx"));
    EXPECT_EQ(app->state().net.continuation, game::ContinuationState::NewGame);
}

TEST_F(ServerSave, ContinuationLoadOfAResignedGameCannotBeContinued)
{
    testsupport::ArrangedState(*app).game.history->Current().result
        = rules::ResultCode::WhiteResigned;
    answer = "old.Lanx";
    testsupport::ArrangedState(*app).ExitState = game::ServerMaySave;
    // The resigned game is saved first. With a fresh history, loading it back marks the
    // continuation as impossible: the Start button is disabled, and the label and the log say so.
    main().OnSaveClicked();
    ASSERT_TRUE(dir.Exists("old.Lanx"));
    testsupport::ArrangedState(*app).game.history.emplace(rules::NewGameHistory());
    // Without a partner there is nobody to send it to; the load settles at once.
    main().OnLoadClicked();
    EXPECT_EQ(app->state().net.continuation, game::ContinuationState::NotContinuable);
    EXPECT_FALSE(Child<QPushButton>(main(), "Start")->isEnabled());
    EXPECT_EQ(Child<QLabel>(main(), "Label3")->text(), QStringLiteral("A JÁTSZMA NEM FOLYTATHATÓ"));
    EXPECT_TRUE(Child<platform::Memo>(main(), "Log")
                    ->Lines()
                    .last()
                    .endsWith(QStringLiteral("   IGNORÁLHATÓ")));
}

} // namespace
