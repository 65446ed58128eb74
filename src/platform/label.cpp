#include "platform/label.h"

#include <QEvent>

#include <algorithm>

namespace platform {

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

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitWidth();
}

void Label::FitWidth()
{
    const int width = text().isEmpty() ? 1 : fontMetrics().horizontalAdvance(text()) + 2 * margin();
    resize(std::max(1, width), height());
}

} // namespace platform
