#pragma once

// A readable listing of a game, position or puzzle file for the command-line tool.

#include <string>
#include <string_view>

namespace files {

// Lists every record of the image: the leading record (kind, orientation, result, names,
// clocks, captured-piece table, or the puzzle's move count and description), the comment
// lines, and every position as FEN with its result and the move that leaves it; then whether
// the program would load the file, and if not why. A file of another program gets one line
// that says why it is not of this program.
std::string DumpGameFile(std::string_view bytes);

} // namespace files
