/*
 * Builds the desktop icon as an ordered list of filled shapes in a 64-unit square: a dark frame, a
 * cream board with two grey quadrants, then a knight's white silhouette under its ink glyph. One
 * renderer turns that same list into SVG path text and the other paints it onto an image of any
 * size. In both, each shape paints over the ones before it, so the list order is the stacking
 * order.
 */
#include "icon_art.h"

#include "glyph_shapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <vector>

namespace packgen {

namespace {

// Side of the icon square; IconImage scales this onto the pixel size.
constexpr double Units = 64;
constexpr char16_t BlackKnight = 0x265E;

// One filled shape of the icon, in icon units.
struct Shape {
    QPainterPath path;
    QColor fill;
};

std::vector<Shape> IconShapes(const QRawFont& font)
{
    const QColor light(0xFF, 0xFB, 0xF0);
    const QColor dark(0x80, 0x9C, 0x9C);
    const QColor ink(0x14, 0x14, 0x14);

    std::vector<Shape> shapes;
    QPainterPath frame;
    // The frame is 2 units larger on each side and more rounded than the board, so a dark rim
    // shows around it.
    frame.addRoundedRect(QRectF(3, 3, 58, 58), 9, 9);
    shapes.push_back({ frame, ink });
    QPainterPath board;
    board.addRoundedRect(QRectF(5, 5, 54, 54), 7, 7);
    shapes.push_back({ board, light });
    QPainterPath darkSquares;
    darkSquares.addRect(QRectF(32, 5, 27, 27));
    darkSquares.addRect(QRectF(5, 32, 27, 27));
    // Clipping the two quadrants to the rounded board keeps their outer corners round.
    shapes.push_back({ darkSquares.intersected(board), dark });

    const QPainterPath glyph = GlyphPath(font, BlackKnight);
    // The white body under the dark drawing.
    const QPainterPath body = Silhouette(glyph).simplified();
    const QRectF r = body.boundingRect();
    // Fits the body's longer side to 46 units. A body 100 units tall gets scale 0.46, which leaves
    // 9 units of board above and below it.
    const double scale = 46.0 / std::max(r.width(), r.height());
    QTransform place;
    // QTransform applies the scale before this offset, so the body's scaled centre lands on (32,
    // 32).
    place.translate(Units / 2 - r.center().x() * scale, Units / 2 - r.center().y() * scale);
    place.scale(scale, scale);
    shapes.push_back({ place.map(body), Qt::white });
    shapes.push_back({ place.map(glyph), ink });
    return shapes;
}

// Two fixed decimals keep the SVG compact and give the same text on every run.
QString Number(double value) { return QString::number(value, 'f', 2); }

QString SvgPathData(const QPainterPath& path)
{
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            data += QStringLiteral("M%1 %2").arg(Number(e.x), Number(e.y));
        } else if (e.isLineTo()) {
            data += QStringLiteral("L%1 %2").arg(Number(e.x), Number(e.y));
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            data += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                        .arg(Number(e.x), Number(e.y), Number(c2.x), Number(c2.y), Number(end.x),
                            Number(end.y));
            i += 2;
        }
    }
    // The single Z closes only the last subpath; SVG fills treat the open ones as closed anyway.
    return data + QStringLiteral("Z");
}

} // namespace

QString IconSvg(const QRawFont& font)
{
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" "
                                 "height=\"64\" viewBox=\"0 0 64 64\">\n");
    for (const Shape& shape : IconShapes(font)) {
        // The path's own fill rule is carried over, so the SVG fills overlapping contours the same
        // way QPainter does.
        svg += QStringLiteral("  <path fill=\"%1\" fill-rule=\"%2\" d=\"%3\"/>\n")
                   .arg(shape.fill.name(),
                       shape.path.fillRule() == Qt::WindingFill ? QStringLiteral("nonzero")
                                                                : QStringLiteral("evenodd"),
                       SvgPathData(shape.path));
    }
    return svg + QStringLiteral("</svg>\n");
}

QImage IconImage(const QRawFont& font, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Maps the 64 units onto the pixels, for example a factor of 0.25 for a 16-pixel icon.
    painter.scale(size / Units, size / Units);
    for (const Shape& shape : IconShapes(font)) {
        painter.setBrush(shape.fill);
        painter.drawPath(shape.path);
    }
    painter.end();
    return image;
}

} // namespace packgen
