/*
 * Exercises the position editor inside a whole application window: pieces are dropped from the
 * palette, FEN text is pasted or copied with keys, and OnContinueClicked turns the set-up into an
 * analysis or a puzzle. The fixture swaps the file dialog for one that saves under the name in
 * saveAs, or cancels when saveAs is empty. A 5 ms timer handles dialogs while the call under test
 * runs: it answers the yes/no popup from the answers table, closes the TForm5 and TForm6 notices,
 * and fills in TForm7. Each test then checks what was asked or shown, the caption, the saved file
 * and app->state().
 */
#include "analyser_board.h"
#include "board_ui/dialogs.h"
#include "editor/position_editor.h"
#include "editor/problem_dialog.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace {

using testsupport::Child;

using testsupport::AnalyserBoard;

// Answers every yes/no bubble from a table of questions, recording what was asked.
class PositionEditing : public AnalyserBoard {
protected:
    // The base SetUp runs first because main() and its services must exist before the file dialog
    // hook and the timer are attached to them.
    void SetUp() override
    {
        AnalyserBoard::SetUp();
        // Returning nullopt acts as a cancelled dialog, which CancelledSaveKeepsTheEditor relies
        // on by leaving saveAs empty. The bool argument is ignored.
        main().services().fileDialog
            = [this](const files::FileDialogSetup&, bool) -> std::optional<std::string> {
            if (saveAs.empty())
                return std::nullopt;
            return dir.File(saveAs);
        };
        // The tests check asked and shown right after OnContinueClicked returns, so dialogs must
        // be answered from timer ticks during that call. Using main() as the context object ties
        // the connection to the window's lifetime.
        QObject::connect(&answerer, &QTimer::timeout, &main(), [this] { AnswerVisibleDialogs(); });
        answerer.start(5);
    }
    void TearDown() override
    {
        // The timer is stopped first so that no tick calls AnswerVisibleDialogs while the base
        // class tears the window down.
        answerer.stop();
        AnalyserBoard::TearDown();
    }

    // Each tick looks at the yes/no popup, then TForm5 and TForm6, then TForm7, and answers
    // whichever of them is visible.
    void AnswerVisibleDialogs()
    {
        auto* popup = main().services().yesNoPopup;
        if (popup->isVisible()) {
            const QString q = popup->Question();
            asked << q;
            // A question missing from answers gets a no. For example, "Feladvány?" is never set in
            // FinishedSetUpIsSavedAndAnalysedWithItsAnswers, so no puzzle is posed there.
            const bool yes = answers.value(q, false);
            // The answer is chosen by where the popup is pressed: 35 px in from the right edge for
            // yes, 12 px for no, both 10 px down.
            popup->OnPicturePressed(popup->width() - (yes ? 35 : 12), 10);
        }
        for (const char* name : { "TForm5", "TForm6" }) {
            auto* form = static_cast<board_ui::PictureDialog*>(Form(name));
            if (form->isVisible()) {
                // The object name is recorded so that tests can check which notice appeared, for
                // example TForm6 alone for an empty board.
                shown << form->objectName();
                form->OnPicturePressed();
            }
        }
        auto* problem = static_cast<editor::TForm7*>(Form("TForm7"));
        if (problem->isVisible()) {
            // Every puzzle is given a move count of "3" and the fixture's genre, and the tests
            // read these back as ProblemMoveCount 3 and puzzle.genre.
            problem->moveCountEdit->setText(QStringLiteral("3"));
            problem->genreChoice->setCurrentIndex(static_cast<int>(genre));
            problem->OnPicturePressed(90, 90);
        }
    }

    // The form of that name among the program's windows (the forms are not meta-typed).
    platform::Form* Form(const char* name)
    {
        // Windows are matched by object name. An unknown name records a test failure but does not
        // stop the test.
        for (platform::Form* form : app->forms())
            if (form->objectName() == QString::fromLatin1(name))
                return form;
        ADD_FAILURE() << name;
        return nullptr;
    }

    // Drops a palette cell's piece on a square.
    void Place(int cell, const char* square)
    {
        // A press at the cell's centre followed by a release on the square's centre acts as one
        // drag. The cell index becomes the square's code: cell 6 on e1 reads back as 6, and cell 0
        // clears the square.
        const QRect r = editor::PaletteCellRect(cell);
        const QPoint to = testsupport::Centre(square);
        auto& editor = app->positionEditor();
        editor.OnPalettePressed(r.center().x(), r.center().y());
        editor.OnPaletteReleased(to.x(), to.y());
    }

    QTimer answerer;
    // Keys are the exact question texts, including any trailing spaces.
    QMap<QString, bool> answers;
    // Questions in the order they were posed, so the tests can check both the sequence and which
    // questions were skipped.
    QStringList asked;
    QStringList shown;
    // The file name to save under, resolved in dir. Empty means the dialog is cancelled.
    std::string saveAs;
    // Written into TForm7's genre choice by its enum value, used as the combo index.
    game::ProblemGenre genre = game::ProblemGenre::Direct;
};

TEST_F(PositionEditing, PaletteDropsPlaceReplaceAndEmptySquaresAndFrameTheCaptionOnce)
{
    Place(6, "e1");
    Place(12, "e8");
    // Dropping on an occupied square replaces the piece: e8 goes from 12 to 1.
    Place(1, "e8");
    EXPECT_EQ(PieceOn("e1"), 6);
    EXPECT_EQ(PieceOn("e8"), 1);
    Place(0, "e8");
    EXPECT_EQ(PieceOn("e8"), 0);
    // After four drops the caption carries a single pair of asterisks, not one per edit.
    EXPECT_EQ(
        main().windowTitle(), QStringLiteral("*Zori_Lanx /elemzo  -  ÚJ POZÍCIÓ SZERKESZTÉSE*"));
    // PositionEdited is a flag, so several edits still leave it at 1.
    EXPECT_EQ(app->state().editor.PositionEdited, 1);
}

TEST_F(PositionEditing, TovabbOnAnEmptyBoardShowsTheKingError)
{
    app->positionEditor().OnContinueClicked();
    // The empty board produces only the TForm6 notice, with no questions asked, and the editor
    // phase stays.
    EXPECT_EQ(shown, QStringList { QStringLiteral("TForm6") });
    EXPECT_EQ(app->state().WorkPhase, game::PositionEditing);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(PositionEditing, FinishedSetUpIsSavedAndAnalysedWithItsAnswers)
{
    Place(6, "e1");
    Place(1, "a1");
    Place(1, "h1");
    Place(12, "e8");
    answers[QStringLiteral("Világos kezd?")] = true;
    answers[QStringLiteral("Ba1 - Ke1 sáncolhat-e?")] = true;
    saveAs = "SavedPoz.Lanx";
    app->positionEditor().OnContinueClicked();
    // The puzzle question comes first, then the side to move, then one castling question per home
    // rook, a1 before h1. Bh1 was not in answers, so it got a no.
    EXPECT_EQ(asked,
        (QStringList { QStringLiteral("Feladvány?"), QStringLiteral("Világos kezd?"),
            QStringLiteral("Ba1 - Ke1 sáncolhat-e?"), QStringLiteral("Bh1 - Ke1 sáncolhat-e?") }));
    // The saved file has a fixed size, and the later tests expect the same 176 bytes.
    EXPECT_EQ(dir.Read("SavedPoz.Lanx").size(), 176u);
    EXPECT_EQ(app->state().WorkPhase, game::Analysis);
    EXPECT_TRUE(main().windowTitle().startsWith(QStringLiteral("ELEMZÉS - ")));
    const auto& p = app->state().game.history->Current();
    EXPECT_EQ(p.castleWhiteLong, 1);
    // Only the castling answered yes is set: long is 1, short stays 0 because the Bh1 question was
    // answered no.
    EXPECT_EQ(p.castleWhiteShort, 0);
    // MakeSquare takes a zero-based file and rank, so (4, 0) is e1.
    EXPECT_EQ(p.whiteKing, rules::MakeSquare(4, 0));
    // The analysis takes moves now: castling long is allowed.
    Drag("e1", "c1");
    EXPECT_EQ(PieceOn("d1"), 1);
    EXPECT_EQ(Child<platform::Memo>(main(), "Memo1")->Lines(),
        QStringList { QStringLiteral("  1. 0-0-0  ") });
}

TEST_F(PositionEditing, CheckForcesTheSideAndAPuzzleAsksItsCount)
{
    Place(6, "e1");
    Place(12, "e8");
    Place(1, "e4"); // black is in check: black must move
    // A check decides the side to move, so the side question is replaced by this confirmation,
    // which must be answered yes.
    answers[QStringLiteral("Csak SÖTÉT kezdhet, OK?")] = true;
    answers[QStringLiteral("Feladvány?")] = true;
    saveAs = "Saved.rejt";
    app->positionEditor().OnContinueClicked();
    EXPECT_EQ(asked.first(), QStringLiteral("Csak SÖTÉT kezdhet, OK?"));
    EXPECT_FALSE(asked.contains(QStringLiteral("Világos kezd?")));
    EXPECT_EQ(app->state().puzzle.ProblemMoveCount, 3);
    // -1 stands for Black here, both as sideToMove and as AttackerSide.
    EXPECT_EQ(app->state().game.history->Current().sideToMove, -1);
    EXPECT_TRUE(main().windowTitle().startsWith(QStringLiteral("REJTVÉNYFEJTÉS - ")));
    EXPECT_EQ(app->state().puzzle.AttackerSide, -1);
    ASSERT_TRUE(dir.Exists("Saved.rejt"));
}

TEST_F(PositionEditing, AnotherGenreIsPosedButOnlyItsPositionIsSaved)
{
    Place(6, "e1");
    Place(12, "e8");
    Place(1, "a1");
    answers[QStringLiteral("Feladvány?")] = true;
    answers[QStringLiteral("Világos kezd?")] = true;
    // TForm7 is set to the help genre instead of the default Direct.
    genre = game::ProblemGenre::Help;
    saveAs = "Help.Lanx";
    app->positionEditor().OnContinueClicked();
    // A puzzle file holds direct mates only: the position is saved as a position.
    EXPECT_FALSE(asked.contains(QStringLiteral("KOMMENTÁRT hozzáadni? ")));
    // Same size as a plain position save, since only the position is written.
    EXPECT_EQ(dir.Read("Help.Lanx").size(), 176u);
    EXPECT_EQ(Child<QLabel>(main(), "Label4")->text(), QStringLiteral("Csak az állás mentve"));
    // The problem is posed all the same.
    EXPECT_EQ(app->state().puzzle.genre, game::ProblemGenre::Help);
    EXPECT_EQ(app->state().puzzle.ProblemMoveCount, 3);
    EXPECT_TRUE(main().windowTitle().startsWith(QStringLiteral("REJTVÉNYFEJTÉS - ")));
    EXPECT_TRUE(Child<QPushButton>(main(), "Button5")->isVisible());
}

TEST_F(PositionEditing, CancelledSaveKeepsTheEditor)
{
    Place(6, "e1");
    Place(12, "e8");
    // saveAs is empty, so the save is cancelled and the editor keeps the board with Label3 empty.
    app->positionEditor().OnContinueClicked();
    EXPECT_EQ(app->state().WorkPhase, game::PositionEditing);
    EXPECT_TRUE(Child<QLabel>(main(), "Label3")->text().isEmpty());
}

TEST_F(PositionEditing, UntouchedLoadedPositionGoesStraightToAnalysis)
{
    // A loaded start position with PositionEdited 0 skips the questions and the save entirely.
    testsupport::ArrangedState(*app).game.history.emplace(
        *rules::NodeFromFen(testsupport::Start).node);
    testsupport::ArrangedState(*app).editor.PositionEdited = 0;
    app->positionEditor().OnContinueClicked();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(app->state().WorkPhase, game::Analysis);
    Drag("e2", "e4");
    EXPECT_EQ(PieceOn("e4"), 5);
}

TEST_F(PositionEditing, APastedFenSetsTheBoardAndAnswersWhatItSays)
{
    Place(4, "d4"); // replaced by the paste
    QGuiApplication::clipboard()->setText(QStringLiteral("r3k3/8/8/3pP3/8/8/8/4K2R w Kq d6 0 1"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    // Ctrl+V is sent to the main window, which passes the clipboard's FEN to the editor.
    QCoreApplication::sendEvent(&main(), &paste);
    EXPECT_EQ(PieceOn("d4"), 0);
    EXPECT_EQ(PieceOn("a8"), -1);
    // Until "Tovább" the editor holds what the FEN said, and Ctrl+C copies that.
    QGuiApplication::clipboard()->clear();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(&main(), &copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QStringLiteral("r3k3/8/8/3pP3/8/8/8/4K2R w Kq d6 0 1"));
    saveAs = "Pasted.Lanx";
    app->positionEditor().OnContinueClicked();
    // Only the question the FEN cannot answer is asked.
    EXPECT_EQ(asked, QStringList { QStringLiteral("Feladvány?") });
    const auto& p = app->state().game.history->Current();
    EXPECT_EQ(p.sideToMove, rules::White);
    EXPECT_EQ(p.castleWhiteShort, 1);
    EXPECT_EQ(p.castleBlackLong, 1);
    // The FEN's d6 is file 3, rank 5.
    EXPECT_EQ(p.epSquare, rules::MakeSquare(3, 5));
    Drag("e5", "d6");
    // The en passant capture e5xd6 removes the pawn on d5.
    EXPECT_EQ(PieceOn("d5"), 0);
}

TEST_F(PositionEditing, ABoardAlonePastesAndTheQuestionsFollowWhileRubbishChangesNothing)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("not a position"));
    app->positionEditor().PasteFen(QGuiApplication::clipboard()->text());
    // Unparsable text shows an error in Label4 and leaves the board and the PositionEdited flag
    // untouched.
    EXPECT_TRUE(Child<QLabel>(main(), "Label4")->text().startsWith(QStringLiteral("Hibás FEN")));
    EXPECT_EQ(app->state().editor.PositionEdited, 0);

    // A puzzle collection's full-move number 0 pastes with a note.
    app->positionEditor().PasteFen(QStringLiteral("4k3/8/8/8/8/8/8/R3K3 w - - 1 0"));
    EXPECT_FALSE(Child<QLabel>(main(), "Label4")->text().isEmpty());
    EXPECT_FALSE(Child<QLabel>(main(), "Label4")->text().startsWith(QStringLiteral("Hibás")));
    // A board field alone clears Label4's note and leaves the side and castling open, so
    // OnContinueClicked asks about them. Only the a1 rook stands at home, so only one castling
    // question follows.
    app->positionEditor().PasteFen(QStringLiteral("4k3/8/8/8/8/8/8/R3K3"));
    EXPECT_TRUE(Child<QLabel>(main(), "Label4")->text().isEmpty());
    EXPECT_EQ(PieceOn("a1"), 1);
    saveAs = "Board.Lanx";
    app->positionEditor().OnContinueClicked();
    EXPECT_EQ(asked,
        (QStringList { QStringLiteral("Feladvány?"), QStringLiteral("Világos kezd?"),
            QStringLiteral("Ba1 - Ke1 sáncolhat-e?") }));
}

} // namespace
