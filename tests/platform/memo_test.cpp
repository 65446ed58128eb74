// The read-only text box: what it keeps and how it wraps.

#include "platform/canvas.h"
#include "platform/memo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Where each visual line of every block starts.
std::vector<std::vector<int>> LineStarts(platform::Memo& memo)
{
    std::vector<std::vector<int>> starts;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        starts.emplace_back();
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            starts.back().push_back(layout->lineAt(i).textStart());
    }
    return starts;
}

TEST(Memo, AMoveListLineTooWideForTheBoxBreaksOnlyBetweenMoves)
{
    platform::Memo memo;
    memo.setFont(
        platform::MakeQFont({ QStringLiteral("Courier"), 10, false, platform::colors::Black }));
    memo.KeepMovesWhole();
    const QStringList lines { QStringLiteral(" 10. Vb3-c2  Hd5-e3+"),
        QStringLiteral(" 11. O-O-O   e7-e8=V#") };
    memo.SetLines(lines);
    // Room for 18 columns: each line wraps once, and a break after a hyphen would fit.
    memo.resize(400, 200);
    memo.show();
    QCoreApplication::processEvents();
    const int column = QFontMetrics(memo.font()).horizontalAdvance(QLatin1Char('0'));
    const int chrome = memo.width() - memo.viewport()->width();
    const int margins
        = 2 * static_cast<int>(std::ceil(memo.document()->documentMargin())) + memo.cursorWidth();
    memo.resize(chrome + margins + 18 * column + 1, 200);
    QCoreApplication::processEvents();
    const std::vector<std::vector<int>> starts = LineStarts(memo);
    ASSERT_EQ(starts.size(), 2u);
    for (const std::vector<int>& block : starts) {
        ASSERT_EQ(block.size(), 2u);
        // The second half starts with black's move, in column 13 behind its blanks.
        EXPECT_GE(block[1], 11);
        EXPECT_LE(block[1], 13);
    }
    // The box shows each move whole and keeps the lines as they were given.
    EXPECT_EQ(memo.Lines(), lines);
    EXPECT_EQ(memo.document()->toPlainText().size(), lines.join(QLatin1Char('\n')).size());
    memo.selectAll();
    memo.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), lines.join(QLatin1Char('\n')));
}

TEST(Memo, AnOrdinaryBoxKeepsItsHyphens)
{
    platform::Memo memo;
    memo.Add(QStringLiteral("a-b. c"));
    EXPECT_EQ(memo.document()->toPlainText(), QStringLiteral("a-b. c"));
}

} // namespace
