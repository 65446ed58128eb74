/*
 * Builds the 62 ready-to-draw pictures from section 1. The section is split into BMP files and
 * each is decoded. Its key colour is made transparent, and it is cut or padded to the display size
 * of its position.
 */
#include "resources/piece_images.h"

#include "resources/resource_pack.h"

#include <limits>

namespace resources {

namespace {

// Draws like a transparent picture: the bottom-left pixel's colour is not drawn. The
// picture keeps its size on screen whatever the bitmap's, cut or padded with transparency.
QImage Prepare(const QImage& bitmap, QSize displaySize)
{
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The key colour is read after conversion, so it is compared in the same pixel format as the
    // loop uses.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key)
                line[x] = 0;
        }
    }
    if (image.size() != displaySize)
        image = image.copy(QRect(QPoint(0, 0), displaySize));
    return image;
}

} // namespace

QSize PieceImageDisplaySize(int order)
{
    // Orders 0..23 are 50 pixels, 24..35 are 37, 36..47 are 25, and 48 and above are 23; for
    // example, order 40 gives 25 by 25.
    const int side = order < 24 ? 50 : order < 36 ? 37 : order < 48 ? 25 : 23;
    return { side, side };
}

const QImage& PieceImageSet::Picture(int order) const
{
    static const QImage none;
    if (order < 0 || order >= Count)
        return none;
    return m_images[static_cast<std::size_t>(order)];
}

const QImage& PieceImageSet::At(int first, int count, int index) const
{
    // The index is 1-based within its group, so Palette(1) is picture 24. An index outside the
    // group becomes Picture(-1), the null image.
    if (index < 1 || index > count)
        return Picture(-1);
    return Picture(first + index - 1);
}

std::optional<PieceImageSet> LoadPieceImages(std::string_view section1)
{
    const auto bitmaps = SplitBitmaps(section1, PieceImageSet::Count);
    if (!bitmaps)
        return std::nullopt;
    PieceImageSet set;
    for (int i = 0; i < PieceImageSet::Count; ++i) {
        const std::string_view bytes = (*bitmaps)[static_cast<std::size_t>(i)];
        // loadFromData takes an int length, so a larger picture is refused rather than passed a
        // wrapped size.
        if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        QImage bitmap;
        if (!bitmap.loadFromData(
                reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP")
            || bitmap.isNull())
            return std::nullopt;
        set.m_images[static_cast<std::size_t>(i)] = Prepare(bitmap, PieceImageDisplaySize(i));
    }
    return set;
}

} // namespace resources
