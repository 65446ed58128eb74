#pragma once

// The piece and icon pictures of the resource pack's first section, loaded once per process
// and ready to draw: each sized to its display size, with its bottom-left pixel's colour
// made fully transparent.

#include <QImage>

#include <array>
#include <optional>
#include <string_view>

namespace resources {

class PieceImageSet {
public:
    static constexpr int Count = 62;

    // Board pieces 1..24 (50×50): 1–6 white and 7–12 black on light squares, 13–18 white and
    // 19–24 black on dark squares, each six in the order rook, bishop, queen, knight, pawn, king.
    const QImage& Board(int index) const { return At(0, 24, index); }
    // Position editor palette 1..12 (37×37): white rook .. king, then black.
    const QImage& Palette(int index) const { return At(24, 12, index); }
    // Promotion picker 1..12 (25×25): white rook .. king, then black.
    const QImage& Promotion(int index) const { return At(36, 12, index); }
    // Captured-piece tables by kind 1..6 (23×23).
    const QImage& CapturedWhite(int kind) const { return At(48, 6, kind); }
    const QImage& CapturedBlack(int kind) const { return At(54, 6, kind); }
    // The board's bottom-right sound icon and top-left solver-option icon (23×23).
    const QImage& SoundIcon() const { return At(60, 1, 1); }
    const QImage& SolverOptionIcon() const { return At(61, 1, 1); }

    // Picture 0..61 in the section's order; a null image for any other number.
    const QImage& Picture(int order) const;

private:
    friend std::optional<PieceImageSet> LoadPieceImages(std::string_view section1);

    const QImage& At(int first, int count, int index) const;

    std::array<QImage, Count> m_images;
};

// The display size of picture 0..61 in the section's order.
QSize PieceImageDisplaySize(int order);

// Builds the set from the bytes of section 1; nullopt when a picture is missing or unreadable.
std::optional<PieceImageSet> LoadPieceImages(std::string_view section1);

} // namespace resources
