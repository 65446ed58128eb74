#pragma once

// A label that takes the width of its text, as the class library's labels do, so a message
// is never cut off by the width the form gave the label. Given room, a longer message wraps
// within it and, if it still does not fit, takes a smaller font.

#include <QLabel>

#include <optional>

namespace platform {

class Label : public QLabel {
public:
    using QLabel::QLabel;

    // Hide QLabel's setters: every caption change fits the width again.
    void setText(const QString& text);
    void clear();

    // The most the label may take: `width` pixels on at most `lines` lines (0: no limit).
    void SetRoom(int width, int lines);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitWidth();
    // Whether the text fits the room in `font`; the wrapped height when it does.
    bool FitsRoom(const QFont& font, int& height) const;
    void Apply(const QFont& font, qreal share, bool wrap, QSize size);

    int m_roomWidth = 0;
    int m_roomLines = 1;
    // The height and font the label was given, which a fitted text returns to.
    int m_baseHeight = 0;
    std::optional<QFont> m_baseFont;
    bool m_fitted = false;
    qreal m_fittedShare = 1;
    bool m_fitting = false;
};

} // namespace platform
