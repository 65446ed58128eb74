/*
 * Draws onto an RGB32 image holding the whole surface; each call opens its own painter, ends it
 * and then calls Changed so onChanged can repaint a view. Rectangles take exclusive right and
 * bottom edges, so outlined shapes get a rectangle one pixel smaller, since a Qt pen outline
 * reaches one pixel past a QRect's width and height. Pen, brush and font are public fields read at
 * each call; MakeQFont turns the font's points into pixels.
 */
#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// Opens a painter with the canvas's settings: no antialiasing anywhere.
void Prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

} // namespace

QFont MakeQFont(const CanvasFont& font)
{
    QString family = font.name;
    // Names match without case, so "arial" maps too; any other name is used as given.
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        family = QStringLiteral("Liberation Sans");
    else if (family.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0
        || family.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        family = QStringLiteral("Liberation Mono");
    QFont f(family);
    // Without the font a fixed-pitch one stands in: the move list counts its columns.
    if (family == QLatin1String("Liberation Mono"))
        f.setStyleHint(QFont::TypeWriter);
    // Points to pixels at 96 dpi, rounded: 8 points give 10.67, so 11 pixels; 10 points give 13.
    f.setPixelSize(static_cast<int>(std::lround(font.size * 96.0 / 72.0)));
    f.setBold(font.bold);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

Canvas::Canvas(QSize size) { SetSize(size); }

void Canvas::SetSize(QSize size)
{
    // A size under 1 in either direction becomes 1, so the image is never null; old contents are
    // lost.
    m_image = QImage(size.expandedTo({ 1, 1 }), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    Changed();
}

// Outside the image the answer is 0 rather than a read out of range.
QRgb Canvas::Pixel(int x, int y) const { return m_image.valid(x, y) ? m_image.pixel(x, y) : 0; }

void Canvas::Changed()
{
    if (onChanged)
        onChanged();
}

void Canvas::SetPixel(int x, int y, const QColor& color)
{
    if (m_image.valid(x, y))
        m_image.setPixel(x, y, color.rgb());
}

void Canvas::FillRect(int left, int top, int right, int bottom)
{
    // An empty or inverted rectangle draws nothing and does not notify.
    if (right <= left || bottom <= top)
        return;
    QPainter painter(&m_image);
    painter.fillRect(QRect(left, top, right - left, bottom - top), brushColor);
    painter.end();
    Changed();
}

void Canvas::Rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    QPainter painter(&m_image);
    painter.fillRect(QRect(left, top, right - left, bottom - top), brushColor);
    const int w = right - left;
    const int h = bottom - top;
    // The outline is four one-pixel bars on the inner edges, drawn with fillRect so no pen width
    // shifts them.
    painter.fillRect(QRect(left, top, w, 1), penColor);
    painter.fillRect(QRect(left, bottom - 1, w, 1), penColor);
    painter.fillRect(QRect(left, top, 1, h), penColor);
    painter.fillRect(QRect(right - 1, top, 1, h), penColor);
    painter.end();
    Changed();
}

void Canvas::PaintOutlined(const std::function<void(QPainter&)>& shape)
{
    QPainter painter(&m_image);
    Prepare(painter);
    painter.setPen(QPen(penColor, 0));
    painter.setBrush(brushColor);
    shape(painter);
    painter.end();
    Changed();
}

void Canvas::RoundRect(int left, int top, int right, int bottom, int w, int h)
{
    if (right <= left || bottom <= top)
        return;
    PaintOutlined([&](QPainter& p) {
        // w and h span the whole rounding ellipse, so their halves are the radii.
        p.drawRoundedRect(QRect(left, top, right - left - 1, bottom - top - 1), w / 2.0, h / 2.0);
    });
}

void Canvas::Ellipse(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    PaintOutlined(
        [&](QPainter& p) { p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1)); });
}

void Canvas::Polygon(const std::vector<QPoint>& points)
{
    // OddEvenFill leaves regions the outline encloses an even number of times unfilled.
    if (points.size() < 2)
        return;
    PaintOutlined([&](QPainter& p) {
        p.drawPolygon(QPolygon(QList<QPoint>(points.begin(), points.end())), Qt::OddEvenFill);
    });
}

void Canvas::MoveTo(int x, int y) { m_penPos = { x, y }; }

void Canvas::LineTo(int x, int y)
{
    // Bresenham from the pen position; the end point itself stays unpainted.
    int x0 = m_penPos.x();
    int y0 = m_penPos.y();
    const int dx = std::abs(x - x0);
    const int dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1;
    const int sy = y0 < y ? 1 : -1;
    // E.g. from (0,0) to (3,1) the loop paints (0,0), (1,0) and (2,1) and stops at (3,1); a line
    // to the pen position itself paints nothing but still notifies.
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        // SetPixel clips, so a line may run off the surface.
        SetPixel(x0, y0, penColor);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    m_penPos = { x, y };
    Changed();
}

QSize Canvas::TextExtent(const QString& text) const
{
    const QFontMetrics metrics(MakeQFont(font));
    return { metrics.horizontalAdvance(text), metrics.height() };
}

void Canvas::TextOut(int x, int y, const QString& text)
{
    const QFont qfont = MakeQFont(font);
    const QFontMetrics metrics(qfont);
    QPainter painter(&m_image);
    Prepare(painter);
    // The cell is the advance width by the font height, filled first so earlier drawing there is
    // covered.
    painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), brushColor);
    painter.setFont(qfont);
    // Text takes the font's colour, not penColor.
    painter.setPen(font.color);
    // drawText places the baseline, so adding the ascent puts the text's top at y.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    painter.end();
    Changed();
}

void Canvas::Draw(int x, int y, const QImage& picture)
{
    if (picture.isNull())
        return;
    QPainter painter(&m_image);
    Prepare(painter);
    painter.drawImage(QPoint(x, y), picture);
    painter.end();
    Changed();
}

} // namespace platform
