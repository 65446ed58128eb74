#pragma once

// The checks of the header dialogs that need no window: player names, clock texts and the
// order of the comment lines. Texts are UTF-8.

#include "files/game_header.h"

#include <string_view>

namespace editor {

// The text without the blanks (and control characters) at both ends.
std::string_view TrimBlanks(std::string_view text);

// Tells whether a trimmed name has 1 to 20 characters.
bool NameLengthFits(std::string_view trimmedName);

// Tells whether a trimmed clock reads "hh:mm:ss" with minutes and seconds below 60.
bool ClockFormatFits(std::string_view trimmedClock);

// The first refusal of the names and clocks typed into the game header dialog, in the order
// the dialog checks them, or an empty text when all of them may be stored.
std::string_view NamesAndClocksRefusal(std::string_view serverName, std::string_view clientName,
    std::string_view serverClock, std::string_view clientClock);

// Moves comment lines 1-3 up over absent ones, keeping their order; line 4 stays.
void CompactCommentLines(files::GameHeader& header);

} // namespace editor
