/*
 * Builds the speech-bubble dialogs that edit and show a game header. CommentBubbleForm lays out
 * three comment-line fields, a red message label and an OK box with a clickable caption, and on OK
 * stores the lines into the header it was run with. TForm10 edits only the comment lines; TForm11
 * adds player names and clocks, which NamesAndClocksRefusal checks before anything is stored;
 * TForm12 only displays a header and closes through its X box. RunAt holds a pointer to the header
 * only while the modal loop runs. ShowModalFor does not call Fill, so the fields show the header
 * only if Fill comes first.
 */
#include "editor/header_dialogs.h"

#include "board_ui/dialogs.h"
#include "editor/header_checks.h"
#include "platform/canvas.h"

#include <QMouseEvent>
#include <QPalette>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>

namespace editor {

namespace colors = platform::colors;

namespace {

// Width of the bubble and of its image; TailTip and DrawBubble measure the tail from this right
// edge.
constexpr int BubbleWidth = 481;
constexpr int FieldLeft = 40;
constexpr int LineFieldWidth = 401;
constexpr int FieldHeight = 19;
// Tops of the three comment-line fields; each caption is drawn 3 pixels lower so it lines up with
// the field's text.
constexpr std::array<int, 3> LineFieldTops { 48, 80, 112 };
constexpr QSize OkBoxSize { 70, 21 };
// Limits of a comment line: characters and pixels in the comment box's font.
constexpr int CommentLineMaxChars = 43;
constexpr int CommentLineMaxWidth = 295;

// A label that reports a mouse press, so it can act as a drawn button's caption.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
    }
    // Left empty, a press is still accepted but does nothing.
    std::function<void()> onMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && onMouseDown)
            onMouseDown();
        // Accepted on every button, so the press is not passed on to the widget underneath.
        event->accept();
    }
};

// Bold 8-point Arial unless told otherwise; the comment fields use size 10, the font
// CommentLineFits measures in.
QFont BubbleFont(int size = 8, bool bold = true)
{
    return platform::MakeQFont({ QStringLiteral("Arial"), size, bold, colors::Black });
}

// Sets both the WindowText and the Text roles so the color applies to labels and to text-entry
// widgets alike.
void SetTextColor(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

// With a width, the label keeps that width and its hint height, so texts set later stay inside it;
// without one, it is sized once to the text given here, which later setText calls do not change.
QLabel* MakeLabel(QWidget* parent, const QString& text, QPoint at, const QFont& font, int width = 0)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    if (width > 0)
        label->setGeometry(at.x(), at.y(), width, label->sizeHint().height());
    else {
        label->move(at);
        label->adjustSize();
    }
    return label;
}

// A cream, frameless input field.
QLineEdit* MakeField(QWidget* parent, const char* name, QRect bounds, const QFont& font)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setFrame(false);
    field->setGeometry(bounds);
    field->setFont(font);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colors::Cream);
    palette.setColor(QPalette::Text, colors::Black);
    field->setPalette(palette);
    return field;
}

// The text without its last character (a surrogate pair counts as one).
QString WithoutLastCharacter(QString text)
{
    // The pair is removed only when a low surrogate ends the text and a high one precedes it; for
    // example "a😀" is three UTF-16 units and becomes "a".
    const bool pair = text.size() >= 2 && text.back().isLowSurrogate()
        && text[text.size() - 2].isHighSurrogate();
    text.chop(pair ? 2 : 1);
    return text;
}

// Stores one comment line from its field; false when the text had to be shortened, which puts
// the shorter text back into the field and leaves the header's line as it was.
bool StoreCommentLine(files::GameHeader& header, std::size_t index, QLineEdit& field)
{
    QString text = field.text();
    files::CommentLine& line = header.commentLines[index];
    // A lone "?" leaves nothing to show, because CommentLineFits does not measure a leading '?',
    // so it is stored like an empty field: all zeros, which CompactCommentLines treats as absent.
    if (text.isEmpty() || text == QLatin1String("?")) {
        line.fill(0);
        return true;
    }
    if (CommentLineFits(text)) {
        // Written as UTF-8 through TextFieldWriter into the fixed-size line.
        files::TextFieldWriter(text.toUtf8().toStdString(), line);
        return true;
    }
    // Any text over the character limit fails, so the cut starts at the limit; this keeps a
    // pasted long text from being measured once per character.
    const QList<uint> characters = text.toUcs4();
    // Example: a pasted 60-character text is cut to 43 characters first, then shortened one
    // character at a time until it is no wider than 295 pixels.
    if (characters.size() > CommentLineMaxChars)
        text = QString::fromUcs4(
            reinterpret_cast<const char32_t*>(characters.constData()), CommentLineMaxChars);
    // The loop ends, since an empty text has no width and no characters and therefore fits.
    while (!CommentLineFits(text))
        text = WithoutLastCharacter(text);
    // The field now shows the shortened text, so the next OK stores what the user sees.
    field.setText(text);
    return false;
}

std::string Trimmed(const QLineEdit& field)
{
    // Returns a copy because TrimBlanks gives a view into the temporary string, which is gone
    // after this statement.
    return std::string(TrimBlanks(field.text().toUtf8().toStdString()));
}

QString ReadField(std::span<const std::uint8_t> field)
{
    return QString::fromStdString(files::TextFieldReader(field));
}

} // namespace

// Checks a comment line against the character and pixel limits.
bool CommentLineFits(const QString& text)
{
    // Measured in bold 10-point Arial, the same font as the comment fields.
    platform::Canvas canvas;
    canvas.font = { QStringLiteral("Arial"), 10, true, colors::Black };
    // A leading '?' is left out of the width but still counts toward the 43 characters, because
    // the count is taken on the full text.
    const QString shown = text.startsWith(QLatin1Char('?')) ? text.mid(1) : text;
    const auto characters = text.toUcs4().size();
    return canvas.TextExtent(shown).width() <= CommentLineMaxWidth
        && characters <= CommentLineMaxChars;
}

CommentBubbleForm::CommentBubbleForm(const Geometry& geometry, QWidget* parent)
    : platform::BubbleForm(
        QSize(BubbleWidth, geometry.height), QRect(0, 0, BubbleWidth, geometry.height), parent)
    , m_geometry(geometry)
{
    // DrawBubble paints the OK box; a left press on it or on the caption label laid over it both
    // call OnOkClicked.
    ImageOK = new platform::ImageControl(this);
    ImageOK->setObjectName(QStringLiteral("ImageOK"));
    ImageOK->SetBounds(
        geometry.okBox.x(), geometry.okBox.y(), OkBoxSize.width(), OkBoxSize.height());
    ImageOK->onMouseDown = [this](Qt::MouseButton button, int, int) {
        if (button == Qt::LeftButton)
            OnOkClicked();
    };

    titleLabel = MakeLabel(this, QString(), { FieldLeft, 8 }, BubbleFont(10), LineFieldWidth);
    titleLabel->setObjectName(QStringLiteral("Label10"));
    limitHintLabel = MakeLabel(this,
        QStringLiteral("Soronként max. 43 karakter  (sor eleji ? jellel 'sorközép' megjelenítés)"),
        { FieldLeft, 28 }, BubbleFont(), LineFieldWidth);
    limitHintLabel->setObjectName(QStringLiteral("Label11"));
    // The fields show the lines in the font they are measured in.
    const QFont lineFont = BubbleFont(10);
    // Pointers to the member pointers, so the loop can assign the fields it creates.
    std::array<QLineEdit**, 3> fields { &infsor1, &infsor2, &infsor3 };
    const std::array<const char*, 3> names { "infsor1", "infsor2", "infsor3" };
    const std::array<QString, 3> captions { QStringLiteral("1. sor"), QStringLiteral("2. sor"),
        QStringLiteral("3. sor") };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        *fields[i] = MakeField(
            this, names[i], { FieldLeft, LineFieldTops[i], LineFieldWidth, FieldHeight }, lineFont);
        MakeLabel(this, captions[i], { 6, LineFieldTops[i] + 3 }, BubbleFont());
    }
    messageLabel = MakeLabel(this, QString(), geometry.message, BubbleFont(), LineFieldWidth);
    messageLabel->setObjectName(QStringLiteral("Label9"));
    SetTextColor(*messageLabel, colors::Red);

    // Placed over exactly the same rectangle as ImageOK, so a click anywhere on the caption counts
    // as OK.
    auto* okLabel = new ClickLabel(QStringLiteral("Fejléc OK"), this);
    okLabel->setFont(BubbleFont());
    okLabel->setAlignment(Qt::AlignCenter);
    okLabel->setGeometry(QRect(geometry.okBox, OkBoxSize));
    okLabel->onMouseDown = [this] { OnOkClicked(); };
    // Kept so that TForm10 and TForm11 can reach the caption through OkLabel().
    m_okLabel = okLabel;
}

void CommentBubbleForm::FillCommentLines(const files::GameHeader& header)
{
    infsor1->setText(ReadField(header.commentLines[0]));
    infsor2->setText(ReadField(header.commentLines[1]));
    infsor3->setText(ReadField(header.commentLines[2]));
}

// The tail tip lies 125 pixels left of the right edge, at x = 481 - 125 = 356, and at the height
// given by the geometry.
QPoint CommentBubbleForm::TailTip() const { return { BubbleWidth - 125, m_geometry.tipY }; }

// Paints a white background, then a yellow rounded box with a red border down to bubbleBottom,
// then a triangular tail whose base runs from x 401 to 441 just above the box bottom, down to the
// tip at x 356.
void CommentBubbleForm::DrawBubble()
{
    auto& c = Image1->canvas();
    const int w = BubbleWidth;
    const int b = m_geometry.bubbleBottom;
    c.penColor = colors::White;
    c.brushColor = colors::White;
    c.FillRect(0, 0, w, m_geometry.height);
    c.penColor = colors::Red;
    c.brushColor = colors::Yellow;
    c.RoundRect(0, 0, w, b, 25, 25);
    const QPoint tail0(w - 80, b - 1);
    const QPoint tail1(w - 40, b - 1);
    c.Polygon({ tail0, tail1, TailTip() });
    // Opens the box's border where the tail joins it.
    c.penColor = colors::Yellow;
    c.MoveTo(tail0.x(), tail0.y());
    c.LineTo(tail1.x(), tail1.y());

    auto& ok = ImageOK->canvas();
    ok.penColor = colors::Black;
    ok.brushColor = colors::Cream;
    ok.Rectangle(0, 0, OkBoxSize.width(), OkBoxSize.height());
    // The second, inset rectangle doubles the box's border to two pixels.
    ok.Rectangle(1, 1, OkBoxSize.width() - 1, OkBoxSize.height() - 1);
    // The window shape is taken from the picture only after every part has been drawn.
    SetShapeFromPicture(c.Image());
}

int CommentBubbleForm::RunAt(QPoint place, files::GameHeader& header)
{
    SetPlace(place.x(), place.y());
    // Set only for the length of the modal loop; OnOkClicked returns without acting while it is
    // null.
    m_header = &header;
    const int result = ShowModal();
    m_header = nullptr;
    return result;
}

void CommentBubbleForm::StoreCommentLinesAndClose(files::GameHeader& header)
{
    const std::array<QLineEdit*, 3> fields { infsor1, infsor2, infsor3 };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!StoreCommentLine(header, i, *fields[i])) {
            messageLabel->setText(QStringLiteral("%1. sor túl hosszú, méretre szabva").arg(i + 1));
            SetModalResult(RepeatResult);
            return;
        }
    }
    CompactCommentLines(header);
    SetModalResult(platform::mrOk);
}

// Overridden with nothing, so the usual reject path cannot close the form.
void CommentBubbleForm::reject()
{
    // No cancel: only "Fejléc OK" with valid content ends the dialog.
}

TForm10::TForm10(QWidget* parent)
    : CommentBubbleForm({ 297, 201, 239, { 205, 144 }, { FieldLeft, 168 } }, parent)
{
    setObjectName(QStringLiteral("TForm10"));
    LabelOK = OkLabel();
    LabelOK->setObjectName(QStringLiteral("LabelOK"));
}

void TForm10::Fill(const files::GameHeader& header) { FillCommentLines(header); }

// Places the form so that the tail tip lands 5 pixels right of and below the button's top-left
// corner, with the button given relative to the window's client origin.
int TForm10::ShowModalFor(
    const QWidget& mainWindow, const QRect& tovabbButton, files::GameHeader& header)
{
    titleLabel->setText(QStringLiteral("KOMMENTÁR REJTVÉNYHEZ"));
    DrawBubble();
    const QPoint origin = board_ui::ClientOrigin(mainWindow);
    const QPoint tip = TailTip();
    return RunAt({ origin.x() + tovabbButton.left() - tip.x() + 5,
                     origin.y() + tovabbButton.top() - tip.y() + 5 },
        header);
}

void TForm10::OnOkClicked()
{
    if (!m_header)
        return;
    // Cleared first, so an earlier refusal does not stay on screen once the input passes or a
    // different refusal replaces it.
    messageLabel->clear();
    StoreCommentLinesAndClose(*m_header);
}

TForm11::TForm11(QWidget* parent)
    : CommentBubbleForm({ 357, 307, 347, { 205, 240 }, { FieldLeft, 272 } }, parent)
{
    setObjectName(QStringLiteral("TForm11"));
    const QFont font = BubbleFont();
    MakeLabel(this, QStringLiteral("Sakkjátszma fejléc-információi *"), { FieldLeft, 140 }, font);
    MakeLabel(this, QStringLiteral("Server játékos neve"), { FieldLeft, 160 }, font);
    MakeLabel(this, QStringLiteral(" Kliens játékos neve"), { 272, 160 }, font);
    ServerNev = MakeField(this, "ServerNev", { FieldLeft, 176, 169, FieldHeight }, font);
    KliensNev = MakeField(this, "KliensNev", { 272, 176, 169, FieldHeight }, font);
    MakeLabel(this, QStringLiteral("* Játszmavisszatöltéskor csak a sakkórák hatásosak"),
        { FieldLeft, 200 }, font);
    ServerOra = MakeField(this, "ServerOra", { FieldLeft, 224, 57, FieldHeight }, font);
    KliensOra = MakeField(this, "KliensOra", { 384, 224, 57, FieldHeight }, font);
    MakeLabel(this, QStringLiteral(" hh:mm:ss"), { 100, 227 }, font);
    MakeLabel(this, QStringLiteral(" hh:mm:ss"), { 322, 227 }, font);
    Label_OK = OkLabel();
    Label_OK->setObjectName(QStringLiteral("Label_OK"));
}

void TForm11::Fill(const files::GameHeader& header)
{
    ServerNev->setText(ReadField(header.serverName));
    KliensNev->setText(ReadField(header.clientName));
    ServerOra->setText(ReadField(header.serverClock));
    KliensOra->setText(ReadField(header.clientClock));
    FillCommentLines(header);
}

int TForm11::ShowModalFor(
    const QWidget& mainWindow, const QRect& mentesButton, files::GameHeader& header)
{
    // Makes the OK box and its caption visible on every call.
    Label_OK->setVisible(true);
    ImageOK->setVisible(true);
    titleLabel->setText(QStringLiteral("KOMMENTÁR  JÁTSZMÁHOZ"));
    DrawBubble();
    const QPoint origin = board_ui::ClientOrigin(mainWindow);
    const QPoint tip = TailTip();
    // Here the tip lands 5 pixels left of the button's right edge and 5 pixels below its top.
    return RunAt({ origin.x() + mentesButton.left() + mentesButton.width() - tip.x() - 5,
                     origin.y() + mentesButton.top() - tip.y() + 5 },
        header);
}

void TForm11::OnOkClicked()
{
    if (!m_header)
        return;
    messageLabel->clear();
    const std::string server = Trimmed(*ServerNev);
    const std::string client = Trimmed(*KliensNev);
    const std::string serverClock = Trimmed(*ServerOra);
    const std::string clientClock = Trimmed(*KliensOra);
    const std::string_view refusal
        = NamesAndClocksRefusal(server, client, serverClock, clientClock);
    if (!refusal.empty()) {
        messageLabel->setText(
            QString::fromUtf8(refusal.data(), static_cast<qsizetype>(refusal.size())));
        SetModalResult(RepeatResult);
        return;
    }
    // The names and clocks are written before the comment lines, so if a comment line is then
    // shortened, the header already holds the new names and clocks while the dialog asks again.
    files::SetNamesAndClocks(*m_header, server, client, serverClock, clientClock);
    StoreCommentLinesAndClose(*m_header);
}

// Unlike the comment bubbles, this form has no tail; its shape is the rounded box alone.
TForm12::TForm12(QWidget* parent)
    : platform::BubbleForm(QSize(514, 260), QRect(0, 0, 504, 225), parent)
{
    setObjectName(QStringLiteral("TForm12"));
    setWindowTitle(QStringLiteral("Form12  Head_info"));
    ImageCancel = new platform::ImageControl(this);
    ImageCancel->setObjectName(QStringLiteral("ImageCancel"));
    ImageCancel->SetBounds(474, 8, 20, 20);
    ImageCancel->SetTransparent(true);
    ImageCancel->onMouseDown = [this](Qt::MouseButton button, int, int) {
        if (button == Qt::LeftButton)
            OnCancelClicked();
    };

    const QFont font = BubbleFont();
    MakeLabel(
        this, QStringLiteral("Az aktuális fájl fejléc információi"), { 20, 12 }, BubbleFont(10));
    const std::array<QString, 3> captions { QStringLiteral("sor1:"), QStringLiteral("sor2:"),
        QStringLiteral("sor3:") };
    std::array<QLabel**, 3> lines { &commentLine1, &commentLine2, &commentLine3 };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The rows are 22 pixels apart: tops 42, 64 and 86, with each caption 2 pixels lower.
        const int top = 42 + 22 * static_cast<int>(i);
        MakeLabel(this, captions[i], { 20, top + 2 }, font);
        *lines[i] = MakeLabel(this, QString(), { 60, top }, BubbleFont(10), 420);
    }
    MakeLabel(this, QStringLiteral("Név/Sakkóra adatok"), { 20, 122 }, BubbleFont(10));
    MakeLabel(this, QStringLiteral("Server oldal"), { 20, 148 }, font);
    MakeLabel(this, QStringLiteral("Kliens oldal"), { 20, 172 }, font);
    serverNameLabel = MakeLabel(this, QString(), { 110, 148 }, font, 200);
    clientNameLabel = MakeLabel(this, QString(), { 110, 172 }, font, 200);
    serverClockLabel = MakeLabel(this, QString(), { 330, 148 }, font, 100);
    clientClockLabel = MakeLabel(this, QString(), { 330, 172 }, font, 100);
    // Object names are assigned from one table once every label exists; the comment-line labels
    // only exist after the loop.
    const std::array<std::pair<QLabel*, const char*>, 7> names { { { commentLine1, "Label5" },
        { commentLine2, "Label6" }, { commentLine3, "Label7" }, { serverNameLabel, "Label11" },
        { clientNameLabel, "Label12" }, { serverClockLabel, "Label13" },
        { clientClockLabel, "Label14" } } };
    for (const auto& [label, name] : names)
        label->setObjectName(QString::fromLatin1(name));
}

void TForm12::Draw()
{
    auto& c = Image1->canvas();
    const QSize size = c.Size();
    c.penColor = colors::White;
    c.brushColor = colors::White;
    c.FillRect(0, 0, size.width(), size.height());
    c.penColor = colors::Red;
    c.brushColor = colors::Cream;
    // The rounded box fills the whole canvas, whatever size it was given.
    c.RoundRect(0, 0, size.width(), size.height(), 25, 25);

    auto& x = ImageCancel->canvas();
    x.penColor = colors::Black;
    x.brushColor = colors::Cream;
    // The cancel box is transparent, so only this rounded square and the red X show.
    x.RoundRect(0, 0, x.Size().width(), x.Size().height(), 10, 10);
    x.font = { QStringLiteral("Arial"), 11, true, colors::Red };
    x.TextOut(5, 1, QStringLiteral("X"));
    SetShapeFromPicture(c.Image());
}

void TForm12::Fill(const files::GameHeader& header)
{
    commentLine1->setText(ReadField(header.commentLines[0]));
    commentLine2->setText(ReadField(header.commentLines[1]));
    commentLine3->setText(ReadField(header.commentLines[2]));
    serverNameLabel->setText(ReadField(header.serverName));
    clientNameLabel->setText(ReadField(header.clientName));
    auto clock = [](const files::ClockField& field) {
        const QString text = ReadField(field);
        // An empty clock field is shown as "00:00:00" rather than left blank.
        return text.isEmpty() ? QStringLiteral("00:00:00") : text;
    };
    serverClockLabel->setText(clock(header.serverClock));
    clientClockLabel->setText(clock(header.clientClock));
}

// Draws and fills on every call, so each showing reflects the header as it is now, at a fixed
// offset of (210, 350) from the client origin.
void TForm12::ShowHeaderInfo(const QWidget& mainWindow, const files::GameHeader& header)
{
    Draw();
    Fill(header);
    const QPoint origin = board_ui::ClientOrigin(mainWindow);
    SetPlace(origin.x() + 210, origin.y() + 350);
    ShowModal();
}

// Sets mrCancel; no other code in this form sets a result.
void TForm12::OnCancelClicked() { SetModalResult(platform::mrCancel); }

} // namespace editor
