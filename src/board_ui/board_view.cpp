/*
 * Draws the board picture on two image controls: a 450-pixel board with its caption, coordinate
 * margins, corner icons and frame, and a separate file-letter bar laid over the board's lower
 * margin. Squares are addressed by file and rank and turned into display cells by CellOf, so the
 * whiteAtBottom flag alone decides the flip for squares, pieces, pick-up frames and clicks.
 * RedrawBoard paints the whole look in a fixed order. The other methods repaint single squares,
 * pieces, the arrow or a corner icon over what is already there. Caption fitting does not touch
 * the canvas; FitCaption only needs a measuring callback.
 */
#include "board_ui/board_view.h"

#include "board_ui/arrow_geometry.h"
#include "platform/image_control.h"
#include "resources/piece_images.h"

#include <QFontMetrics>

#include <algorithm>

namespace board_ui {

namespace colors = platform::colors;

namespace {

// With a1 as file 0, rank 0 the sum is even, so a1 is dark.
bool IsLight(int file, int rank) { return (file + rank) % 2 == 1; }

void Line(platform::Canvas& c, int x0, int y0, int x1, int y1)
{
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
}

// The two halves of a text, cut at the blank nearest its middle (in the middle without one).
QStringList Halves(const QString& text)
{
    const qsizetype middle = text.size() / 2;
    qsizetype cut = -1;
    // The search grows outward from the middle, checking right before left at each distance, and
    // never looks at index 0; e.g. "ab cd ef" (middle 4) finds the blank at 5 and splits into "ab
    // cd" and "ef".
    for (qsizetype d = 0; d <= middle && cut < 0; ++d) {
        if (middle + d < text.size() && text[middle + d] == QLatin1Char(' '))
            cut = middle + d;
        else if (middle - d > 0 && text[middle - d] == QLatin1Char(' '))
            cut = middle - d;
    }
    // Without a blank the text is split at the middle, inside a word.
    if (cut < 0)
        return { text.left(middle), text.mid(middle) };
    return { text.left(cut).trimmed(), text.mid(cut + 1).trimmed() };
}

// The caption's room: between the top-left icon and the right margin, below the frame.
constexpr int CaptionLeft = 26;
constexpr int CaptionRight = 424;
constexpr int CaptionTop = 2;
constexpr int CaptionBottom = 25;

} // namespace

// How far the glyphs reach above the font's ascent, or 0 when they stay within it;
// tightBoundingRect's top is negative above the baseline.
int RiseAboveAscent(const QFontMetrics& metrics, const QString& text)
{
    return std::max(0, -metrics.tightBoundingRect(text).top() - metrics.ascent());
}

QSize CaptionLineExtent(platform::CanvasFont font, const QString& text, int size)
{
    font.size = size;
    const QFontMetrics metrics(platform::MakeQFont(font));
    const QSize cell = metrics.size(0, text);
    return { cell.width(), cell.height() + RiseAboveAscent(metrics, text) };
}

// One line is tried first, shrinking from baseSize down to minSingle. If none fits, the two halves
// are tried from min(baseSize, minSingle+1) downward until both fit within room side by side and
// within height stacked. E.g. base 10, minSingle 8 tries 10, 9 and 8 on one line, then two lines
// from 9.
CaptionFit FitCaption(const QString& text, int baseSize, int room, int height,
    const std::function<QSize(const QString&, int size)>& extent, int minSingle)
{
    for (int size = baseSize; size >= minSingle; --size)
        if (extent(text, size).width() <= room)
            return { size, { text } };
    const QStringList halves = Halves(text);
    auto fits = [&](int size) {
        const QSize a = extent(halves[0], size);
        const QSize b = extent(halves[1], size);
        return std::max(a.width(), b.width()) <= room && a.height() + b.height() <= height;
    };
    int size = std::min(baseSize, minSingle + 1);
    // The search stops at size 5 and returns it even if the halves still do not fit.
    while (size > 5 && !fits(size))
        --size;
    return { size, halves };
}

// Any value other than 1 means black at the bottom: the files are mirrored and rank 0 is the top
// row; with white at bottom rank 7 is row 0.
DisplayCell CellOf(int file, int rank, int whiteAtBottom)
{
    if (whiteAtBottom == 1)
        return { file, 7 - rank };
    return { 7 - file, rank };
}

// This is the inverse of CellOf for a click in the 400-pixel playing area that starts 25 pixels
// in; e.g. x=130, y=80 gives column 2, row 1, so file 2, rank 6 with white at bottom.
std::optional<std::pair<int, int>> PixelToSquare(int x, int y, int whiteAtBottom)
{
    if (x < 25 || x > 424 || y < 25 || y > 424)
        return std::nullopt;
    const int column = (x - 25) / 50;
    const int row = (y - 25) / 50;
    if (whiteAtBottom == 1)
        return std::pair { column, 7 - row };
    return std::pair { 7 - column, row };
}

// The picture number is the kind, plus 6 for a non-positive (black) code, plus 12 on a dark
// square; e.g. code -3 on a dark square gives 3+6+12 = 21.
int BoardPictureNumber(int pieceCode, bool lightSquare)
{
    const int kind = pieceCode < 0 ? -pieceCode : pieceCode;
    const int base = (pieceCode > 0 ? 0 : 6) + (lightSquare ? 0 : 12);
    return base + kind;
}

QImage MakeHintIcon()
{
    platform::Canvas icon({ 23, 23 });
    icon.penColor = colors::White;
    icon.brushColor = colors::White;
    icon.Rectangle(0, 0, 23, 23);
    icon.penColor = colors::Teal;
    icon.brushColor = colors::Teal;
    // The teal dot sits inside a white square so that the white corner pixel becomes the
    // transparent colour.
    icon.Ellipse(5, 5, 18, 18);
    // Like every picture, the icon leaves out the colour of its bottom-left pixel.
    return platform::WithTransparentColor(icon.Image(), icon.Pixel(0, 22));
}

namespace {

platform::ImageControl* MakeImage(QWidget& window, const char* name, QRect bounds)
{
    auto* image = new platform::ImageControl(&window);
    image->setObjectName(QString::fromLatin1(name));
    image->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    return image;
}

} // namespace

// m_board and m_fileBar are taken from the controls' canvases, so the controls must be built
// first, which rests on member declaration order.
BoardView::BoardView(QWidget& window)
    : boardImage(MakeImage(window, "Image1", QRect(16, 16, 450, 450)))
    // Made after the board, so it lies over the board's lower margin.
    , fileLetterBar(MakeImage(window, "Image5", QRect(41, 442, 400, 22)))
    , m_board(boardImage->canvas())
    , m_fileBar(fileLetterBar->canvas())
{
}

void BoardView::SetMouseHandlers(std::function<void(Qt::MouseButton, int x, int y)> down,
    std::function<void(Qt::MouseButton, int x, int y)> up)
{
    boardImage->onMouseDown = std::move(down);
    boardImage->onMouseUp = std::move(up);
}

// The colour comes from the file and rank rather than the display cell, so flipping the board
// keeps each square's colour; FillRect takes opposite corners 50 pixels apart.
void BoardView::DrawSquare(int file, int rank, int whiteAtBottom)
{
    const DisplayCell cell = CellOf(file, rank, whiteAtBottom);
    const QColor color = IsLight(file, rank) ? colors::Cream : colors::BtnShadow;
    m_board.penColor = color;
    m_board.brushColor = color;
    m_board.FillRect(
        25 + 50 * cell.column, 25 + 50 * cell.row, 75 + 50 * cell.column, 75 + 50 * cell.row);
}

// Digits run 8 to 1 down the left margin with white at bottom and 1 to 8 otherwise; the pen, brush
// and font are whatever the canvas holds, so DrawCoordinates sets them first.
void BoardView::DrawRankDigits(int whiteAtBottom)
{
    for (int i = 0; i < 8; ++i) {
        m_board.FillRect(0, 25 + 50 * i, 25, 75 + 50 * i);
        const QChar digit = QChar(static_cast<char16_t>(whiteAtBottom == 1 ? u'8' - i : u'1' + i));
        m_board.TextOut(9, 40 + 50 * i, QString(digit));
    }
}

// With black at the bottom the bar turns dark with white letters, running h to a.
void BoardView::DrawFileLetters(int whiteAtBottom)
{
    m_fileBar.font.name = QStringLiteral("Arial");
    m_fileBar.font.size = 10;
    m_fileBar.font.bold = true;
    const QColor back = whiteAtBottom == 1 ? colors::White : colors::BtnShadow;
    m_fileBar.font.color = whiteAtBottom == 1 ? colors::DkShadow3D : colors::White;
    m_fileBar.penColor = back;
    m_fileBar.brushColor = back;
    m_fileBar.FillRect(0, 0, 400, 22);
    for (int i = 0; i < 8; ++i) {
        const QChar letter = QChar(static_cast<char16_t>(whiteAtBottom == 1 ? u'a' + i : u'h' - i));
        m_fileBar.TextOut(50 * i + 22, 3, QString(letter));
    }
}

// The order matters: the caption and the corner icons paint over margins that DrawCoordinates
// filled, and the frames and ticks come last, over everything.
void BoardView::RedrawBoard(const BoardLook& look)
{
    DrawEmptySquares(look);
    DrawCoordinates(look);
    DrawCaption(look);
    DrawCornerIcons(look);
    DrawFrames();
    DrawCornerTicks(look);
}

void BoardView::DrawEmptySquares(const BoardLook& look)
{
    for (int f = 0; f < 8; ++f)
        for (int r = 0; r < 8; ++r)
            DrawSquare(f, r, look.whiteAtBottom);
}

void BoardView::DrawCoordinates(const BoardLook& look)
{
    // This 10-point font is also the caption's base size.
    m_board.font = { QStringLiteral("Arial"), 10, true, colors::DkShadow3D };
    m_board.brushColor = colors::White;
    m_board.penColor = colors::White;
    DrawRankDigits(look.whiteAtBottom);
    m_board.FillRect(0, 425, 450, 450);
    DrawFileLetters(look.whiteAtBottom);
}

void BoardView::DrawCaption(const BoardLook& look)
{
    m_board.FillRect(0, 0, 450, 25);
    QString caption;
    // Phase 1 is the editor. Phase 2 shows the puzzle title when there are problem moves, and
    // otherwise the demo or analysis text. Any other phase leaves the strip blank.
    if (look.workPhase == 1)
        caption = QStringLiteral("Pozíció szerkesztése");
    else if (look.workPhase == 2)
        caption = look.problemMoveCount > 0 ? look.puzzleTitle
            : look.demoMode                 ? QStringLiteral("DEMO   mód")
                                            : QStringLiteral("Elemzés (Lépés/Visszalépés)");
    if (caption.isEmpty())
        return;
    // A long puzzle title is made to fit rather than cut at both ends.
    const int baseSize = m_board.font.size;
    // Lines are measured with the accents that rise above the text cell, so that no accent
    // of a capital is drawn under the frame or under the next line's cell.
    const platform::CanvasFont font = m_board.font;
    const CaptionFit fit
        = FitCaption(caption, baseSize, CaptionRight - CaptionLeft, CaptionBottom - CaptionTop,
            [font](const QString& text, int size) { return CaptionLineExtent(font, text, size); });
    m_board.font.size = fit.size;
    const QFontMetrics metrics(platform::MakeQFont(m_board.font));
    if (fit.lines.size() == 1) {
        const int rise = RiseAboveAscent(metrics, caption);
        // A single line at full size sits near the top, at least 5 pixels down; a shrunk line is
        // centred in what remains of the strip under its rise.
        const int y = fit.size == baseSize ? std::max(5, CaptionTop + rise)
                                           : CaptionTop + rise
                + (CaptionBottom - CaptionTop - m_board.TextExtent(caption).height() - rise) / 2;
        m_board.TextOut((450 - m_board.TextExtent(caption).width()) / 2, y, caption);
    } else {
        // Two lines are stacked from the top, each pushed down first by its own rise and then by
        // its full height.
        int y = CaptionTop;
        for (const QString& line : fit.lines) {
            const QSize extent = m_board.TextExtent(line);
            y += RiseAboveAscent(metrics, line);
            m_board.TextOut((450 - extent.width()) / 2, y, line);
            y += extent.height();
        }
    }
    // The size is restored so that later text and the next caption start from the base size again.
    m_board.font.size = baseSize;
}

void BoardView::DrawCornerIcons(const BoardLook& look)
{
    // The right margin is cleared with the brush left white by the earlier steps; then hints go
    // bottom-left, sound bottom-right, and the analysis icon top-left on a white patch.
    m_board.FillRect(425, 0, 450, 450);
    if (look.moveHintsOn && !m_hintIcon.isNull())
        m_board.Draw(1, 426, m_hintIcon);
    if (look.soundOn && m_images)
        m_board.Draw(426, 426, m_images->SoundIcon());
    m_board.brushColor = colors::White;
    m_board.penColor = colors::White;
    m_board.FillRect(2, 2, 25, 25);
    if (look.analysisMode && m_images)
        m_board.Draw(2, 2, m_images->SolverOptionIcon());
}

// A black one-pixel frame around the playing area, then a two-pixel shadow border around the whole
// picture.
void BoardView::DrawFrames()
{
    m_board.penColor = colors::Black;
    m_board.MoveTo(24, 24);
    m_board.LineTo(425, 24);
    m_board.LineTo(425, 425);
    m_board.LineTo(24, 425);
    m_board.LineTo(24, 24);

    m_board.penColor = colors::BtnShadow;
    Line(m_board, 0, 0, 449, 0);
    Line(m_board, 1, 1, 448, 1);
    Line(m_board, 449, 0, 449, 449);
    Line(m_board, 448, 1, 448, 448);
    Line(m_board, 449, 449, 0, 449);
    Line(m_board, 448, 448, 1, 448);
    Line(m_board, 0, 448, 0, 0);
    Line(m_board, 1, 448, 1, 1);
}

void BoardView::DrawCornerTicks(const BoardLook& look)
{
    // The pen is still the shadow colour set by DrawFrames, so these marks match the border.
    if (look.networkMode || look.workPhase == 2) {
        Line(m_board, 5, 425, 20, 425);
        Line(m_board, 24, 430, 24, 445);
        Line(m_board, 430, 425, 445, 425);
        Line(m_board, 425, 430, 425, 445);
    }
    // The top-left marks appear only for a puzzle outside network mode; that corner then gets the
    // analysis icon or a white patch again.
    if (!look.networkMode && look.workPhase == 2 && look.problemMoveCount > 0) {
        Line(m_board, 5, 24, 20, 24);
        Line(m_board, 24, 5, 24, 20);
        m_board.brushColor = colors::White;
        m_board.penColor = colors::White;
        if (look.analysisMode && m_images)
            m_board.Draw(2, 2, m_images->SolverOptionIcon());
        else
            m_board.FillRect(2, 2, 24, 24);
    }
}

void BoardView::DrawPicture(int pieceCode, int file, int rank, int whiteAtBottom)
{
    // An empty square (code 0), a code that is not a valid piece, or a missing image set draws
    // nothing, and the square is not cleared here.
    if (pieceCode == 0 || !m_images || !rules::IsValidPiece(pieceCode))
        return;
    const DisplayCell cell = CellOf(file, rank, whiteAtBottom);
    m_board.Draw(25 + 50 * cell.column, 25 + 50 * cell.row,
        m_images->Board(BoardPictureNumber(pieceCode, IsLight(file, rank))));
}

// The square is repainted even when it is empty, and the piece code is returned to the caller.
int BoardView::DrawPositionSquare(
    const rules::PositionNode& position, int file, int rank, int whiteAtBottom)
{
    const int piece = position.board[rules::BoardIndex(file, rank)];
    DrawSquare(file, rank, whiteAtBottom);
    DrawPicture(piece, file, rank, whiteAtBottom);
    return piece;
}

void BoardView::DrawPieceOnSquare(int pieceCode, rules::SquareCode square, int whiteAtBottom)
{
    // Squares off the board are ignored.
    if (!rules::IsOnBoard(square))
        return;
    DrawSquare(rules::FileOf(square), rules::RankOf(square), whiteAtBottom);
    DrawPicture(pieceCode, rules::FileOf(square), rules::RankOf(square), whiteAtBottom);
}

void BoardView::DrawPosition(const rules::PositionNode& position, int whiteAtBottom)
{
    for (int f = 0; f < 8; ++f)
        for (int r = 0; r < 8; ++r)
            DrawPositionSquare(position, f, r, whiteAtBottom);
}

QWidget* BoardView::Board() const { return boardImage; }

void BoardView::DrawMoveArrow(rules::SquareCode from, rules::SquareCode to, int whiteAtBottom)
{
    // The arrow is painted on its own white canvas the size of the block and white is made
    // transparent, so only the teal polygon covers the squares; the 25-pixel shift turns
    // playing-area coordinates into picture coordinates.
    const ArrowShape shape = MoveArrow(from, to, whiteAtBottom);
    platform::Canvas arrow({ shape.width, shape.height });
    arrow.penColor = colors::White;
    arrow.brushColor = colors::White;
    arrow.FillRect(0, 0, shape.width, shape.height);
    arrow.penColor = colors::Teal;
    arrow.brushColor = colors::Teal;
    std::vector<QPoint> points;
    for (const ArrowPoint& p : shape.polygon)
        points.emplace_back(p.x, p.y);
    arrow.Polygon(points);
    m_board.Draw(shape.left + 25, shape.top + 25,
        platform::WithTransparentColor(arrow.Image(), qRgb(255, 255, 255)));
}

void BoardView::DrawPickUpFrame(int file, int rank, int whiteAtBottom, bool hintsOn,
    const std::vector<rules::SquareCode>& targets)
{
    // A red outline spans pixels x0 to x0+49 of the picked square; with hints on, a hint dot is
    // drawn 14 pixels into each target square.
    const DisplayCell cell = CellOf(file, rank, whiteAtBottom);
    const int x0 = cell.column * 50 + 25;
    const int y0 = cell.row * 50 + 25;
    auto& c = m_board;
    c.penColor = colors::Red;
    c.MoveTo(x0, y0);
    c.LineTo(x0 + 49, y0);
    c.LineTo(x0 + 49, y0 + 49);
    c.LineTo(x0, y0 + 49);
    c.LineTo(x0, y0);
    if (!hintsOn)
        return;
    for (const rules::SquareCode target : targets) {
        const DisplayCell t = CellOf(rules::FileOf(target), rules::RankOf(target), whiteAtBottom);
        c.Draw(t.column * 50 + 39, t.row * 50 + 39, m_hintIcon);
    }
}

namespace {

constexpr CornerPlace AnalysisCorner { 2, 2, 2, 2, 24, 24 };
constexpr CornerPlace SoundCorner { 426, 426, 426, 426, 448, 448 };
constexpr CornerPlace HintsCorner { 1, 426, 2, 426, 24, 448 };

} // namespace

// With an icon, it is drawn at the place's draw point; without one the corner is filled white,
// which wipes any icon drawn there before.
void BoardView::ShowCornerIcon(const QImage* icon, const CornerPlace& place)
{
    m_board.penColor = colors::White;
    m_board.brushColor = colors::White;
    if (icon)
        m_board.Draw(place.drawX, place.drawY, *icon);
    else
        m_board.FillRect(place.left, place.top, place.right, place.bottom);
}

void BoardView::ShowAnalysisIcon(bool on)
{
    // With no image set, the corner is cleared as if the option were off.
    ShowCornerIcon(on && m_images ? &m_images->SolverOptionIcon() : nullptr, AnalysisCorner);
}

void BoardView::ShowSoundIcon(bool on)
{
    ShowCornerIcon(on && m_images ? &m_images->SoundIcon() : nullptr, SoundCorner);
}

void BoardView::ShowHintsIcon(bool on) { ShowCornerIcon(on ? &m_hintIcon : nullptr, HintsCorner); }

} // namespace board_ui
