#pragma once

// A drawing surface with the rules the board routines are written for: a pen,
// a brush and a font that stay as the last call left them, right and bottom edges that are
// exclusive, lines that leave their last point unpainted, and no antialiasing.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
#include <vector>

namespace platform {

// The platform's named colours.
namespace colors {
inline const QColor White { 255, 255, 255 };
inline const QColor Black { 0, 0, 0 };
inline const QColor Cream { 0xFF, 0xFB, 0xF0 }; // $F0FBFF
inline const QColor Teal { 0, 128, 128 };
inline const QColor Red { 255, 0, 0 };
inline const QColor Yellow { 255, 255, 0 };
inline const QColor BtnFace { 0xF0, 0xF0, 0xF0 };
inline const QColor BtnShadow { 0xA0, 0xA0, 0xA0 };
inline const QColor DkShadow3D { 0x69, 0x69, 0x69 };
}

// Font of a canvas: face name as the program names it, size in points, bold, colour.
struct CanvasFont {
    QString name = QStringLiteral("Arial");
    int size = 8;
    bool bold = false;
    QColor color = colors::Black;
};

// Builds the Qt font for a canvas font: "Arial" and "Courier" map to their metric-compatible
// Liberation faces, points are taken at 96 dpi.
QFont MakeQFont(const CanvasFont& font);

class Canvas {
public:
    explicit Canvas(QSize size = { 1, 1 });

    // Resizes the surface, painting it white.
    void SetSize(QSize size);
    QSize Size() const { return m_image.size(); }
    const QImage& Image() const { return m_image; }
    QRgb Pixel(int x, int y) const;

    QColor penColor = colors::Black;
    QColor brushColor = colors::White;
    CanvasFont font;

    // Fills [left,right) x [top,bottom) with the brush.
    void FillRect(int left, int top, int right, int bottom);
    // Fills with the brush and outlines with the pen; the outline lies inside the rectangle.
    void Rectangle(int left, int top, int right, int bottom);
    // A rectangle with corners rounded by an ellipse of w x h.
    void RoundRect(int left, int top, int right, int bottom, int w, int h);
    // The ellipse inscribed in the rectangle, filled with the brush, outlined with the pen.
    void Ellipse(int left, int top, int right, int bottom);
    // A filled, outlined polygon.
    void Polygon(const std::vector<QPoint>& points);
    void MoveTo(int x, int y);
    // A line from the pen position up to, but excluding, (x, y), which becomes the pen position.
    void LineTo(int x, int y);
    // Writes text with its top-left at (x, y), filling its cell with the brush.
    void TextOut(int x, int y, const QString& text);
    // Width and height of the text's cell in the current font.
    QSize TextExtent(const QString& text) const;
    // Draws a picture with its top-left at (x, y); its transparent pixels leave the surface as is.
    void Draw(int x, int y, const QImage& picture);

    // Told after every drawing call, so that a control showing the canvas repaints.
    std::function<void()> onChanged;

private:
    void Changed();
    // Fills a shape with the brush and outlines it with the pen.
    void PaintOutlined(const std::function<void(QPainter&)>& shape);
    void SetPixel(int x, int y, const QColor& color);

    QImage m_image;
    QPoint m_penPos;
};

} // namespace platform
