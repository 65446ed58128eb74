#pragma once

// Outlines of a font's chess glyphs, shared by the piece pictures and the desktop icon.

#include <QPainterPath>

class QRawFont;

namespace packgen {

// The outline of one character of the font; throws when the font lacks it.
QPainterPath GlyphPath(const QRawFont& font, char16_t code);

// The glyph's outer shape with its inner contours filled: the body of a piece.
QPainterPath Silhouette(const QPainterPath& glyph);

} // namespace packgen
