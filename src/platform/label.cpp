#include "platform/label.h"

#include <QEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace platform {

namespace {

// The smallest font a message is shrunk to; below it a text is no longer read.
constexpr qreal SmallestPointSize = 6;

} // namespace

void Label::setText(const QString& text)
{
    QLabel::setText(text);
    FitWidth();
}

void Label::clear()
{
    QLabel::clear();
    FitWidth();
}

void Label::SetRoom(int width, int lines)
{
    m_roomWidth = width;
    m_roomLines = std::max(1, lines);
    FitWidth();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() != QEvent::FontChange || m_fitting)
        return;
    // A font set from outside is the new base, unless it is the fitted one handed back.
    if (font().pointSizeF() != m_fittedPointSize)
        m_basePointSize = font().pointSizeF();
    FitWidth();
}

bool Label::FitsRoom(const QFont& font, int& height) const
{
    const QFontMetrics metrics(font);
    const int room = m_roomWidth - 2 * margin();
    const QRect wrapped
        = metrics.boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap, text());
    height = wrapped.height() + 2 * margin();
    return wrapped.width() <= room && wrapped.height() <= m_roomLines * metrics.lineSpacing();
}

void Label::FitWidth()
{
    if (m_fitting)
        return;
    const QScopedValueRollback<bool> fitting(m_fitting, true);
    if (m_baseHeight == 0)
        m_baseHeight = height();
    if (m_basePointSize <= 0)
        m_basePointSize = font().pointSizeF();
    QFont base = font();
    base.setPointSizeF(m_basePointSize);
    const int width
        = text().isEmpty() ? 1 : QFontMetrics(base).horizontalAdvance(text()) + 2 * margin();
    if (m_roomWidth <= 0 || width <= m_roomWidth) {
        setWordWrap(false);
        m_fittedPointSize = 0;
        setFont(base);
        resize(std::max(1, width), m_baseHeight);
        return;
    }
    // A slightly smaller font keeps the message on its line; beyond that it wraps.
    QFont fitted = base;
    const qreal slightly = std::max(SmallestPointSize, m_basePointSize * 0.85);
    for (qreal size = m_basePointSize - 0.5; size >= slightly; size -= 0.5) {
        fitted.setPointSizeF(size);
        const int narrower = QFontMetrics(fitted).horizontalAdvance(text()) + 2 * margin();
        if (narrower <= m_roomWidth) {
            m_fittedPointSize = size;
            setWordWrap(false);
            setFont(fitted);
            resize(narrower, m_baseHeight);
            return;
        }
    }
    fitted = base;
    int wrappedHeight = m_baseHeight;
    while (!FitsRoom(fitted, wrappedHeight) && fitted.pointSizeF() > SmallestPointSize)
        fitted.setPointSizeF(std::max(SmallestPointSize, fitted.pointSizeF() - 0.5));
    m_fittedPointSize = fitted.pointSizeF() == m_basePointSize ? 0 : fitted.pointSizeF();
    setFont(fitted);
    setWordWrap(true);
    resize(m_roomWidth, std::max(m_baseHeight, wrappedHeight));
}

} // namespace platform
