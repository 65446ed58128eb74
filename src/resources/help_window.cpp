/*
 * Turns resource text bytes into plain text and shows it in a read-only view. The bytes are
 * decoded from code page 1250, CR LF becomes LF, and RTF markup is stripped when the text begins
 * like an RTF document.
 */
#include "resources/help_window.h"

#include "platform/codepage1250.h"

#include <QRegularExpression>

namespace resources {

namespace {

// Keeps the text of a simple RTF document: groups, control words and escapes go.
QString StripRtf(QString rtf)
{
    // Ignorable {\* } groups and the font, colour and style tables are removed whole before any
    // braces are dropped. Once the braces are gone, their contents could no longer be told apart
    // from the text and would be shown.
    rtf.replace(QRegularExpression(QStringLiteral("\\{\\\\\\*[^{}]*\\}")), QString());
    rtf.replace(QRegularExpression(
                    QStringLiteral("\\{\\\\(fonttbl|colortbl|stylesheet)[^}]*(\\}[^}]*)*\\}")),
        QString());
    // \par and \pard become line breaks here, before the general control-word pass below would
    // delete them.
    rtf.replace(QRegularExpression(QStringLiteral("\\\\par[d]?\\b ?")), QStringLiteral("\n"));
    rtf.replace(QRegularExpression(QStringLiteral("\\\\[a-z]+-?\\d* ?")), QString());
    rtf.remove(QLatin1Char('{'));
    rtf.remove(QLatin1Char('}'));
    return rtf.trimmed();
}

} // namespace

QString ResourceText(const std::string& bytes)
{
    QString text = QString::fromStdString(platform::FromCp1250(bytes));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.startsWith(QStringLiteral("{\\rtf")))
        text = StripRtf(text);
    return text;
}

HelpWindow::HelpWindow(QWidget* parent)
    : platform::Form(parent)
    , m_view(new QTextEdit(this))
{
    setObjectName(QStringLiteral("TForm9"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    SetClientSize(556, 631);
    m_view->setObjectName(QStringLiteral("RichEdit1"));
    m_view->setGeometry(16, 16, 521, 601);
    m_view->setReadOnly(true);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void HelpWindow::LoadText(const std::string& bytes) { m_view->setPlainText(ResourceText(bytes)); }

void HelpWindow::ClearText() { m_view->clear(); }

} // namespace resources
