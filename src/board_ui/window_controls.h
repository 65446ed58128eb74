#pragma once

// How the main window and its parts make their controls: named, placed, and buttons that
// never take the focus.

#include <QPushButton>
#include <QString>
#include <QWidget>

namespace board_ui {

template <typename W>
W* MakeControl(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

inline QPushButton* MakeButton(
    QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* button = MakeControl<QPushButton>(parent, name, left, top, 75, 25);
    button->setText(caption);
    button->setFocusPolicy(Qt::NoFocus);
    // Enter in a text field must not press a button of the window.
    button->setAutoDefault(false);
    return button;
}

} // namespace board_ui
