#pragma once

// A control that shows a canvas; when transparent, the canvas's white pixels let what lies
// beneath show through. Mouse presses are reported in canvas coordinates.

#include "platform/canvas.h"

#include <QWidget>

#include <functional>

namespace platform {

class ImageControl : public QWidget {
public:
    explicit ImageControl(QWidget* parent = nullptr);

    Canvas& canvas() { return m_canvas; }
    const Canvas& canvas() const { return m_canvas; }

    // Places the control and sizes its canvas (painted white) to it.
    void SetBounds(int left, int top, int width, int height);

    void SetTransparent(bool on);
    bool Transparent() const { return m_transparent; }

    std::function<void(Qt::MouseButton, int x, int y)> onMouseDown;
    std::function<void(Qt::MouseButton, int x, int y)> onMouseUp;
    std::function<void(int x, int y)> onMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Canvas m_canvas;
    bool m_transparent = false;
};

// A copy of the picture in which every pixel of the given colour is fully transparent.
QImage WithTransparentColor(const QImage& picture, QRgb transparent);

} // namespace platform
