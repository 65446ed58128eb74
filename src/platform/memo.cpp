#include "platform/memo.h"

#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <cmath>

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
    // A narrow margin leaves a move line its whole width beside the scroll bar.
    document()->setDocumentMargin(2);
}

QString Memo::Line(int index) const
{
    return index >= 0 && index < Count() ? m_lines[index] : QString();
}

void Memo::Add(const QString& line)
{
    m_lines.append(line);
    appendPlainText(Shown(line));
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
    setPlainText(Shown(m_lines.join(QLatin1Char('\n'))));
    ShowLast();
}

void Memo::ShowLast()
{
    // The newest line is shown, wherever the view stood before; once more after the lines
    // have been laid out, since a wrapped line makes the list longer than it first seems.
    auto toEnd = [this] {
        moveCursor(QTextCursor::End);
        ensureCursorVisible();
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    };
    toEnd();
    QTimer::singleShot(0, this, toEnd);
}

void Memo::FitColumns(int columns)
{
    if (m_fitColumns == 0)
        m_fullFont = font();
    m_fitColumns = columns;
    Fit();
}

void Memo::Fit()
{
    const int room = width() - 2 * frameWidth()
        - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
        - 2 * static_cast<int>(std::ceil(document()->documentMargin())) - cursorWidth();
    const QString line(m_fitColumns, QLatin1Char('0'));
    QFont f = m_fullFont;
    while (QFontMetrics(f).horizontalAdvance(line) > room) {
        if (f.pixelSize() > 6)
            f.setPixelSize(f.pixelSize() - 1);
        else if (f.pointSizeF() > 5)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        else
            break;
    }
    setFont(f);
}

void Memo::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    // Another style brings other frames and scroll bars.
    if (event->type() == QEvent::StyleChange && m_fitColumns > 0)
        Fit();
}

void Memo::KeepMovesWhole()
{
    m_movesWhole = true;
    Refresh();
}

namespace {

// Qt may break a line after a hyphen; these take the same one column each.
constexpr QChar NonBreakingHyphen(0x2011);
constexpr QChar NoBreakSpace(0x00A0);

} // namespace

QString Memo::Shown(const QString& line) const
{
    if (!m_movesWhole)
        return line;
    QString shown = line;
    shown.replace(QLatin1Char('-'), NonBreakingHyphen);
    shown.replace(QLatin1String(". "), QString(QLatin1Char('.')) + NoBreakSpace);
    return shown;
}

QMimeData* Memo::createMimeDataFromSelection() const
{
    QMimeData* copied = QPlainTextEdit::createMimeDataFromSelection();
    // A copied move reads as it was written.
    if (copied && m_movesWhole) {
        QString text = copied->text();
        text.replace(NonBreakingHyphen, QLatin1Char('-'));
        text.replace(NoBreakSpace, QLatin1Char(' '));
        copied->setText(text);
    }
    return copied;
}

} // namespace platform
