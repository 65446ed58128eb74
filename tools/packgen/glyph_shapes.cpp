/*
 * Turns one chess character of a raw font into a painter path, and fills that path's inner
 * contours to give a solid piece body.
 */
#include "glyph_shapes.h"

#include <QRawFont>

#include <stdexcept>

namespace packgen {

QPainterPath GlyphPath(const QRawFont& font, char16_t code)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(code)));
    // Characters that map to several glyphs, or to glyph 0 (the font's missing-glyph slot), are
    // rejected.
    if (glyphs.size() != 1 || glyphs.front() == 0)
        throw std::runtime_error("the font has no chess glyphs");
    return font.pathForGlyph(glyphs.front());
}

QPainterPath Silhouette(const QPainterPath& glyph)
{
    QPainterPath solid;
    // Each contour is united as a closed polygon, so inner contours add area instead of cutting
    // holes. Curves come out flattened into line segments.
    for (const QPolygonF& contour : glyph.toSubpathPolygons()) {
        QPainterPath one;
        one.addPolygon(contour);
        one.closeSubpath();
        solid = solid.united(one);
    }
    return solid;
}

} // namespace packgen
