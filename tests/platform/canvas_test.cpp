/*
 * Draws on an in-memory Canvas and reads single pixels back to pin down its painting rules. The
 * tests cover which edges of rectangles, lines and ellipses get painted, which pen and brush
 * colour each call uses, and how text cells and pictures with a transparent colour land. A fresh
 * canvas reads as White wherever nothing was drawn. A last test checks that a window shape built
 * from a picture keeps only its non-white pixels.
 */
#include "platform/canvas.h"
#include "platform/image_control.h"

#include <gtest/gtest.h>

namespace {

using platform::Canvas;
namespace colors = platform::colors;

// Compares against QColor::rgb(), which carries an opaque alpha.
bool Is(const Canvas& c, int x, int y, const QColor& color) { return c.Pixel(x, y) == color.rgb(); }

TEST(Canvas, RectangleRightAndBottomEdgesAreExclusive)
{
    Canvas c({ 20, 20 });
    c.penColor = colors::Black;
    c.brushColor = colors::Teal;
    // Rectangle(0,0,10,10) covers x and y from 0 to 9. The pen paints the border on 0 and 9 and
    // the brush fills the inside, while column 10 and row 10 stay white.
    c.Rectangle(0, 0, 10, 10);
    EXPECT_TRUE(Is(c, 0, 0, colors::Black));
    EXPECT_TRUE(Is(c, 9, 9, colors::Black));
    EXPECT_TRUE(Is(c, 5, 5, colors::Teal));
    EXPECT_TRUE(Is(c, 10, 5, colors::White));
    EXPECT_TRUE(Is(c, 5, 10, colors::White));
}

TEST(Canvas, FillRectUsesTheBrushAndKeepsItForLaterCalls)
{
    Canvas c({ 20, 20 });
    c.brushColor = colors::Cream;
    // FillRect(2,3,5,6) fills x 2–4 and y 3–5. The second call checks that the brush colour is
    // still in force without being set again.
    c.FillRect(2, 3, 5, 6);
    c.FillRect(10, 10, 12, 12);
    EXPECT_TRUE(Is(c, 2, 3, colors::Cream));
    EXPECT_TRUE(Is(c, 4, 5, colors::Cream));
    EXPECT_TRUE(Is(c, 5, 5, colors::White));
    EXPECT_TRUE(Is(c, 11, 11, colors::Cream));
    EXPECT_TRUE(Is(c, 1, 3, colors::White));
}

struct LineCase {
    QPoint from, to;
};

class CanvasLines : public testing::TestWithParam<LineCase> { };

TEST_P(CanvasLines, LeaveTheirLastPointUnpaintedAndPaintTheFirst)
{
    Canvas c({ 30, 30 });
    c.penColor = colors::Black;
    const auto [from, to] = GetParam();
    c.MoveTo(from.x(), from.y());
    c.LineTo(to.x(), to.y());
    EXPECT_TRUE(Is(c, from.x(), from.y(), colors::Black));
    // The end point is left for the next LineTo, which paints it as its own first point.
    EXPECT_TRUE(Is(c, to.x(), to.y(), colors::White));
}

// The directions include right to left, vertical, a 45-degree diagonal and a slope that is neither
// axis-aligned nor diagonal.
INSTANTIATE_TEST_SUITE_P(Directions, CanvasLines,
    testing::Values(LineCase { { 0, 0 }, { 10, 0 } }, LineCase { { 10, 5 }, { 0, 5 } },
        LineCase { { 5, 0 }, { 5, 20 } }, LineCase { { 3, 3 }, { 13, 13 } },
        LineCase { { 20, 2 }, { 4, 9 } }));

TEST(Canvas, LinesChainFromThePenPosition)
{
    Canvas c({ 30, 30 });
    c.penColor = colors::BtnShadow;
    c.MoveTo(24, 24);
    c.LineTo(28, 24);
    c.LineTo(28, 28);
    EXPECT_TRUE(Is(c, 27, 24, colors::BtnShadow));
    EXPECT_TRUE(Is(c, 28, 24, colors::BtnShadow)); // painted as the start of the second line
    EXPECT_TRUE(Is(c, 28, 27, colors::BtnShadow));
    // The end of the last line in the chain stays white.
    EXPECT_TRUE(Is(c, 28, 28, colors::White));
}

TEST(Canvas, TextOutFillsItsCellWithTheBrush)
{
    Canvas c({ 200, 40 });
    c.brushColor = colors::Teal;
    c.font = { QStringLiteral("Arial"), 10, true, colors::White };
    // The extent is measured first so the test can find the cell's last pixel. The two bounds only
    // check that a bold 10-point word has a plausible size.
    const QSize extent = c.TextExtent(QStringLiteral("Elemzés"));
    EXPECT_GT(extent.width(), 20);
    EXPECT_GE(extent.height(), 13);
    c.TextOut(5, 5, QStringLiteral("Elemzés"));
    EXPECT_TRUE(Is(c, 5, 5, colors::Teal));
    // The brush covers the whole extent, its bottom-right pixel included, and nothing one column
    // beyond it.
    EXPECT_TRUE(Is(c, 5 + extent.width() - 1, 5 + extent.height() - 1, colors::Teal));
    EXPECT_TRUE(Is(c, 5 + extent.width(), 5, colors::White));
}

TEST(Canvas, PicturesKeepTheSurfaceWhereTheyAreTransparent)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));
    picture.setPixel(1, 1, qRgb(0, 0, 0));
    // Magenta is the transparent colour, so only the black pixel at (1,1) lands, at (3,3) on the
    // canvas.
    const QImage keyed = platform::WithTransparentColor(picture, qRgb(255, 0, 255));
    Canvas c({ 10, 10 });
    c.brushColor = colors::Cream;
    c.FillRect(0, 0, 10, 10);
    c.Draw(2, 2, keyed);
    EXPECT_TRUE(Is(c, 2, 2, colors::Cream));
    EXPECT_TRUE(Is(c, 3, 3, colors::Black));
}

TEST(Canvas, EllipseStaysInsideItsBox)
{
    Canvas c({ 30, 30 });
    c.penColor = colors::Teal;
    c.brushColor = colors::Teal;
    // The box runs from 5 to 18 with 18 excluded, so columns 4 and 18 and row 18 must stay white
    // along their full length.
    c.Ellipse(5, 5, 18, 18);
    EXPECT_TRUE(Is(c, 11, 11, colors::Teal));
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE(Is(c, 18, i, colors::White)) << i;
        EXPECT_TRUE(Is(c, i, 18, colors::White)) << i;
        EXPECT_TRUE(Is(c, 4, i, colors::White)) << i;
    }
}

} // namespace

#include "platform/form.h"

namespace {

TEST(WindowShape, KeepsTheNonWhitePixelsOfThePicture)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(3, 4, qRgb(255, 255, 0));
    // White counts as outside, so only the single yellow pixel lies in the region.
    const QRegion shape(platform::ShapeOf(picture));
    EXPECT_TRUE(shape.contains(QPoint(3, 4)));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(19, 9)));
}

} // namespace
