#pragma once

// A read-only multi-line text control with access to its lines. Long lines wrap within the
// box, and the newest line is always in view.

#include <QPlainTextEdit>
#include <QStringList>

namespace platform {

class Memo : public QPlainTextEdit {
public:
    explicit Memo(QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(m_lines.size()); }
    QString Line(int index) const;
    const QStringList& Lines() const { return m_lines; }
    void Add(const QString& line);
    void SetLine(int index, const QString& line);
    void Delete(int index);
    void Clear();
    void SetLines(const QStringList& lines);
    // Makes the font small enough for `columns` characters of a fixed-pitch font to fit a line
    // beside the vertical scroll bar.
    void FitColumns(int columns);

private:
    void Refresh();
    void ShowLast();

    QStringList m_lines;
};

} // namespace platform
