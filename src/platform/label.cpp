#include "platform/label.h"

#include <QEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A message keeps its line down to this share of its font size; it wraps before that.
constexpr qreal SlightlySmaller = 0.85;
// Below this share a message is no longer read comfortably; it is never shrunk further.
constexpr qreal Smallest = 0.65;
constexpr qreal Step = 0.05;

// The font at a share of its size, in points or pixels as it was given.
QFont Scaled(QFont font, qreal share)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * share);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * share))));
    return font;
}

bool SameSize(const QFont& a, const QFont& b)
{
    return a.pointSizeF() == b.pointSizeF() && a.pixelSize() == b.pixelSize();
}

void TakeSize(QFont& font, const QFont& from)
{
    if (from.pointSizeF() > 0)
        font.setPointSizeF(from.pointSizeF());
    else if (from.pixelSize() > 0)
        font.setPixelSize(from.pixelSize());
}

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
    QFont given = font();
    // A fitted font handed back (made bold, say) keeps the size the label was given.
    if (m_fitted && m_baseFont && SameSize(given, Scaled(*m_baseFont, m_fittedShare)))
        TakeSize(given, *m_baseFont);
    m_baseFont = given;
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

void Label::Apply(const QFont& font, qreal share, bool wrap, QSize size)
{
    m_fitted = share < 1;
    m_fittedShare = share;
    setWordWrap(wrap);
    setFont(font);
    resize(size);
}

void Label::FitWidth()
{
    if (m_fitting)
        return;
    const QScopedValueRollback<bool> fitting(m_fitting, true);
    if (m_baseHeight == 0)
        m_baseHeight = height();
    if (!m_baseFont)
        m_baseFont = font();
    const QFont& base = *m_baseFont;
    auto lineWidth = [this](const QFont& f) {
        return text().isEmpty() ? 1 : QFontMetrics(f).horizontalAdvance(text()) + 2 * margin();
    };
    const int width = lineWidth(base);
    if (m_roomWidth <= 0 || width <= m_roomWidth)
        return Apply(base, 1, false, { std::max(1, width), m_baseHeight });
    // A slightly smaller font keeps the message on its line; beyond that it wraps.
    for (qreal share = 1 - Step; share >= SlightlySmaller - 1e-9; share -= Step) {
        // A pixel to spare for the last glyph's overhang.
        const QFont smaller = Scaled(base, share);
        if (lineWidth(smaller) + 2 <= m_roomWidth)
            return Apply(smaller, share, false, { lineWidth(smaller) + 2, m_baseHeight });
    }
    qreal share = 1;
    int wrappedHeight = m_baseHeight;
    while (!FitsRoom(Scaled(base, share), wrappedHeight) && share > Smallest + 1e-9)
        share -= Step;
    Apply(Scaled(base, share), share, true, { m_roomWidth, std::max(m_baseHeight, wrappedHeight) });
}

} // namespace platform
