/*
 * Builds the launcher by hand: three mode buttons in a row, a read-only information text and three
 * labels. It then switches between a short layout without the text and a tall layout with it.
 * ShowInfoText is the only code that resizes the window and moves the labels, so the constructor
 * ends by calling it.
 */
#include "shell/launcher.h"

namespace shell {

namespace {

// The buttons are 98 wide at x 8, 118 and 228, which leaves 12 between them. autoDefault is off,
// so a focused button does not become the one that Enter presses.
QPushButton* ModeButton(QWidget* parent, const char* name, const QString& caption, int left)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 8, 98, 25);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TForm0::TForm0(QWidget* parent)
    : platform::Form(parent)
{
    setObjectName(QStringLiteral("TForm0"));
    setWindowTitle(QStringLiteral("Zori_Lanx"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    SERVER = ModeButton(this, "SERVER", QStringLiteral("Server"), 8);
    KLIENS = ModeButton(this, "KLIENS", QStringLiteral("Kliens"), 118);
    ELEMZO = ModeButton(this, "ELEMZO", QStringLiteral("Elemző"), 228);
    infoText = new QTextEdit(this);
    infoText->setObjectName(QStringLiteral("RichEdit1"));
    infoText->setReadOnly(true);
    infoText->setGeometry(8, 40, 318, 138);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("Label1"));
    statusLabel->setGeometry(8, 40, 318, 16);
    Label_ver = new QLabel(QStringLiteral("  v4.52"), this);
    Label_ver->setObjectName(QStringLiteral("Label_ver"));
    Label_ver->setGeometry(270, 64, 56, 16);
    Label_reg = new QLabel(this);
    Label_reg->setObjectName(QStringLiteral("Label_reg"));
    Label_reg->setGeometry(8, 64, 250, 16);
    // Starts in the short layout: a 90-high window with the text hidden.
    ShowInfoText(false);
}

void TForm0::ShowInfoText(bool on, const QString& text)
{
    // With the text on, the window is 234 high, the text spans y 40 to 178, the status label sits
    // at 184 and the version row at 208. With it off, the window is 90 high, the status label
    // takes the text's place at 40 and the version row moves to 64.
    SetClientSize(334, on ? 234 : 90);
    infoText->setVisible(on);
    if (on)
        infoText->setPlainText(text);
    const int labelTop = on ? 184 : 40;
    const int versionTop = on ? 208 : 64;
    statusLabel->move(statusLabel->x(), labelTop);
    Label_ver->move(Label_ver->x(), versionTop);
    Label_reg->move(Label_reg->x(), versionTop);
}

} // namespace shell
