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
    // beside the vertical scroll bar; fitted anew when the style changes.
    void FitColumns(int columns);
    // A wrapped line breaks only between moves: never at a move's hyphen ("Vb3-c2") nor
    // between a move number and its move. The lines keep their own text.
    void KeepMovesWhole();

protected:
    void changeEvent(QEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void Refresh();
    void ShowLast();
    void Fit();
    // The line as the box lays it out.
    QString Shown(const QString& line) const;

    QStringList m_lines;
    int m_fitColumns = 0;
    QFont m_fullFont;
    bool m_movesWhole = false;
};

} // namespace platform
