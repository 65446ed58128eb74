/*
 * Qt tests for the puzzle comment dialog, the game header dialog and the header info window. Each
 * test either fills a dialog's fields and calls OnOkClicked directly, or runs ShowModalFor with a
 * zero-delay QTimer that acts once the modal loop is running. MainWindowFixture shows a main
 * window at fixed geometry so that a dialog's place can be checked against ClientOrigin. A refused
 * or shortened entry gives RepeatResult with a message. The drawing is checked by probing pixels
 * of the dialogs' canvases.
 */
#include "board_ui/dialogs.h"
#include "editor/header_dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using editor::TForm10;
using editor::TForm11;
using editor::TForm12;
namespace colors = platform::colors;

// Expected lines are built with the same writer the dialogs store through, so comparisons are made
// on the stored bytes.
files::CommentLine Line(const char* textUtf8)
{
    files::CommentLine line {};
    files::TextFieldWriter(textUtf8, line);
    return line;
}

QString Repeated(QChar c, int n) { return QString(n, c); }

QRgb CanvasPixel(const platform::ImageControl& image, int x, int y)
{
    // Alpha is masked off, keeping 0xRRGGBB, so colours compare the same whatever alpha the canvas
    // holds.
    return image.canvas().Pixel(x, y) & 0xFFFFFFu;
}

QRgb Rgb(const QColor& color) { return color.rgb() & 0xFFFFFFu; }

// Presses the left mouse button on a widget.
void Press(QWidget& widget)
{
    // Only a press is sent, synchronously, at the widget's centre; the tests expect the dialog
    // widgets to act on the press alone.
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

// A main window placed away from the screen's corner, so the dialogs' places show their offsets.
class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The window is shown at a fixed place so that ClientOrigin and the dialogs' positions are
        // real screen coordinates.
        main.setGeometry(120, 70, 674, 666);
        main.show();
    }
    QPoint Origin() const { return board_ui::ClientOrigin(main); }

    QWidget main;
    files::GameHeader header;
};

TEST(CommentLineFits, CountsCharactersWithTheQuestionMark)
{
    // The limit is 43 characters, and a leading '?' counts toward them: "?" plus 42 fits, "?" plus
    // 43 does not.
    EXPECT_TRUE(editor::CommentLineFits(QString()));
    EXPECT_TRUE(editor::CommentLineFits(Repeated(QLatin1Char('i'), 43)));
    EXPECT_FALSE(editor::CommentLineFits(Repeated(QLatin1Char('i'), 44)));
    EXPECT_TRUE(editor::CommentLineFits(QLatin1Char('?') + Repeated(QLatin1Char('i'), 42)));
    EXPECT_FALSE(editor::CommentLineFits(QLatin1Char('?') + Repeated(QLatin1Char('i'), 43)));
}

TEST(CommentLineFits, RefusesLinesWiderThanTheCommentBox)
{
    // 43 or even 30 'W's are refused while under the character count, so width in pixels is
    // checked too.
    EXPECT_FALSE(editor::CommentLineFits(Repeated(QLatin1Char('W'), 43)));
    EXPECT_FALSE(editor::CommentLineFits(Repeated(QLatin1Char('W'), 30)));
}

TEST(CommentLineFits, LeavesTheLeadingQuestionMarkOutOfTheWidth)
{
    // The longest run of "m" that fits is found by measuring with the same bold Arial 10 on a
    // Canvas. With '?' in front, the text measures wider than 295 and still fits. With '?' at the
    // end, the same text does not fit.
    platform::Canvas box;
    box.font = { QStringLiteral("Arial"), 10, true, colors::Black };
    // The longest run of "m" that fits the 295 pixels.
    QString text;
    while (box.TextExtent(text + QLatin1Char('m')).width() <= 295)
        text += QLatin1Char('m');
    ASSERT_GT(box.TextExtent(QLatin1Char('?') + text).width(), 295);
    EXPECT_TRUE(editor::CommentLineFits(QLatin1Char('?') + text));
    EXPECT_FALSE(editor::CommentLineFits(text + QLatin1Char('?')));
}

class PuzzleComment : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // OnOkClicked writes into the fixture's header, which StoreInto names here.
        dialog.StoreInto(header);
    }
    void Type(const QString& l1, const QString& l2, const QString& l3)
    {
        dialog.infsor1->setText(l1);
        dialog.infsor2->setText(l2);
        dialog.infsor3->setText(l3);
    }
    TForm10 dialog;
};

TEST_F(PuzzleComment, ShortensA44CharacterLineAndAsksAgain)
{
    Type(Repeated(QLatin1Char('i'), 44), QStringLiteral("B"), QString());
    dialog.OnOkClicked();
    EXPECT_EQ(dialog.result(), editor::RepeatResult);
    EXPECT_EQ(dialog.messageLabel->text(), QStringLiteral("1. sor túl hosszú, méretre szabva"));
    EXPECT_EQ(dialog.infsor1->text(), Repeated(QLatin1Char('i'), 43));
    EXPECT_EQ(header, files::GameHeader {});

    dialog.OnOkClicked();
    EXPECT_EQ(dialog.result(), platform::mrOk);
    EXPECT_TRUE(dialog.messageLabel->text().isEmpty());
    EXPECT_EQ(header.commentLines[0], Line(std::string(43, 'i').c_str()));
    EXPECT_EQ(header.commentLines[1], Line("B"));
}

TEST_F(PuzzleComment, KeepsEarlierLinesAndSkipsLaterOnesWhenALineIsShortened)
{
    header.commentLines[2] = Line("régi");
    Type(QStringLiteral("Első"), Repeated(QLatin1Char('i'), 44), QStringLiteral("Harmadik"));
    dialog.OnOkClicked();
    EXPECT_EQ(dialog.result(), editor::RepeatResult);
    EXPECT_EQ(dialog.messageLabel->text(), QStringLiteral("2. sor túl hosszú, méretre szabva"));
    EXPECT_EQ(header.commentLines[0], Line("Első"));
    EXPECT_EQ(header.commentLines[1], files::CommentLine {});
    EXPECT_EQ(header.commentLines[2], Line("régi"));
}

TEST_F(PuzzleComment, ShortensAWideLineUntilItFitsTheBox)
{
    Type(QString(), QString(), Repeated(QLatin1Char('W'), 43));
    dialog.OnOkClicked();
    EXPECT_EQ(dialog.messageLabel->text(), QStringLiteral("3. sor túl hosszú, méretre szabva"));
    const QString shortened = dialog.infsor3->text();
    EXPECT_TRUE(editor::CommentLineFits(shortened));
    EXPECT_FALSE(editor::CommentLineFits(shortened + QLatin1Char('W')));
}

TEST_F(PuzzleComment, CutsAPastedVeryLongLineToTheLimit)
{
    // 30000 copies of U+0151 end up at most 43 characters long, and at a width where one more
    // character would not fit.
    Type(Repeated(QChar(0x0151), 30000), QString(), QString());
    dialog.OnOkClicked();
    EXPECT_EQ(dialog.result(), editor::RepeatResult);
    const QString shortened = dialog.infsor1->text();
    EXPECT_LE(shortened.size(), 43);
    EXPECT_TRUE(editor::CommentLineFits(shortened));
    EXPECT_FALSE(editor::CommentLineFits(shortened + QChar(0x0151)));
}

TEST_F(PuzzleComment, StoresAQuestionMarkAloneAsEmptyAndKeepsALeadingOne)
{
    for (auto& line : header.commentLines)
        line.fill('x');
    Type(QStringLiteral("?"), QStringLiteral("?Közép"), QString());
    dialog.OnOkClicked();
    EXPECT_EQ(dialog.result(), platform::mrOk);
    EXPECT_EQ(header.commentLines[0], Line("?Közép"));
    EXPECT_EQ(header.commentLines[1], files::CommentLine {});
    EXPECT_EQ(header.commentLines[2], files::CommentLine {});
    EXPECT_EQ(header.commentLines[3], Line(std::string(43, 'x').c_str()))
        << "line 4 is never touched";
}

TEST_F(PuzzleComment, MovesLinesUpOverAnEmptyFirstLine)
{
    Type(QString(), QStringLiteral("A"), QStringLiteral("B"));
    dialog.OnOkClicked();
    EXPECT_EQ(header.commentLines[0], Line("A"));
    EXPECT_EQ(header.commentLines[1], Line("B"));
    EXPECT_EQ(header.commentLines[2], files::CommentLine {});
}

TEST_F(PuzzleComment, StoresTheLinesExactlyAsTyped)
{
    // Leading blanks in comment lines are kept, unlike the trimming of names and clocks.
    Type(QStringLiteral("  két blank elöl"), QString(), QString());
    dialog.OnOkClicked();
    EXPECT_EQ(header.commentLines[0], Line("  két blank elöl"));
}

TEST_F(PuzzleComment, FillShowsTheHeaderLines)
{
    files::GameHeader source;
    source.commentLines[0] = Line("Matt 3 lépésben");
    source.commentLines[2] = Line("?Loyd");
    dialog.Fill(source);
    EXPECT_EQ(dialog.infsor1->text(), QStringLiteral("Matt 3 lépésben"));
    EXPECT_EQ(dialog.infsor2->text(), QString());
    EXPECT_EQ(dialog.infsor3->text(), QStringLiteral("?Loyd"));
}

TEST_F(PuzzleComment, RunsAtTheTovabbButtonAndEndsOnlyThroughFejlecOk)
{
    // The button rectangle places the dialog: Origin + (560 − 356 + 5, 600 − 239 + 5) = Origin +
    // (209, 366). Escape must leave the dialog open, and only the press on LabelOK ends it with
    // mrOk, copying the lines into `shown`.
    const QRect tovabb(560, 600, 75, 25);
    bool openAfterEscape = false;
    QPoint place;
    dialog.infsor1->setText(QStringLiteral("Sötét indul"));
    QTimer::singleShot(0, &dialog, [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
        openAfterEscape = dialog.isVisible();
        place = dialog.pos();
        Press(*dialog.LabelOK);
    });
    files::GameHeader shown;
    EXPECT_EQ(dialog.ShowModalFor(main, tovabb, shown), platform::mrOk);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(place, Origin() + QPoint(560 - 356 + 5, 600 - 239 + 5));
    EXPECT_EQ(dialog.titleLabel->text(), QStringLiteral("KOMMENTÁR REJTVÉNYHEZ"));
    EXPECT_EQ(shown.commentLines[0], Line("Sötét indul"));
}

TEST_F(PuzzleComment, DrawsTheYellowBubbleWithItsTailAndTheOkBox)
{
    // The dialog is closed by its OK image, and the pixels drawn on Image1 are then probed. The
    // bubble has a white rounded corner, a red border and a yellow fill. Near x 380–420 on row 200
    // the bottom border opens into the tail, and white lies outside. The OK box is black at its
    // first two diagonal pixels and cream at the third.
    QTimer::singleShot(0, &dialog, [&] { Press(*dialog.ImageOK); });
    dialog.ShowModalFor(main, QRect(560, 600, 75, 25), header);
    const auto& image = *dialog.Image1;
    EXPECT_EQ(CanvasPixel(image, 0, 0), Rgb(colors::White)) << "rounded corner";
    EXPECT_EQ(CanvasPixel(image, 240, 0), Rgb(colors::Red));
    EXPECT_EQ(CanvasPixel(image, 240, 100), Rgb(colors::Yellow));
    EXPECT_EQ(CanvasPixel(image, 380, 200), Rgb(colors::Red)) << "bottom border beside the tail";
    EXPECT_EQ(CanvasPixel(image, 420, 200), Rgb(colors::Yellow)) << "border opened into the tail";
    EXPECT_EQ(CanvasPixel(image, 388, 220), Rgb(colors::Yellow));
    EXPECT_EQ(CanvasPixel(image, 240, 250), Rgb(colors::White));
    EXPECT_EQ(CanvasPixel(*dialog.ImageOK, 0, 0), Rgb(colors::Black));
    EXPECT_EQ(CanvasPixel(*dialog.ImageOK, 1, 1), Rgb(colors::Black));
    EXPECT_EQ(CanvasPixel(*dialog.ImageOK, 2, 2), Rgb(colors::Cream));
}

class GameHeaderDialog : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        dialog.StoreInto(header);
    }
    void Type(const QString& server, const QString& client, const QString& serverClock,
        const QString& clientClock)
    {
        dialog.ServerNev->setText(server);
        dialog.KliensNev->setText(client);
        dialog.ServerOra->setText(serverClock);
        dialog.KliensOra->setText(clientClock);
    }
    TForm11 dialog;
};

struct RefusalCase {
    const char* name;
    QString server, client, serverClock, clientClock;
    QString message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class GameHeaderRefusals : public GameHeaderDialog,
                           public testing::WithParamInterface<RefusalCase> { };

TEST_P(GameHeaderRefusals, ShowTheMessageAndStoreNothing)
{
    const RefusalCase& c = GetParam();
    header.commentLines[0] = Line("régi");
    const files::GameHeader before = header;
    Type(c.server, c.client, c.serverClock, c.clientClock);
    dialog.infsor1->setText(QStringLiteral("új"));
    dialog.OnOkClicked();
    EXPECT_EQ(dialog.result(), editor::RepeatResult);
    EXPECT_EQ(dialog.messageLabel->text(), c.message);
    EXPECT_EQ(header, before);
}

INSTANTIATE_TEST_SUITE_P(Table, GameHeaderRefusals,
    testing::Values(RefusalCase { "BlankServerName", QStringLiteral("  "), QStringLiteral("Béla"),
                        QStringLiteral("00:00:00"), QStringLiteral("00:00:00"),
                        QStringLiteral("ServerNév 1-20 karakter lehet") },
        RefusalCase { "LongClientName", QStringLiteral("Anna"), QString(21, QLatin1Char('k')),
            QStringLiteral("00:00:00"), QStringLiteral("00:00:00"),
            QStringLiteral("KliensNév 1-20 karakter lehet") },
        RefusalCase { "NamesDifferOnlyByBlanks", QStringLiteral("Anna"), QStringLiteral(" Anna  "),
            QStringLiteral("00:00:00"), QStringLiteral("00:00:00"),
            QStringLiteral("A nevek nem lehetnek azonosak") },
        RefusalCase { "OneDigitHour", QStringLiteral("Anna"), QStringLiteral("Béla"),
            QStringLiteral("1:00:00"), QStringLiteral("00:00:00"),
            QStringLiteral("Server óra hh:mm:ss alakú lehet - mm,ss<60") },
        RefusalCase { "SixtySeconds", QStringLiteral("Anna"), QStringLiteral("Béla"),
            QStringLiteral("00:00:00"), QStringLiteral("00:00:60"),
            QStringLiteral("Kliens óra hh:mm:ss alakú lehet - mm,ss<60") }),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

TEST_F(GameHeaderDialog, StoresTrimmedNamesAndClocksAndTheLines)
{
    // Names and clocks are stored trimmed, and names that differ only in case are accepted. The
    // one line, typed into the second box, is stored as the first line because the first box is
    // empty.
    Type(QStringLiteral(" Kis Pál "), QStringLiteral("kis pál"), QStringLiteral(" 99:59:59  "),
        QStringLiteral("00:00:01"));
    dialog.infsor2->setText(QStringLiteral("Vezércsel"));
    dialog.OnOkClicked();
    EXPECT_EQ(dialog.result(), platform::mrOk);
    files::GameHeader expected;
    files::SetNamesAndClocks(expected, "Kis Pál", "kis pál", "99:59:59", "00:00:01");
    expected.commentLines[0] = Line("Vezércsel");
    EXPECT_EQ(header, expected);
}

TEST_F(GameHeaderDialog, KeepsNamesAndClocksWhenALineIsShortened)
{
    Type(QStringLiteral("Anna"), QStringLiteral("Béla"), QStringLiteral("00:10:00"),
        QStringLiteral("00:20:00"));
    dialog.infsor1->setText(QStringLiteral("Első"));
    dialog.infsor3->setText(Repeated(QLatin1Char('i'), 50));
    dialog.OnOkClicked();
    EXPECT_EQ(dialog.result(), editor::RepeatResult);
    EXPECT_EQ(dialog.messageLabel->text(), QStringLiteral("3. sor túl hosszú, méretre szabva"));
    EXPECT_EQ(files::TextFieldReader(header.serverName), "Anna");
    EXPECT_EQ(files::TextFieldReader(header.clientClock), "00:20:00");
    EXPECT_EQ(header.commentLines[0], Line("Első"));
    EXPECT_EQ(dialog.infsor3->text(), Repeated(QLatin1Char('i'), 43));
}

TEST_F(GameHeaderDialog, FillShowsNamesClocksAndLines)
{
    files::GameHeader source;
    files::SetNamesAndClocks(source, "Szabó Ágnes", "Tóth Ödön", "01:00:00", "00:59:59");
    source.commentLines[1] = Line("Második");
    dialog.Fill(source);
    EXPECT_EQ(dialog.ServerNev->text(), QStringLiteral("Szabó Ágnes"));
    EXPECT_EQ(dialog.KliensNev->text(), QStringLiteral("Tóth Ödön"));
    EXPECT_EQ(dialog.ServerOra->text(), QStringLiteral("01:00:00"));
    EXPECT_EQ(dialog.KliensOra->text(), QStringLiteral("00:59:59"));
    EXPECT_EQ(dialog.infsor1->text(), QString());
    EXPECT_EQ(dialog.infsor2->text(), QStringLiteral("Második"));
}

TEST_F(GameHeaderDialog, RepeatsUntilTheInputIsValidPointingAtTheMentesButton)
{
    // The first run, over an empty header, is refused for the server name and returns
    // RepeatResult. The second run, with corrected fields, returns mrOk and fills `saved`.
    const QRect mentes(430, 620, 80, 25);
    files::GameHeader saved;
    dialog.Fill(saved);
    // First round: empty names are refused; second round: corrected and accepted.
    QTimer::singleShot(0, &dialog, [&] { Press(*dialog.Label_OK); });
    EXPECT_EQ(dialog.ShowModalFor(main, mentes, saved), editor::RepeatResult);
    EXPECT_EQ(dialog.messageLabel->text(), QStringLiteral("ServerNév 1-20 karakter lehet"));
    Type(QStringLiteral("Anna"), QStringLiteral("Béla"), QStringLiteral("00:00:00"),
        QStringLiteral("00:00:00"));
    QPoint place;
    QTimer::singleShot(0, &dialog, [&] {
        place = dialog.pos();
        Press(*dialog.ImageOK);
    });
    EXPECT_EQ(dialog.ShowModalFor(main, mentes, saved), platform::mrOk);
    // Here the dialog lines up with the right edge of the button: Origin + (430 + 80 − 356 − 5,
    // 620 − 347 + 5) = Origin + (149, 278).
    EXPECT_EQ(place, Origin() + QPoint(430 + 80 - 356 - 5, 620 - 347 + 5));
    EXPECT_EQ(dialog.titleLabel->text(), QStringLiteral("KOMMENTÁR  JÁTSZMÁHOZ"));
    EXPECT_EQ(files::TextFieldReader(saved.clientName), "Béla");
    const auto& image = *dialog.Image1;
    // The tail opening of this dialog's bubble is probed at row 306, against row 200 for the
    // puzzle dialog.
    EXPECT_EQ(CanvasPixel(image, 380, 306), Rgb(colors::Red));
    EXPECT_EQ(CanvasPixel(image, 420, 306), Rgb(colors::Yellow));
}

class HeaderInfo : public MainWindowFixture {
protected:
    // Shows the window for the header and closes it with its cancel box, noting what it showed.
    void ShowAndClose(const files::GameHeader& shown)
    {
        // The place is read and the cancel image pressed once the window's modal loop is running,
        // so ShowHeaderInfo returns with mrCancel.
        QTimer::singleShot(0, &window, [&] {
            place = window.pos();
            Press(*window.ImageCancel);
        });
        window.ShowHeaderInfo(main, shown);
    }
    TForm12 window;
    QPoint place;
};

TEST_F(HeaderInfo, ShowsZeroClocksForAnEmptyHeader)
{
    // An empty header shows zero clocks as "00:00:00", and empty names and lines as empty text.
    ShowAndClose(files::GameHeader {});
    EXPECT_EQ(window.result(), platform::mrCancel);
    EXPECT_EQ(window.serverClockLabel->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(window.clientClockLabel->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(window.serverNameLabel->text(), QString());
    EXPECT_EQ(window.commentLine1->text(), QString());
}

TEST_F(HeaderInfo, ShowsTheHeaderBelowTheBoardCorner)
{
    files::GameHeader shown;
    files::SetNamesAndClocks(shown, "Kovács", "Varga", "00:12:34", "01:02:03");
    shown.commentLines[0] = Line("?Fehér indul");
    shown.commentLines[2] = Line("harmadik");
    ShowAndClose(shown);
    // The place is a fixed offset of (210, 350) from the origin, and the empty second line stays
    // empty rather than being filled by the third. The fill below the red border is cream, not
    // yellow.
    EXPECT_EQ(place, Origin() + QPoint(210, 350));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Form12  Head_info"));
    EXPECT_EQ(window.commentLine1->text(), QStringLiteral("?Fehér indul"));
    EXPECT_EQ(window.commentLine2->text(), QString());
    EXPECT_EQ(window.commentLine3->text(), QStringLiteral("harmadik"));
    EXPECT_EQ(window.serverNameLabel->text(), QStringLiteral("Kovács"));
    EXPECT_EQ(window.clientNameLabel->text(), QStringLiteral("Varga"));
    EXPECT_EQ(window.serverClockLabel->text(), QStringLiteral("00:12:34"));
    EXPECT_EQ(window.clientClockLabel->text(), QStringLiteral("01:02:03"));
    EXPECT_EQ(CanvasPixel(*window.Image1, 0, 0), Rgb(colors::White));
    EXPECT_EQ(CanvasPixel(*window.Image1, 250, 0), Rgb(colors::Red));
    EXPECT_EQ(CanvasPixel(*window.Image1, 250, 100), Rgb(colors::Cream));
}

} // namespace
