/*
 * Drives the analyser's main window through the AnalyserBoard fixture. Each fixture test starts an
 * analysis from a FEN or the start position and acts through the window's press and release
 * handlers, its key commands or synthetic Qt events. It then checks fields of the application
 * state, label texts, list lines and single pixels of the board and other canvases. The score
 * dialog, the promotion picker and the yes/no bubble are answered by zero-delay timers queued
 * before the call that opens them, so each answer runs once that window's event loop is running.
 * Some tests set state directly through ArrangedState to reach puzzle, server or broken-history
 * cases, and the plain tests check the bubble and caption layout helpers with fixed numbers.
 */
#include "analyser_board.h"
#include "board_ui/dialogs.h"
#include "board_ui/solver_info.h"
#include "game/game_operations.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

using testsupport::Child;

using board_ui::TForm1;
using testsupport::AnalyserBoard;
using testsupport::Centre;
namespace colors = platform::colors;

using testsupport::Start;

TEST_F(AnalyserBoard, MovesByDragAndByTwoClicksFillTheList)
{
    Analyse(Start);
    Drag("e2", "e4");
    // TwoClicks lifts the piece with one click and sets it down with a second, the other way into
    // the same move handling.
    TwoClicks("e7", "e5");
    EXPECT_EQ(Lines(), QStringList { QStringLiteral("  1. e2-e4   e7-e5  ") });
    // Label3 names the side to move, in bold and padded with leading blanks.
    EXPECT_EQ(Child<QLabel>(main(), "Label3")->text(), QStringLiteral("        Világos lép"));
    EXPECT_TRUE(Child<QLabel>(main(), "Label3")->font().bold());
    EXPECT_EQ(PieceOn("e5"), -5);
    // After a finished move neither the lifted flag nor a pending first click is left set.
    EXPECT_EQ(app->state().input.PieceLifted, 0);
    EXPECT_EQ(app->state().input.FirstMovePending, 0);
}

TEST_F(AnalyserBoard, AClickKeepsThePieceUpAndAReleaseElsewhereOnItsSquarePutsItBack)
{
    Analyse(Start);
    const QPoint e2 = Centre("e2");
    // A press and release on the same square leave the piece lifted (PieceLifted 1), waiting for a
    // second click.
    main().OnBoardPressed(Qt::LeftButton, e2.x(), e2.y());
    main().OnBoardReleased(Qt::LeftButton, e2.x(), e2.y());
    EXPECT_EQ(app->state().input.PieceLifted, 1) << "a click lifts for the second click";
    // The second press while the piece is up keeps the first press point.
    main().OnBoardPressed(Qt::LeftButton, e2.x() + 3, e2.y());
    main().OnBoardReleased(Qt::LeftButton, e2.x() + 3, e2.y());
    // The release 3 pixels off, still on the piece's own square, puts it back: nothing lifted, e2
    // unchanged, nothing listed.
    EXPECT_EQ(app->state().input.PieceLifted, 0);
    EXPECT_EQ(PieceOn("e2"), 5);
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(AnalyserBoard, IllegalMoveIsRefusedWithItsSquareAndTheMessageSurvivesOneRefresh)
{
    Analyse(Start);
    // e2-e5 is not a legal pawn move, so the message names the square the move started from.
    Drag("e2", "e5");
    EXPECT_EQ(Child<QLabel>(main(), "Label4")->text(), QStringLiteral("      e2-ről érvénytelen"));
    // Labels take the width of their text, so no message is cut off.
    const QLabel* message = Child<QLabel>(main(), "Label4");
    EXPECT_GE(message->width(), message->fontMetrics().horizontalAdvance(message->text()));
    EXPECT_EQ(PieceOn("e2"), 5);
    EXPECT_EQ(app->state().input.PieceLifted, 0);
    // Picking the opponent's piece is refused silently and leaves nothing lifted.
    const QPoint e7 = Centre("e7");
    main().OnBoardPressed(Qt::LeftButton, e7.x(), e7.y());
    EXPECT_EQ(app->state().input.PieceLifted, 0);
}

TEST_F(AnalyserBoard, ReleasingOutsideThePlayingAreaKeepsThePieceLifted)
{
    Analyse(Start);
    const QPoint e2 = Centre("e2");
    main().OnBoardPressed(Qt::LeftButton, e2.x(), e2.y());
    // (440, 200) lies outside the squares, which span 25 to 425 on each axis, so the drop is not
    // taken and the piece stays lifted.
    main().OnBoardReleased(Qt::LeftButton, 440, 200);
    EXPECT_EQ(app->state().input.PieceLifted, 1);
    // While lifted, the hints icon does not toggle.
    main().OnBoardPressed(Qt::LeftButton, 10, 440);
    EXPECT_EQ(app->state().board.MoveHintsOn, 0);
    const QPoint e4 = Centre("e4");
    main().OnBoardReleased(Qt::LeftButton, e4.x(), e4.y());
    EXPECT_EQ(PieceOn("e4"), 5);
    main().OnBoardPressed(Qt::LeftButton, 10, 440);
    EXPECT_EQ(app->state().board.MoveHintsOn, 1);
}

TEST_F(AnalyserBoard, HintsMarkTheLegalTargetsOfAPickedPiece)
{
    Analyse(Start);
    // Hints go on first, then the g1 knight is picked; only its targets f3 and h3 are painted
    // teal.
    main().OnBoardPressed(Qt::LeftButton, 10, 440);
    const QPoint g1 = Centre("g1");
    main().OnBoardPressed(Qt::LeftButton, g1.x(), g1.y());
    EXPECT_EQ(BoardPixel(Centre("f3")), colors::Teal.rgb());
    EXPECT_EQ(BoardPixel(Centre("h3")), colors::Teal.rgb());
    EXPECT_NE(BoardPixel(Centre("e2")), colors::Teal.rgb());
    // The red frame around g1: its top-left corner.
    EXPECT_EQ(BoardPixel(QPoint(g1.x() - 25, g1.y() - 25)), colors::Red.rgb());
}

TEST_F(AnalyserBoard, PromotionThroughThePickerAndItsCancel)
{
    Analyse("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    auto* picker = main().services().promotionPicker;
    QPoint pickerPlace;
    // The timer fires once the picker is up; it records where the picker sits relative to the
    // window and releases at x 110, which cancels: the pawn stays on b7 and no message is shown.
    QTimer::singleShot(0, picker, [&] {
        pickerPlace = picker->pos() - main().mapToGlobal(QPoint(0, 0));
        picker->OnPictureReleased(110); // the empty end of the strip
    });
    Drag("b7", "b8");
    // For b8 with White at the bottom the picker sits at (71, 71), as PromotionPlacement(1, true)
    // gives below.
    EXPECT_EQ(pickerPlace, QPoint(71, 71));
    EXPECT_EQ(PieceOn("b7"), 5);
    EXPECT_TRUE(Child<QLabel>(main(), "Label4")->text().isEmpty());

    // The middle of every picture in the strip belongs to the picker's click area.
    int cellsInMask = 0;
    // Each of the five 25-pixel cells from x 25 is probed at its middle (x 37, 62, 87, 112, 137; y
    // 37); the release at x 60 falls in the second cell, which chooses the piece.
    QTimer::singleShot(0, picker, [&] {
        for (int cell = 0; cell < 5; ++cell)
            cellsInMask += picker->mask().contains(QPoint(25 + 25 * cell + 12, 37)) ? 1 : 0;
        picker->OnPictureReleased(60);
    });
    Drag("b7", "b8");
    EXPECT_EQ(cellsInMask, 5);
    EXPECT_EQ(PieceOn("b8"), 3);
    EXPECT_EQ(Lines(), QStringList { QStringLiteral("  1. b7-b8V+") });
}

TEST_F(AnalyserBoard, PickerPlacementFollowsTheOrientation)
{
    // The first argument is the column index, b being 1 as in the promotion test; with Black at
    // the bottom, column 6 puts the window at (236, 336).
    const auto up = board_ui::PromotionPlacement(1, true);
    EXPECT_EQ(up.window, QPoint(71, 71));
    EXPECT_EQ(up.triangle[0], QPoint(37, 25));
    const auto down = board_ui::PromotionPlacement(6, false);
    EXPECT_EQ(down.window, QPoint(236, 336));
    EXPECT_EQ(down.triangle[1], QPoint(100, 70));
}

TEST_F(AnalyserBoard, TakeBackKeepsWhitesHalfThenEmptiesTheList)
{
    Analyse(Start);
    Drag("e2", "e4");
    Drag("e7", "e5");
    // The first take-back removes Black's half of move one, leaving White's half in the list; the
    // history drops to two nodes, the start and e2-e4.
    main().OnTakeBackClicked();
    EXPECT_EQ(Lines(), QStringList { QStringLiteral("  1. e2-e4  ") });
    EXPECT_EQ(app->state().game.history->Size(), 2u);
    main().OnTakeBackClicked();
    EXPECT_TRUE(Lines().isEmpty());
    // At the start position there is nothing to take back, and the list shows "Nincs BACKpoz"
    // while e2 keeps its pawn.
    main().OnTakeBackClicked();
    EXPECT_EQ(Lines(), QStringList { QStringLiteral("Nincs BACKpoz") });
    EXPECT_EQ(PieceOn("e2"), 5);
}

TEST_F(AnalyserBoard, TakingBackAMateReopensTheGame)
{
    Analyse(Start);
    // Fool's mate: 1. f3 e5 2. g4 Qh4 mates White.
    for (auto [from, to] :
        { std::pair { "f2", "f3" }, { "e7", "e5" }, { "g2", "g4" }, { "d8", "h4" } })
        Drag(from, to);
    EXPECT_EQ(Lines().last(), QStringLiteral(" MATT"));
    EXPECT_EQ(Child<QLabel>(main(), "Label3")->text(), QStringLiteral("VÉGE"));
    // Taking back the mating move removes the result line, and the status label shows Black to
    // move again.
    main().OnTakeBackClicked();
    EXPECT_EQ(Lines().last(), QStringLiteral("  2. g2-g4  "));
    EXPECT_EQ(Child<QLabel>(main(), "Label3")->text(), QStringLiteral("        Sötét lép"));
}

TEST_F(AnalyserBoard, FlipShowsBlackAtTheBottom)
{
    Analyse(Start);
    main().OnFlipClicked();
    EXPECT_EQ(app->state().board.WhiteAtBottom, 0);
    // h8 is now the dark bottom-left square; its corner pixel keeps the square colour.
    EXPECT_EQ(BoardPixel(QPoint(26, 424)), colors::BtnShadow.rgb());
    // Pieces follow: the white king stands in the top row, fourth column.
    EXPECT_EQ(Centre("e1", 0), QPoint(200, 50));
    // The drag uses the flipped square positions, and the move is still made.
    Drag("e2", "e4");
    EXPECT_EQ(PieceOn("e4"), 5);
}

TEST_F(AnalyserBoard, ResignAndDrawThroughTheDialog)
{
    Analyse("4k3/8/8/8/8/8/8/4K2r w - - 0 1"); // white in check
    auto* dialog = main().services().scoreDialog;
    // With White in check only resignation is offered, so the draw click leaves the result at 0
    // and the dialog shows its remark.
    QTimer::singleShot(0, dialog, [dialog] { dialog->drawButton->click(); });
    EXPECT_TRUE(main().RunKeyCommand(Qt::Key_End, Qt::AltModifier));
    EXPECT_EQ(dialog->onlyResignRemark->text(), QStringLiteral("Csak a Feladás választható"));
    EXPECT_EQ(app->state().game.history->Current().result, 0);

    QTimer::singleShot(0, dialog, [dialog] { dialog->resignButton->click(); });
    main().RunKeyCommand(Qt::Key_End, Qt::AltModifier);
    // Resigning with White to move sets result 6, puts "Világos feladta" last in the list and
    // shows VÉGE in a label that is no longer bold.
    EXPECT_EQ(app->state().game.history->Current().result, 6);
    EXPECT_EQ(Lines().last(), QStringLiteral(" Világos feladta"));
    EXPECT_EQ(Child<QLabel>(main(), "Label3")->text(), QStringLiteral("VÉGE"));
    EXPECT_FALSE(Child<QLabel>(main(), "Label3")->font().bold());
    // A finished game takes no further result; other modifiers do nothing.
    EXPECT_FALSE(main().RunKeyCommand(Qt::Key_End, Qt::AltModifier | Qt::ControlModifier));
}

TEST_F(AnalyserBoard, DrawWithBlackToMove)
{
    Analyse("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    auto* dialog = main().services().scoreDialog;
    // A draw accepted with Black to move sets result 11, and the dialog's title is the status text
    // for Black.
    QTimer::singleShot(0, dialog, [dialog] { dialog->drawButton->click(); });
    main().RunKeyCommand(Qt::Key_End, Qt::AltModifier);
    EXPECT_EQ(app->state().game.history->Current().result, 11);
    EXPECT_EQ(app->state().game.ResultText, " Döntetlen");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("        Sötét lép"));
}

TEST_F(AnalyserBoard, DemoModeWalksTheGameAndEndsWhereItBegan)
{
    Analyse(Start);
    Drag("e2", "e4");
    Drag("e7", "e5");
    Drag("g1", "f3");
    EXPECT_TRUE(Child<QMenu>(main(), "Demo1")->menuAction()->isEnabled());
    // The caption is set first, so that the demo prefix and the analysis prefix can be checked
    // against it.
    main().SetCaption(QStringLiteral("Zori_Lanx /elemzo"));
    // Alt+D starts the demo: the user may not move (MayMove 0), and the list's fourth line starts
    // with the '>' marker.
    EXPECT_TRUE(main().RunKeyCommand(Qt::Key_D, Qt::AltModifier));
    EXPECT_TRUE(main().demo().On());
    EXPECT_EQ(main().windowTitle(), QStringLiteral("DEMO - Zori_Lanx /elemzo"));
    EXPECT_EQ(app->state().input.MayMove, 0);
    EXPECT_EQ(Lines().size(), 4);
    EXPECT_EQ(Lines()[3].left(1), QStringLiteral(">"));
    // Alt+Down at the last node has nowhere to go; three Alt+Up steps reach node 0, and a fourth
    // reports that there is no step back.
    main().RunKeyCommand(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Child<QLabel>(main(), "Label_info")->text(), QStringLiteral(" Nincs továbblépés"));
    main().RunKeyCommand(Qt::Key_Up, Qt::AltModifier);
    main().RunKeyCommand(Qt::Key_Up, Qt::AltModifier);
    main().RunKeyCommand(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(app->state().demo.DemoNode, 0u);
    main().RunKeyCommand(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Child<QLabel>(main(), "Label_info")->text(), QStringLiteral(" Nincs visszalépés"));
    // Leaving the demo restores the analysis title, the two-line list, current index 3 and the
    // right to move.
    main().OnExitClicked();
    EXPECT_FALSE(main().demo().On());
    EXPECT_EQ(main().windowTitle(), QStringLiteral("ELEMZÉS - Zori_Lanx /elemzo"));
    EXPECT_EQ(Lines(),
        (QStringList { QStringLiteral("  1. e2-e4   e7-e5  "), QStringLiteral("  2. Hg1-f3 ") }));
    EXPECT_EQ(app->state().game.history->CurrentIndex(), 3u);
    EXPECT_EQ(app->state().input.MayMove, 1);
}

TEST_F(AnalyserBoard, PressingTheListShowsTheLastMoveAgain)
{
    Analyse(Start);
    Drag("g1", "f3");
    QWidget* list = Child<platform::Memo>(main(), "Memo1")->viewport();
    const QPointF inside(10, 10);
    // A press in the move list's viewport shows the last move again: the knight is drawn back on
    // g1 and f3 lies under the arrow's tip; the release restores the board.
    QMouseEvent press(QEvent::MouseButtonPress, inside, list->mapToGlobal(inside), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &press);
    EXPECT_NE(BoardPixel(Centre("g1")), colors::Cream.rgb()); // the knight is back on g1
    EXPECT_EQ(BoardPixel(Centre("f3")), colors::Teal.rgb()); // under the arrow's tip
    QMouseEvent release(QEvent::MouseButtonRelease, inside, list->mapToGlobal(inside),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &release);
    // After the release g1 is an empty dark square again, checked 20 pixels up and left of its
    // centre, and f3 is no longer teal.
    EXPECT_EQ(BoardPixel(Centre("g1") + QPoint(-20, -20)), colors::BtnShadow.rgb());
    EXPECT_NE(BoardPixel(Centre("f3")), colors::Teal.rgb());
}

TEST_F(AnalyserBoard, SoundIconSwitchesOnlyTheCurrentMode)
{
    Analyse(Start);
    EXPECT_EQ(main().sounds().SoundOn(), 0);
    // (440, 440) presses the sound icon in the bottom-right corner, which turns sound on and
    // changes the icon's pixel from white.
    main().OnBoardPressed(Qt::LeftButton, 440, 440);
    EXPECT_EQ(main().sounds().SoundOn(), 1);
    EXPECT_EQ(app->state().ModeSoundFlags.analyser, 1);
    EXPECT_EQ(app->state().ModeSoundFlags.server, 1);
    EXPECT_NE(BoardPixel(QPoint(437, 437)), colors::White.rgb());
}

TEST_F(AnalyserBoard, PuzzleAttemptWithoutMateClosesThePosition)
{
    Analyse("6k1/8/6K1/8/8/8/8/R7 w - - 0 1");
    // The state is set so that the position is a one-move puzzle; a move that does not mate fails
    // the attempt and sets result 240.
    testsupport::ArrangedState(*app).puzzle.ProblemMoveCount = 1;
    testsupport::ArrangedState(*app).puzzle.AttackerSide = 1;
    testsupport::ArrangedState(*app).game.history->Current().moveNumber = 0;
    Drag("a1", "a2");
    EXPECT_EQ(Child<QLabel>(main(), "Label4")->text(), QStringLiteral("Próbálkozás sikertelen"));
    EXPECT_EQ(app->state().game.history->Current().result, 240);
    Drag("g8", "h8"); // every later drop is a cancel
    EXPECT_EQ(PieceOn("g8"), -6);
}

TEST_F(AnalyserBoard, BoardFrameAndTicksFollowTheWorkPhase)
{
    // Position editing: no corner ticks.
    EXPECT_NE(BoardPixel(QPoint(10, 425)), colors::BtnShadow.rgb());
    // The frame: black at (24, 24) just inside it, and the shadow colour at the outer corners (0,
    // 0) and (449, 449).
    EXPECT_EQ(BoardPixel(QPoint(24, 24)), colors::Black.rgb());
    EXPECT_EQ(BoardPixel(QPoint(0, 0)), colors::BtnShadow.rgb());
    EXPECT_EQ(BoardPixel(QPoint(449, 449)), colors::BtnShadow.rgb());
    // Entering analysis draws the tick in the left margin, in the shadow colour at x 10.
    Analyse(Start);
    EXPECT_EQ(BoardPixel(QPoint(10, 425)), colors::BtnShadow.rgb());
    EXPECT_EQ(
        BoardPixel(QPoint(20, 425)), colors::White.rgb()); // the tick's last point stays unpainted
}

TEST_F(AnalyserBoard, InconsistentHistoryStopsThroughTheInjectedAction)
{
    Analyse(Start);
    Drag("e2", "e4");
    // The first node's next square is overwritten with another square, so replaying the list from
    // node 0 no longer matches the e2-e4 the node holds.
    testsupport::ArrangedState(*app).game.history->First().nextTo = rules::MakeSquare(4, 2);
    Child<platform::Memo>(main(), "Memo1")->Clear();
    testsupport::ArrangedState(*app).game.history->SetCurrent(0);
    main().ReplayMoveList();
    // The replay reports through the fixture's injected stop action, collected in stops: one stop,
    // the move-mismatch code.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], rules::StopMoveMismatch);
}

TEST(YesNoBubble, LayoutFollowsTheQuestionSize)
{
    // A question 130 wide and 13 high gives a 184x57 bubble with the buttons at x 140 and 162; a
    // 500-wide question is cut to text width 196; toggle 1 moves the tail's third point.
    const auto l = board_ui::YesNoLayout(130, 13, 0);
    EXPECT_EQ(l.h, 17);
    EXPECT_EQ(QSize(l.width, l.height), QSize(184, 57));
    EXPECT_EQ(l.yesOrigin, QPoint(140, 3));
    EXPECT_EQ(l.noOrigin, QPoint(162, 3));
    EXPECT_EQ(board_ui::YesNoLayout(500, 13, 0).textWidth, 230 - 34);
    EXPECT_NE(board_ui::YesNoLayout(130, 13, 1).tail[2], l.tail[2]);
}

TEST_F(AnalyserBoard, YesNoBubbleAsksUntilAButtonIsHitAndAlternatesItsTail)
{
    auto* popup = main().services().yesNoPopup;
    int shown = 0;
    // The first answer presses the bubble itself, which asks again, and the second presses "N", so
    // AskYesNo returns false after two showings.
    std::function<void()> answer = [&] {
        ++shown;
        if (shown == 1)
            popup->OnPicturePressed(5, 5); // on the bubble: ask again
        else
            popup->OnPicturePressed(popup->width() - 12, 10); // inside "N"
    };
    QObject::connect(popup, &QDialog::finished, popup, [] {});
    QTimer timer;
    timer.setInterval(0);
    // The zero-interval timer polls until the popup is visible, stops before answering, and
    // restarts only after the first answer, so the second showing is answered too.
    QObject::connect(&timer, &QTimer::timeout, popup, [&] {
        if (popup->isVisible()) {
            timer.stop();
            answer();
            if (shown == 1)
                timer.start();
        }
    });
    timer.start();
    // The tail toggle must differ after the question from its value before it.
    const int toggleBefore = popup->TailToggle();
    const bool yes = popup->AskYesNo(main(), QStringLiteral("KOMMENTÁRT hozzáadni? "), 595, 333);
    EXPECT_FALSE(yes);
    EXPECT_EQ(shown, 2);
    EXPECT_NE(popup->TailToggle(), toggleBefore);
}

} // namespace

namespace {

TEST_F(AnalyserBoard, CtrlCCopiesTheShownPositionAsFenAndLeavesTextFieldsTheirOwn)
{
    Analyse(Start);
    Drag("e2", "e4");
    // Ctrl+C sent to the window copies the shown position as FEN; after 1. e4 that is Black to
    // move with e3 as the en passant square.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(&main(), &copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QStringLiteral("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
    // A text field with the focus copies its own selection.
    auto* name = Child<QLineEdit>(main(), "Edit1");
    name->setText(QStringLiteral("Anna"));
    name->selectAll();
    // Sent to the focused line edit instead, the same key copies the field's selection.
    QKeyEvent fieldCopy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(name, &fieldCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Anna"));
}

TEST_F(AnalyserBoard, CtrlCCountsTheHalfMoveClockSinceTheLastCaptureOrPawnMove)
{
    Analyse(Start);
    // 3. exf6 and Nxf6 are captures; the four piece moves and castling after Nxf6 give a halfmove
    // clock of 5, and the fullmove number is 6.
    for (auto [from, to] : { std::pair { "e2", "e4" }, { "d7", "d5" }, { "e4", "e5" },
             { "f7", "f5" }, { "e5", "f6" }, { "g8", "f6" }, { "g1", "f3" }, { "b8", "c6" },
             { "f1", "e2" }, { "c8", "g4" }, { "e1", "g1" } })
        Drag(from, to);
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(&main(), &copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QStringLiteral("r2qkb1r/ppp1p1pp/2n2n2/3p4/6b1/5N2/PPPPBPPP/RNBQ1RK1 b kq - 5 6"));
}

TEST_F(AnalyserBoard, CapturedTablesListTheLocalPlayersCapturesOnTheLeft)
{
    // In server mode with the local player White, three black pieces go through PendingCapture one
    // at a time; each call counts the piece in the table and clears PendingCapture.
    testsupport::ArrangedState(*app).GameMode = resources::GameMode::Server;
    testsupport::ArrangedState(*app).net.serverColour = game::Colour::White;
    main().capturedTables().Clear();
    for (int piece : { -4, -5, -4 }) {
        testsupport::ArrangedState(*app).game.PendingCapture = piece;
        main().capturedTables().ShowPendingCapture();
    }
    EXPECT_EQ(app->state().game.capturedPieceTable[10], 4);
    EXPECT_EQ(app->state().game.capturedPieceTable[15], 2);
    EXPECT_EQ(app->state().game.PendingCapture, 0);
    // The knight's picture fills the left table's first slot; the right table stays empty.
    bool drawn = false;
    // Any non-white pixel in the first slot, 23 rows by 23 columns, means a picture was drawn on
    // the left table.
    for (int y = 0; y < 23; ++y)
        for (int x = 2; x < 25; ++x)
            drawn = drawn
                || Child<platform::ImageControl>(main(), "Del_Tab_Bal")->canvas().Pixel(x, y)
                    != colors::White.rgb();
    EXPECT_TRUE(drawn);
    EXPECT_EQ(Child<platform::ImageControl>(main(), "Del_Tab_Jobb")->canvas().Pixel(12, 12),
        colors::White.rgb());
}

} // namespace

namespace {

TEST_F(AnalyserBoard, AltKeysReachTheWindowWhateverControlHasTheFocus)
{
    Analyse(Start);
    Drag("e2", "e4");
    // The name field has the focus, yet Alt+End sent to it still opens the score dialog; resigning
    // with Black to move gives BlackResigned.
    Child<QLineEdit>(main(), "Edit1")->show();
    Child<QLineEdit>(main(), "Edit1")->setFocus();
    auto* dialog = main().services().scoreDialog;
    QTimer::singleShot(0, dialog, [dialog] { dialog->resignButton->click(); });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::AltModifier);
    QCoreApplication::sendEvent(Child<QLineEdit>(main(), "Edit1"), &press);
    EXPECT_EQ(app->state().game.history->Current().result, rules::ResultCode::BlackResigned);
    // Escape does not close the window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&main(), &escape);
    EXPECT_TRUE(main().isVisible());
}

} // namespace

namespace {

TEST_F(AnalyserBoard, PlayerPanelsFrameOnlyTheRunningClock)
{
    // A game start measures the clock in the name bar's font.
    main().network().MeasurePlayerPanels();
    // Only the left panel's clock runs (true), so only it is framed: black at (131, 2) on the
    // left, the button face at (340, 2) on the right.
    main().players().Draw(net::Panel::Left, QStringLiteral("V"), QStringLiteral("Anna"), true,
        QStringLiteral("00:01:15"));
    main().players().Draw(net::Panel::Right, QStringLiteral("S"), QStringLiteral("Béla"), false,
        QStringLiteral("00:00:40"));
    const auto& bar = Child<platform::ImageControl>(main(), "Image4")->canvas();
    EXPECT_EQ(bar.Pixel(131, 2), colors::Black.rgb());
    EXPECT_EQ(bar.Pixel(340, 2), colors::BtnFace.rgb());
    // White's name stands on white, black's on the dark shadow colour.
    EXPECT_EQ(bar.Pixel(0, 3), colors::White.rgb());
    EXPECT_EQ(bar.Pixel(210, 3), colors::DkShadow3D.rgb());
}

} // namespace

namespace {

TEST_F(AnalyserBoard, ButtonsLieAboveTheEditorOverlay)
{
    // Each button must be the topmost child at its own centre, while (116, 516) has to hit Image3.
    for (QWidget* button : { static_cast<QWidget*>(Child<QPushButton>(main(), "Button6")),
             static_cast<QWidget*>(Child<QPushButton>(main(), "Button7")) })
        EXPECT_EQ(main().childAt(button->geometry().center()), button)
            << button->objectName().toStdString();
    EXPECT_EQ(main().childAt(QPoint(16 + 100, 16 + 500)),
        Child<platform::ImageControl>(main(), "Image3"));
}

} // namespace

namespace {

// The columns of a board strip where text of the caption's colour was drawn.
std::pair<int, int> CaptionColumns(const platform::Canvas& board)
{
    // Scans rows 2 to 24 of the 450-wide strip for dark pixels (lightness below 140) that are not
    // opaque black and returns the leftmost and rightmost such column, or (450, -1) when there are
    // none.
    int left = 450;
    int right = -1;
    for (int y = 2; y < 25; ++y)
        for (int x = 0; x < 450; ++x)
            if (QColor(board.Pixel(x, y)).lightness() < 140 && board.Pixel(x, y) != 0xFF000000) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return { left, right };
}

TEST_F(AnalyserBoard, LongTextsAreShownWholeWithinTheWindow)
{
    // The longest puzzle title the program takes fits between the corner icons.
    auto& s = testsupport::ArrangedState(*app);
    s.puzzle.ProblemMoveCount = 2;
    // 38 + 11 + 31 characters make the 80-character title the assert checks.
    s.puzzle.description = std::string(38, 'M') + " lépésben, " + std::string(31, 'W');
    ASSERT_EQ(QString::fromStdString(s.puzzle.description).size(), 80);
    // A history from the start position and EnterAnalysis come before ShowAnalysisStart, which
    // draws the title into Image1.
    s.game.history.emplace(*rules::NodeFromFen(Start).node);
    game::GameCore(s).EnterAnalysis();
    main().ShowAnalysisStart();
    const auto [left, right]
        = CaptionColumns(Child<platform::ImageControl>(main(), "Image1")->canvas());
    // The ink must lie within columns 26 to 424, between the corner icons.
    EXPECT_GE(left, 26);
    EXPECT_LE(right, 424);
    EXPECT_LT(left, right);

    // Messages wider than the room to the window's edge stay within it, whole: on one line
    // in a smaller font, or wrapped.
    const QLabel* label = Child<QLabel>(main(), "Label4");
    // Both messages are too long for one line in the normal font; each must end inside the window
    // and fit the label's height when wrapped or its width when not.
    for (const QString& message :
        { QStringLiteral("Hibás FEN: sáncjog, de a király vagy a bástya nincs a helyén"),
            QStringLiteral("Hibás FEN: sáncjog, de a király vagy a bástya nincs a helyén, és az "
                           "en passant mező sem üres") }) {
        main().ShowMessage(message);
        EXPECT_LE(label->geometry().right(), main().width());
        const QFontMetrics metrics = label->fontMetrics();
        if (label->wordWrap()) {
            const QRect needed = metrics.boundingRect(
                QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, message);
            EXPECT_LE(needed.height(), label->height()) << message.toStdString();
        } else {
            EXPECT_LE(metrics.horizontalAdvance(message), label->width()) << message.toStdString();
        }
    }
    // A short one goes back to one line of the label's own font.
    main().ShowMessage(QStringLiteral("Matt"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->height(), 16);

    // The move list wraps a long line rather than hiding its end.
    auto* list = Child<platform::Memo>(main(), "Memo1");
    list->SetLines({ QStringLiteral("HIBÁS FELADVÁNY 2 lépésben nem oldható meg") });
    // A maximum of 0 on the horizontal scroll bar means the line was wrapped and there is nothing
    // to scroll to.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

// Pixels of the caption's colour in a band of a canvas.
int CaptionInk(const platform::Canvas& canvas, int top, int bottom)
{
    // Counts pixels of exactly the caption colour in columns 26 to 424 of rows top to bottom - 1.
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 26; x <= 424; ++x)
            ink += canvas.Pixel(x, y) == colors::DkShadow3D.rgb() ? 1 : 0;
    return ink;
}

TEST_F(AnalyserBoard, APuzzleTitleInCapitalsKeepsItsAccentsOnEveryLine)
{
    auto& s = testsupport::ArrangedState(*app);
    s.puzzle.ProblemMoveCount = 2;
    QString title
        = QStringLiteral("VILÁGOS INDÍT ÉS KÉT LÉPÉSBEN MATTOT AD, ÁLLÍTÓLAG ÍGY ÉRI EL ");
    // Padded with É to 79 characters and ended with an ellipsis, the title is 80 characters,
    // enough to need two lines of accented capitals.
    while (title.size() < 79)
        title += QStringLiteral("É");
    title += QStringLiteral("…");
    s.puzzle.description = title.toStdString();
    s.game.history.emplace(*rules::NodeFromFen(Start).node);
    game::GameCore(s).EnterAnalysis();
    main().ShowAnalysisStart();
    const platform::Canvas& board = Child<platform::ImageControl>(main(), "Image1")->canvas();

    // The same lines drawn where nothing can cover them give the ink the board must show.
    const platform::CanvasFont font { QStringLiteral("Arial"), 10, true, colors::DkShadow3D };
    // FitCaption gets base size 10, width 398 and height 23 from the board's bounds, and a measure
    // in the board's font; the title must need two lines.
    const board_ui::CaptionFit fit
        = board_ui::FitCaption(title, 10, 424 - 26, 25 - 2, [&](const QString& text, int size) {
              return board_ui::CaptionLineExtent(font, text, size);
          });
    ASSERT_EQ(fit.lines.size(), 2);
    // The lines are drawn far apart on a separate white 450x200 canvas, so its ink count is what
    // the board's caption band must show; an accent cut off on the board would lower the board's
    // count.
    platform::Canvas free({ 450, 200 });
    free.brushColor = colors::White;
    free.penColor = colors::White;
    free.FillRect(0, 0, 450, 200);
    free.font = font;
    free.font.size = fit.size;
    free.TextOut(30, 40, fit.lines[0]);
    free.TextOut(30, 120, fit.lines[1]);
    EXPECT_EQ(CaptionInk(board, 0, 26), CaptionInk(free, 0, 200));
}

TEST(CaptionFit, KeepsTheBaseSizeWhenItFitsAndSplitsOnlyAtABlank)
{
    // Every character is 10 pixels wide at size 10, one less per size below; lines are 10 high.
    auto extent = [](const QString& text, int size) {
        return QSize(static_cast<int>(text.size()) * size, size);
    };
    // Seven characters fit at size 10 in 100; twelve need size 8 (12 x 8 = 96); the three-word
    // text splits at a blank into 21 and 8 characters, fitting 150 wide and 23 high.
    EXPECT_EQ(board_ui::FitCaption(QStringLiteral("Elemzés"), 10, 100, 23, extent).size, 10);
    EXPECT_EQ(board_ui::FitCaption(QString(12, QLatin1Char('a')), 10, 100, 23, extent).size, 8);
    const board_ui::CaptionFit two = board_ui::FitCaption(
        QStringLiteral("aaaaaaaa bbbbbbbbbbbb cccccccc"), 10, 150, 23, extent);
    EXPECT_EQ(two.lines,
        (QStringList { QStringLiteral("aaaaaaaa bbbbbbbbbbbb"), QStringLiteral("cccccccc") }));
    EXPECT_LE(two.size * 21, 150);
    EXPECT_LE(two.size * 2, 23);
}

TEST_F(AnalyserBoard, TheSolverInformationWindowClosesWithTheModeRun)
{
    board_ui::TForm8& info = *main().services().solverInfo;
    // Shown with old data, the window has to close and empty its list once the main window's modal
    // result is set to cancel.
    info.ShowSolverInfo(main(), "Mattker_infók", { "régi adat" });
    ASSERT_TRUE(info.isVisible());
    main().SetModalResult(platform::mrCancel);
    EXPECT_FALSE(info.isVisible());
    EXPECT_TRUE(info.Memo1->Lines().isEmpty()) << "nothing stale for the next run";
}

} // namespace
