#pragma once

// The pictures of the pack's first section, rendered from a font's chess glyphs.

#include <QImage>

#include <vector>

class QRawFont;

namespace packgen {

// Every picture's background; its bottom-left pixel tells the program which colour not to
// draw, so no piece or icon may contain it.
inline constexpr QRgb KeyColour = 0xFFFF00FF;

// The 62 pictures in the order the program consumes them: 24 board pieces (50×50), 12
// palette pieces (37×37), 12 promotion pieces (25×25), 6 + 6 captured pieces (23×23), the
// sound icon and the solver-option icon (23×23).
std::vector<QImage> RenderPieceSet(const QRawFont& font);

// A magnified sheet of the pictures, raw and over the colour they are drawn on, for
// checking the artwork by eye.
QImage PreviewSheet(const std::vector<QImage>& pictures);

} // namespace packgen
