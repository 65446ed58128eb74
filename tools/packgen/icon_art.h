#pragma once

// The program's icon for the desktop: a knight on a corner of the board, drawn from the same
// font glyph as the pack's pieces, as a scalable picture and as pixel sizes.

#include <QImage>
#include <QString>

class QRawFont;

namespace packgen {

// The icon as an SVG document (64 units square, no fonts or external references).
QString IconSvg(const QRawFont& font);

// The icon as a size×size picture with a transparent surround.
QImage IconImage(const QRawFont& font, int size);

} // namespace packgen
