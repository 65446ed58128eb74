#pragma once

// A game, position or puzzle file written as one game of PGN, the text format every chess
// program reads.

#include "files/game_file_reader.h"

#include <string>

namespace files {

// The PGN of a file the program loads (as ParseGameFile returns it): the seven tag roster
// ("?" where the file holds nothing: the event, site, date and round always; a name that is
// empty or one of the "StartPoz_"/"SelPoz_" placeholders), White and Black from the server
// and client names as the writer's board orientation assigns them (white at the bottom: the
// server played white), the result of the last position; [SetUp "1"] and [FEN] when the
// game does not start from the initial position; the puzzle description and the comment
// lines as one comment; the moves in SAN with English letters, "+" and "#"; the result.
// Lines stay within 79 characters except for a long comment line or tag.
std::string PgnFromGameFile(const GameFile& file);

// The PGN result of a position's result code: "1-0", "0-1", "1/2-1/2", or "*" for a game
// that goes on (and for a closed problem).
std::string_view PgnResult(std::uint8_t resultCode);

} // namespace files
