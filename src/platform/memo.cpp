#include "platform/memo.h"

#include <QScrollBar>

namespace platform {

Memo::Memo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Every line is read whole in the box: a long one wraps instead of hiding its end behind
    // a horizontal scroll bar.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString Memo::Line(int index) const
{
    return index >= 0 && index < Count() ? m_lines[index] : QString();
}

void Memo::Add(const QString& line)
{
    m_lines.append(line);
    appendPlainText(line);
    ShowLast();
}

void Memo::SetLine(int index, const QString& line)
{
    if (index < 0 || index >= Count())
        return;
    m_lines[index] = line;
    Refresh();
}

void Memo::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_lines.removeAt(index);
    Refresh();
}

void Memo::SetLines(const QStringList& lines)
{
    m_lines = lines;
    Refresh();
}

void Memo::Clear()
{
    m_lines.clear();
    clear();
}

void Memo::Refresh()
{
    setPlainText(m_lines.join(QLatin1Char('\n')));
    ShowLast();
}

void Memo::ShowLast()
{
    // The newest line is shown, wherever the view stood before.
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace platform
