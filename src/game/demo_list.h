#pragma once

// Demo mode's paged move list: one 20-character record per list line (a marker byte, then
// the line's characters 2-20), pages of 33 lines, and the marker on the shown position's line.

#include "game/move_list.h"
#include "rules/position.h"

#include <string>
#include <vector>

namespace game {

inline constexpr int DemoPageLines = 33;

struct DemoList {
    // One 20-byte record per line: marker (" " or ">") and 19 characters of text.
    std::vector<std::string> records;
    // The number of records minus the two header lines.
    int lineCount = 0;
    int pageStart = 0;
};

// Builds the records from the list (two header lines first) after the replay; `last` is the
// game's last position, whose white-to-move wait gets an extra empty line.
DemoList BuildDemoList(const MoveLines& lines, const rules::PositionNode& last);

// What the list shows for a position.
struct DemoPage {
    MoveLines lines;
    // The position is the game's end and no move follows it: " Nincs lépés".
    bool noMove = false;
};

// Puts the marker on the position's line, moves to its page and returns the page's lines.
DemoPage ShowDemoList(DemoList& list, const rules::PositionNode& position, bool isLast);

} // namespace game
