/*
 * Builds demo mode's fixed-width records from the move list and picks the 33-line page for a shown
 * position, marking its line with '>'. BuildDemoList runs once after the replay, and ShowDemoList
 * runs on every step, rewriting the markers and the page start stored in the list.
 */
#include "game/demo_list.h"

#include <algorithm>

namespace game {

DemoList BuildDemoList(const MoveLines& lines, const rules::PositionNode& last)
{
    DemoList list;
    list.lineCount = static_cast<int>(lines.size()) - 2;
    // The records number lineCount+2. When the last position waits for white with no result, the
    // loop runs one record past the list, and that record is all blanks.
    if (last.result == 0 && last.sideToMove == rules::White)
        list.lineCount = static_cast<int>(lines.size()) - 1;
    for (int i = 0; i <= list.lineCount + 1; ++i) {
        std::string text;
        if (i < static_cast<int>(lines.size())) {
            const std::string& line = lines[static_cast<std::size_t>(i)];
            const std::size_t blank = line.find(' ');
            // The record keeps only the text after the line's first blank. A line without a blank,
            // or an index past the list, gives empty text.
            text = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        }
        // Padding with 20 spaces and cutting to 19 makes every record exactly 20 characters with
        // its marker.
        text += std::string(20, ' ');
        list.records.push_back(" " + text.substr(0, 19));
    }
    return list;
}

DemoPage ShowDemoList(DemoList& list, const rules::PositionNode& position, bool isLast)
{
    DemoPage page;
    const int a
        = position.sideToMove == rules::White ? position.moveNumber : position.moveNumber - 1;
    for (std::string& record : list.records)
        record[0] = ' ';
    // The marker lands a+2 records down, past the two header lines.
    const int markerLine = a + 2;
    const bool markerExists = markerLine >= 0 && markerLine < static_cast<int>(list.records.size());
    if (markerExists)
        list.records[static_cast<std::size_t>(markerLine)][0] = '>';
    if (isLast && markerExists) {
        const std::string& record = list.records[static_cast<std::size_t>(markerLine)];
        // The end case holds when black is to move and the record's character 13 is blank, or when
        // white is to move and character 3 is not '.'.
        const bool blackHalfEmpty = position.sideToMove != rules::White && record[13] == ' ';
        const bool extraLine = position.sideToMove == rules::White && record[3] != '.';
        page.noMove = blackHalfEmpty || extraLine;
    }
    if (a >= 0 && a <= 30)
        list.pageStart = 0;
    for (int i = 0; i < 8; ++i)
        if (a >= 33 * i + 31 && a < 33 * i + 64)
            list.pageStart = 33 * (i + 1);
    const int shown = std::min(DemoPageLines, list.lineCount + 2 - list.pageStart);
    for (int i = 0; i < shown; ++i) {
        const int index = list.pageStart + i;
        if (index >= 0 && index < static_cast<int>(list.records.size()))
            page.lines.push_back(list.records[static_cast<std::size_t>(index)]);
    }
    return page;
}

} // namespace game
