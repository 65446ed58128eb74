#pragma once

// The help window: a fixed-size window with one read-only text view, shown beside the main window.

#include "platform/form.h"

#include <QTextEdit>

namespace resources {

class HelpWindow : public platform::Form {
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Replaces the text with a resource text (code page 1250, plain or simple RTF).
    void LoadText(const std::string& bytes);
    void ClearText();
    QString Text() const { return m_view->toPlainText(); }

private:
    QTextEdit* m_view;
};

// Plain text of a resource text section: decoded from code page 1250; RTF control words removed.
QString ResourceText(const std::string& bytes);

} // namespace resources
