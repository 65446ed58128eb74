#pragma once

// The move list as text lines, one per full move, 20 characters each:
//
//  chars  content
//   1     blank
//   2-3   move number, right-aligned (from 100 on only its last two digits)
//   4     "."
//   5     blank
//   6-12  white's move text (7 characters)
//   13    blank
//   14-20 black's move text
//
// A game's result text follows the move that ended it on a line of its own.

#include "rules/game_history.h"
#include "rules/notation.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

using MoveLines = std::vector<std::string>;

// "        Világos lép" or "        Sötét lép".
std::string SideToMoveText(int sideToMove);

// The last 4 characters of "  " + n + ".".
std::string MoveNumberField(int moveNumber);

// Adds a move to the list. `after` is the position the move produced; `afterFirst` tells
// whether the move was made from the first position of the game; `clearAtStart` clears the
// list before a black move made from the first position (a game shown afresh).
void AppendMoveToList(MoveLines& lines, const rules::PositionNode& after, bool afterFirst,
    std::string_view moveText, bool clearAtStart);

// Removes the last move from the list (and the result lines after it); `blackMoveTakenBack`
// keeps white's half of the line.
void TakeBackMoveLine(MoveLines& lines, bool blackMoveTakenBack);

// The text of an agreed or resigned end (result codes 6, 7, 10, 11); empty for others.
std::string AgreedResultText(int resultCode);

// What replaying a game leaves behind.
struct ReplayOutcome {
    std::string moveText;
    std::string resultText;
    // The game ended in its last position: the status shows "VÉGE".
    bool ended = false;
};

// Rebuilds the list from the first position, judging every position anew (the verdict writes
// each node's result), and makes the last position current. A stored move that does not
// match its boards calls `stop`.
ReplayOutcome ReplayMoveList(
    rules::GameHistory& history, MoveLines& lines, const rules::StopProgram& stop);

// Tells whether a result code ends the game by agreement or resignation (bit 1).
constexpr bool IsAgreedEnd(int resultCode)
{
    return (resultCode & 2) != 0 && resultCode != rules::ResultCode::ProblemClosed;
}

} // namespace game
