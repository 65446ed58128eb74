/*
 * Shows a Canvas in a widget and repaints whenever the canvas reports a change. When transparent,
 * it leaves out the canvas's white pixels while painting so the parent shows through. Mouse
 * presses, releases and moves are passed to the optional callbacks in widget-local integer
 * coordinates.
 */
#include "platform/image_control.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

QImage WithTransparentColor(const QImage& picture, QRgb transparent)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha takes no part in the comparison because both sides are given full alpha, so a
    // half-transparent white pixel matches too; matching pixels become 0, which is fully
    // transparent.
    const QRgb key = transparent | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return out;
}

ImageControl::ImageControl(QWidget* parent)
    : QWidget(parent)
{
    // Every change to the canvas schedules a repaint of the control.
    m_canvas.onChanged = [this] { update(); };
    // Without mouse tracking, moves are reported only while a button is held.
    setMouseTracking(false);
}

void ImageControl::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    m_canvas.SetSize({ width, height });
}

void ImageControl::SetTransparent(bool on)
{
    // Child widgets draw over their parent, so leaving white pixels out is enough; a
    // translucent-background flag would ask the window system for an alpha visual.
    m_transparent = on;
    update();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The transparent copy is built anew on every paint.
    if (m_transparent)
        painter.drawImage(0, 0, WithTransparentColor(m_canvas.Image(), qRgb(255, 255, 255)));
    else
        painter.drawImage(0, 0, m_canvas.Image());
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    if (onMouseDown)
        onMouseDown(
            event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (onMouseUp)
        onMouseUp(
            event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void ImageControl::mouseMoveEvent(QMouseEvent* event)
{
    if (onMouseMove)
        onMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

} // namespace platform
