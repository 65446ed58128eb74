#pragma once

// The launcher: three mode buttons, the optional information text, the status and version labels.

#include "platform/form.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <functional>

namespace shell {

class TForm0 : public platform::Form {
public:
    explicit TForm0(QWidget* parent = nullptr);

    // Lays the launcher out with or without the information text.
    void ShowInfoText(bool on, const QString& text = {});

    QPushButton* SERVER;
    QPushButton* KLIENS;
    QPushButton* ELEMZO;
    QTextEdit* infoText; // RichEdit1
    QLabel* statusLabel; // Label1
    QLabel* Label_ver;
    QLabel* Label_reg;
};

} // namespace shell
