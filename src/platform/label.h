#pragma once

// A label that takes the width of its text, as the class library's labels do, so a message
// is never cut off by the width the form gave the label.

#include <QLabel>

namespace platform {

class Label : public QLabel {
public:
    using QLabel::QLabel;

    // Hide QLabel's setters: every caption change fits the width again.
    void setText(const QString& text);
    void clear();

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitWidth();
};

} // namespace platform
