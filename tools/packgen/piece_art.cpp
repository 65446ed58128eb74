/*
 * Draws every picture in the resource pack from a font's chess glyphs. For each of four sizes, a
 * PieceRenderer fits all six kinds to one scale and one baseline, paints a piece onto a
 * transparent layer, and Flatten blends that layer onto the colour it will be shown on, marking
 * untouched pixels with the key colour. RenderPieceSet fixes the order of the 62 pictures (ten
 * sets of six pieces, then two option icons) and checks that each keeps the key in its bottom-left
 * pixel. PreviewSheet lays the pictures out magnified for checking by eye.
 */
#include "piece_art.h"

#include "glyph_shapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace packgen {

namespace {

const QColor Cream(0xFF, 0xFB, 0xF0); // light squares
const QColor ButtonShadow(0xA0, 0xA0, 0xA0); // dark squares
const QColor PromotionStrip(0xFF, 0xFF, 0x00); // the picker's yellow box
const QColor Paper(Qt::white); // palette cells, captured tables, board margin
const QColor Ink(0x14, 0x14, 0x14);
const QColor Teal(0x00, 0x80, 0x80);

// Piece kinds in the program's order (rook, bishop, queen, knight, pawn, king) as offsets
// from the font's white king U+2654; the black glyphs follow six code points later.
constexpr std::array<char16_t, 6> GlyphOffset { 2, 3, 1, 4, 5, 0 };
// A black glyph is the white king plus 6 plus the kind's offset, so the black knight is U+265E.
constexpr char16_t WhiteKing = 0x2654;
constexpr char16_t BlackOffset = 6;

// Lays the antialiased drawing over the colour it will be shown on, so its edges blend as on
// screen, and marks everything left untouched with the key colour.
QImage Flatten(const QImage& layer, const QColor& underlay)
{
    // An untouched pixel becomes the key colour. Any other pixel is the premultiplied source plus
    // the underlay weighted by 255 minus alpha, with +127 rounding to the nearest value. For
    // example, ink at alpha 128 over a red channel of 255 gives 0 + (255·127+127)/255 = 127.
    QImage out(layer.size(), QImage::Format_RGB32);
    for (int y = 0; y < layer.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const int alpha = qAlpha(src[x]);
            // Only pixels with zero alpha are keyed; faint antialiased edges keep their blended
            // colour.
            if (alpha == 0) {
                dst[x] = KeyColour;
                continue;
            }
            auto mix = [&](int premultiplied, int base) {
                return premultiplied + (base * (255 - alpha) + 127) / 255;
            };
            dst[x] = qRgb(mix(qRed(src[x]), underlay.red()), mix(qGreen(src[x]), underlay.green()),
                mix(qBlue(src[x]), underlay.blue()));
            // An exact key-coloured blend would vanish; nudge it off the key.
            if (dst[x] == KeyColour)
                dst[x] = qRgb(254, 0, 255);
        }
    }
    return out;
}

QImage EmptyLayer(int size)
{
    QImage layer(size, size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

// One size of the six pieces: a shared scale, so a pawn stays smaller than a king, and a
// shared base line.
class PieceRenderer {
public:
    PieceRenderer(const QRawFont& font, int size)
        : m_size(size)
    {
        // Only the largest width and height across the six bodies are kept; the position of this
        // rectangle is never used.
        QRectF bounds;
        for (int k = 0; k < 6; ++k) {
            m_outline[k] = GlyphPath(font, WhiteKing + GlyphOffset[k]);
            m_solid[k] = GlyphPath(font, WhiteKing + BlackOffset + GlyphOffset[k]);
            // The body unites the silhouettes of the white and the black glyph, so it covers
            // whichever of the two is larger.
            m_body[k] = Silhouette(m_outline[k]).united(Silhouette(m_solid[k]));
            const QRectF r = m_body[k].boundingRect();
            bounds.setWidth(std::max(bounds.width(), r.width()));
            bounds.setHeight(std::max(bounds.height(), r.height()));
        }
        // Small pictures lose the font's hairlines; a stroke in screen pixels keeps the
        // contours dark enough to read.
        m_edge = size <= 25 ? 0.9 : size <= 37 ? 0.6 : 0.0;
        // The extra inner-line stroke is used only on white pieces. Sizes 25 and 23 get 0.35, size
        // 37 gets 0.25, and size 50 gets none.
        m_detail = size <= 25 ? 0.35 : size <= 37 ? 0.25 : 0.0;
        // At size 50 the margin is max(1.5, 3.5) + 0 = 3.5. At size 23 it is max(1.5, 1.61) + 0.45
        // = 2.06.
        const double margin = std::max(1.5, size * 0.07) + m_edge / 2;
        // One scale for all kinds fits the largest body inside the margins on both axes.
        m_scale
            = std::min((size - 2 * margin) / bounds.height(), (size - 2 * margin) / bounds.width());
        // Centres the tallest body vertically and rounds the baseline to a whole pixel. At size 50
        // with a scaled height of 43, this gives round(46.5) = 47.
        m_baseLine = std::round((size + bounds.height() * m_scale) / 2.0);
    }

    // kind 1..6 in the program's order.
    QImage Render(int kind, bool white, const QColor& underlay) const
    {
        // kind is 1-based, following the order of GlyphOffset.
        const int k = kind - 1;
        const QRectF r = m_body[k].boundingRect();
        QTransform place;
        // Each body is centred horizontally on a whole pixel, and its bottom sits on the shared
        // baseline, so kinds of different height stand on one row.
        place.translate(
            std::round(m_size / 2.0 - r.center().x() * m_scale), m_baseLine - r.bottom() * m_scale);
        place.scale(m_scale, m_scale);

        QImage layer = EmptyLayer(m_size);
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setTransform(place);
        // The white body under both kinds: the white piece's face, the black piece's
        // inner lines.
        painter.setBrush(Qt::white);
        // White fills the whole body first, and the ink glyph drawn over it leaves white showing
        // in its gaps.
        painter.drawPath(m_body[k]);
        painter.setBrush(Ink);
        painter.drawPath(white ? m_outline[k] : m_solid[k]);
        painter.setBrush(Qt::NoBrush);
        if (white && m_detail > 0) {
            painter.setPen(CosmeticPen(m_detail));
            painter.drawPath(m_outline[k]);
        }
        // The outer edge stroke follows the body, so it rings the whole piece at small sizes.
        if (m_edge > 0) {
            painter.setPen(CosmeticPen(m_edge));
            painter.drawPath(m_body[k]);
        }
        painter.end();
        return Flatten(layer, underlay);
    }

private:
    static QPen CosmeticPen(double width)
    {
        QPen pen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // A cosmetic pen's width is in device pixels, unaffected by the glyph scale set on the
        // painter.
        pen.setCosmetic(true);
        return pen;
    }

    int m_size;
    double m_edge = 0;
    double m_detail = 0;
    double m_scale = 1;
    double m_baseLine = 0;
    std::array<QPainterPath, 6> m_outline;
    std::array<QPainterPath, 6> m_solid;
    std::array<QPainterPath, 6> m_body;
};

QImage SoundIcon()
{
    // 23 pixels, the same size as the captured-piece pictures. It shows a speaker box, its cone
    // and two sound waves.
    QImage layer = EmptyLayer(23);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    painter.drawRect(QRectF(3, 8.5, 4, 6));
    painter.drawPolygon(QPolygonF({ { 6.5, 8.5 }, { 12, 3.5 }, { 12, 19.5 }, { 6.5, 14.5 } }));
    QPen wave(Teal, 1.7, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(wave);
    painter.setBrush(Qt::NoBrush);
    // Both arcs are centred at (12, 11.5) and sweep from -50° to +50°; Qt counts arc angles in
    // sixteenths of a degree.
    for (const double radius : { 3.5, 7.0 })
        painter.drawArc(
            QRectF(12 - radius, 11.5 - radius, 2 * radius, 2 * radius), -50 * 16, 100 * 16);
    painter.end();
    return Flatten(layer, Paper);
}

// The solver's analysis option: a magnifying glass over the position.
QImage SolverOptionIcon()
{
    QImage layer = EmptyLayer(23);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Ink, 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(13.5, 13.5), QPointF(19, 19));
    // The lens is drawn after the handle, so its fill covers the handle's inner end.
    painter.setPen(QPen(QColor(0x00, 0x00, 0x80), 2.0));
    painter.setBrush(QColor(0xBF, 0xE4, 0xFF));
    painter.drawEllipse(QPointF(9.5, 9.5), 6, 6);
    painter.setPen(QPen(QColor(0x00, 0x00, 0x80), 1.6, Qt::SolidLine, Qt::RoundCap));
    // A plus sign inside the lens.
    painter.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
    painter.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    painter.end();
    return Flatten(layer, Paper);
}

void AddSixKinds(
    std::vector<QImage>& out, const PieceRenderer& renderer, bool white, const QColor& underlay)
{
    for (int kind = 1; kind <= 6; ++kind)
        out.push_back(renderer.Render(kind, white, underlay));
}

} // namespace

std::vector<QImage> RenderPieceSet(const QRawFont& font)
{
    // The pixel sizes are 50 for the board, 37 for the palette, 25 for the promotion picker and 23
    // for the captured tables.
    const PieceRenderer board(font, 50);
    const PieceRenderer palette(font, 37);
    const PieceRenderer promotion(font, 25);
    const PieceRenderer captured(font, 23);

    std::vector<QImage> out;
    // Pictures 0–11 sit on light squares, 12–23 on dark squares, 24–35 are the palette, 36–47 the
    // picker and 48–59 the captured tables, with the two icons at 60 and 61. PreviewSheet's
    // background colours assume this order.
    AddSixKinds(out, board, true, Cream);
    AddSixKinds(out, board, false, Cream);
    AddSixKinds(out, board, true, ButtonShadow);
    AddSixKinds(out, board, false, ButtonShadow);
    AddSixKinds(out, palette, true, Paper);
    AddSixKinds(out, palette, false, Paper);
    AddSixKinds(out, promotion, true, PromotionStrip);
    AddSixKinds(out, promotion, false, PromotionStrip);
    AddSixKinds(out, captured, true, Paper);
    AddSixKinds(out, captured, false, Paper);
    out.push_back(SoundIcon());
    out.push_back(SolverOptionIcon());

    // The margins keep the bottom-left corner empty; this check stops a picture that reaches it,
    // since PreviewSheet reads the key from that pixel.
    for (const QImage& picture : out) {
        if (picture.pixel(0, picture.height() - 1) != KeyColour)
            throw std::runtime_error("a picture covers its bottom-left key pixel");
    }
    return out;
}

QImage PreviewSheet(const std::vector<QImage>& pictures)
{
    constexpr int Zoom = 3;
    // A 54-pixel cell holds the 50-pixel board pictures with room to spare, and zoom 3 makes each
    // cell 162 pixels.
    constexpr int Cell = 54 * Zoom;
    constexpr int PerRow = 12;
    // Rounds up to whole rows, so 62 pictures give 6 rows. Each row is two cells high: the raw
    // picture on top and the keyed version below it.
    const int rows = (static_cast<int>(pictures.size()) + PerRow - 1) / PerRow;
    QImage sheet(PerRow * Cell, rows * 2 * Cell, QImage::Format_RGB32);
    sheet.fill(QColor(0x60, 0x80, 0x60));
    QPainter painter(&sheet);
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        const QImage& raw = pictures[static_cast<std::size_t>(i)];
        // The key is taken from each picture's own corner pixel.
        const QRgb key = raw.pixel(0, raw.height() - 1);
        QImage shown = raw.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) == key)
                    shown.setPixel(x, y, 0);
        const int x = (i % PerRow) * Cell;
        const int y = (i / PerRow) * 2 * Cell;
        const QSize size = raw.size() * Zoom;
        // The top copy is drawn raw, so the key colour shows.
        painter.drawImage(QRect(QPoint(x, y), size), raw);
        // The first 24 get the light and dark square colours; all the rest are shown on white.
        painter.fillRect(QRect(QPoint(x, y + Cell), size),
            i < 12       ? QColor(0xFF, 0xFB, 0xF0)
                : i < 24 ? QColor(0xA0, 0xA0, 0xA0)
                         : Qt::white);
        painter.drawImage(QRect(QPoint(x, y + Cell), size), shown);
    }
    painter.end();
    return sheet;
}

} // namespace packgen
