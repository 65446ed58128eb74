/*
 * Builds and runs the main window's modal dialogs: the promotion picker, the resign/draw dialog,
 * the yes/no bubble and the picture windows. Each is placed from the main window's client origin
 * and draws its picture on the Image1 canvas, and the bubble forms take their window shape from
 * that picture. It then runs ShowModal, whose mouse and button handlers end the loop with a result
 * code. The asking method maps that code to its answer, using FirstAnswer, SecondAnswer or
 * platform::mrCancel.
 */
#include "board_ui/dialogs.h"

#include "game/move_list.h"
#include "resources/piece_images.h"

namespace board_ui {

namespace colors = platform::colors;

namespace {

// How the two-button dialogs end besides platform::mrCancel (a click on neither answer, or a
// refused draw).
constexpr int FirstAnswer = 10;
constexpr int SecondAnswer = 20;

} // namespace

QPoint ClientOrigin(const QWidget& mainWindow) { return mainWindow.mapToGlobal(QPoint(0, 0)); }

// Columns 0..3 give an x offset of 21 + 50 * column and columns 4..7 give 286 - 50 * (7 - column),
// so column 2 gives 121 and column 6 gives 236. The top row sits at y 71 and the bottom row at
// 336. The triangle runs from the strip's edge at y 25 or 49 to the window's edge, at the strip's
// left or right end.
PickerPlacement PromotionPlacement(int column, bool topRow)
{
    PickerPlacement p;
    const bool left = column <= 3;
    p.window = QPoint(left ? 21 + 50 * column : 286 - 50 * (7 - column), topRow ? 71 : 336);
    if (topRow)
        p.triangle = left
            ? std::array<QPoint, 3> { QPoint(37, 25), QPoint(25, 5), QPoint(50, 25) }
            : std::array<QPoint, 3> { QPoint(75, 25), QPoint(100, 5), QPoint(88, 25) };
    else
        p.triangle = left
            ? std::array<QPoint, 3> { QPoint(37, 49), QPoint(25, 70), QPoint(50, 49) }
            : std::array<QPoint, 3> { QPoint(75, 49), QPoint(100, 70), QPoint(88, 49) };
    return p;
}

TForm2::TForm2(QWidget* parent)
    : platform::BubbleForm(QSize(175, 75), QRect(25, 0, 125, 75), parent)
{
    setObjectName(QStringLiteral("TForm2"));
    Image1->onMouseUp = [this](Qt::MouseButton, int x, int) { OnPictureReleased(x); };
}

game::PromotionChoice TForm2::PickPromotion(const QWidget& mainWindow,
    const resources::PieceImageSet* images, bool white, int column, bool topRow)
{
    const PickerPlacement place = PromotionPlacement(column, topRow);
    SetPlace(ClientOrigin(mainWindow).x() + place.window.x(),
        ClientOrigin(mainWindow).y() + place.window.y());
    auto& c = Image1->canvas();
    c.penColor = colors::White;
    c.brushColor = colors::White;
    c.FillRect(0, 0, 125, 75);
    // All four possible pointers (left or right end, top or bottom) are painted white before the
    // current one is drawn red on yellow.
    for (const bool top : { true, false })
        for (const int col : { 0, 7 }) {
            const auto other = PromotionPlacement(col, top).triangle;
            c.Polygon({ other.begin(), other.end() });
        }
    c.penColor = colors::Red;
    c.brushColor = colors::Yellow;
    c.Polygon({ place.triangle.begin(), place.triangle.end() });
    c.RoundRect(0, 25, 125, 50, 20, 20);
    if (images)
        for (int i = 0; i < 4; ++i)
            c.Draw(25 * i, 25, images->Promotion(i + 1 + (white ? 0 : 6)));
    // The picture sits 25 pixels in from the form's left edge, as the image rectangle given in the
    // constructor places it.
    SetShapeFromPicture(c.Image(), QPoint(25, 0));
    // Every cell of the strip takes a release, also where a picture's white shows through.
    setMask(mask().united(QRect(25, 25, 125, 25)));
    // This is reset before each show, so a close without a release returns Cancel.
    m_choice = game::PromotionChoice::Cancel;
    ShowModal();
    return m_choice;
}

void TForm2::OnPictureReleased(int x)
{
    // The strip's cells from the left: rook, bishop, queen, knight, then the empty cancel cell.
    m_choice = x >= 1 && x <= 124 ? static_cast<game::PromotionChoice>(x / 25 + 1)
                                  : game::PromotionChoice::Cancel;
    // Every release ends the modal loop with mrOk, and the answer is carried in m_choice.
    SetModalResult(platform::mrOk);
}

TForm3::TForm3(QWidget* parent)
    : platform::Form(parent)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowFlags(
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(251, 105);
    resignButton = new QPushButton(QStringLiteral("Feladom"), this);
    resignButton->setObjectName(QStringLiteral("Button1"));
    resignButton->setGeometry(32, 24, 75, 25);
    drawButton = new QPushButton(QStringLiteral("Döntetlen"), this);
    drawButton->setObjectName(QStringLiteral("Button2"));
    drawButton->setGeometry(128, 24, 75, 25);
    onlyResignRemark = new QLabel(this);
    onlyResignRemark->setObjectName(QStringLiteral("Label1"));
    onlyResignRemark->setGeometry(48, 56, 200, 16);
    onlyResignRemark->setFont(
        platform::MakeQFont({ QStringLiteral("Arial"), 8, true, colors::Black }));
    connect(resignButton, &QPushButton::clicked, this, [this] { SetModalResult(FirstAnswer); });
    // While only resigning is allowed the draw button closes like a cancel.
    connect(drawButton, &QPushButton::clicked, this,
        [this] { SetModalResult(m_onlyResign ? platform::mrCancel : SecondAnswer); });
}

std::optional<game::Declaration> TForm3::AskResignOrDraw(
    const QWidget& mainWindow, bool whiteToMove, bool onlyResign)
{
    m_onlyResign = onlyResign;
    onlyResignRemark->setText(
        onlyResign ? QStringLiteral("Csak a Feladás választható") : QString());
    const QPoint origin = ClientOrigin(mainWindow);
    SetPlace(origin.x() + 440, origin.y() + 485);
    setWindowTitle(
        QString::fromStdString(game::SideToMoveText(whiteToMove ? rules::White : rules::Black)));
    // Any other result, such as mrCancel from the draw button under onlyResign, gives nothing.
    switch (ShowModal()) {
    case FirstAnswer:
        return game::Declaration::Resign;
    case SecondAnswer:
        return game::Declaration::Draw;
    default:
        return std::nullopt;
    }
}

BubbleLayout YesNoLayout(int cx, int cy, int tailToggle)
{
    BubbleLayout l {};
    l.h = cy + 4;
    l.textWidth = std::min(cx, 230 - 2 * l.h);
    const int o = l.textWidth + 10;
    l.width = l.textWidth + 2 * l.h + 20;
    l.height = cy + 2 * l.h + 10;
    l.yesOrigin = QPoint(o, 3);
    l.noOrigin = QPoint(o + l.h + 5, 3);
    l.tail[0] = QPoint(l.width - 2 * l.h - 10, l.height - 2 * l.h - 1);
    l.tail[1] = QPoint(l.width - l.h - 6, l.height - 2 * l.h - 1);
    l.tail[2] = tailToggle == 0 ? QPoint(l.width - 1, l.height - l.h - 1)
                                : QPoint(l.width - 100, l.height - 1);
    return l;
}

TForm4::TForm4(QWidget* parent)
    : platform::BubbleForm(QSize(250, 95), QRect(0, 0, 250, 95), parent)
{
    setObjectName(QStringLiteral("TForm4"));
    Image1->onMouseDown = [this](Qt::MouseButton, int x, int y) { OnPicturePressed(x, y); };
}

bool TForm4::AskYesNo(const QWidget& mainWindow, const QString& question, int top, int left)
{
    m_question = question;
    const QPoint origin = ClientOrigin(mainWindow);
    auto& c = Image1->canvas();
    c.font = { QStringLiteral("Arial"), 8, true, colors::Black };
    const QSize extent = c.TextExtent(question);
    m_layout = YesNoLayout(extent.width(), extent.height(), m_tailToggle);
    const BubbleLayout& l = m_layout;
    SetClientSize(l.width, l.height);
    Image1->SetBounds(0, 0, l.width, l.height);
    c.penColor = colors::White;
    c.brushColor = colors::White;
    c.FillRect(0, 0, l.width, l.height);
    c.brushColor = colors::Yellow;
    c.penColor = colors::Red;
    c.RoundRect(0, 0, l.width, l.height - 2 * l.h, 10, 10);
    c.brushColor = colors::Cream;
    c.penColor = colors::Black;
    c.RoundRect(l.yesOrigin.x(), 3, l.yesOrigin.x() + l.h, l.h + 3, 8, 8);
    c.RoundRect(l.noOrigin.x(), 3, l.noOrigin.x() + l.h, l.h + 3, 8, 8);
    c.brushColor = colors::Yellow;
    c.TextOut(5, 5, question);
    c.brushColor = colors::Cream;
    c.TextOut(l.textWidth + 18, 5, QStringLiteral("I"));
    c.TextOut(l.textWidth + l.h + 21, 5, QStringLiteral("N"));
    c.brushColor = colors::Yellow;
    c.penColor = colors::Red;
    c.Polygon({ l.tail[0], l.tail[1], l.tail[2] });
    c.penColor = colors::Yellow;
    c.MoveTo(l.tail[0].x(), l.tail[0].y());
    c.LineTo(l.tail[1].x(), l.tail[1].y());
    SetShapeFromPicture(c.Image());
    // Puts the tail's tip 5 pixels right of and below (left, top) in client pixels.
    SetPlace(origin.x() + left - l.tail[2].x() + 5, origin.y() + top - l.tail[2].y() + 5);
    m_tailToggle = 1 - m_tailToggle;
    int result = platform::mrCancel;
    do
        result = ShowModal();
    while (result == platform::mrCancel);
    return result == FirstAnswer;
}

void TForm4::OnPicturePressed(int x, int y)
{
    const int h = m_layout.h;
    // A press counts only strictly inside the h-by-h square from o, so one on its border hits
    // neither button.
    auto inside
        = [h, x, y](QPoint o) { return o.x() < x && x < o.x() + h && o.y() < y && y < o.y() + h; };
    SetModalResult(inside(m_layout.yesOrigin) ? FirstAnswer
            : inside(m_layout.noOrigin)       ? SecondAnswer
                                              : platform::mrCancel);
}

// Any press on the picture ends the modal loop with mrCancel.
PictureDialog::PictureDialog(const char* name, QWidget* parent)
    : platform::Form(parent)
{
    setObjectName(QString::fromLatin1(name));
    Image1 = new platform::ImageControl(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->onMouseDown = [this](Qt::MouseButton, int, int) { OnPicturePressed(); };
}

} // namespace board_ui
