#pragma once

// `lanx-tool dump <file>` and `lanx-tool puzzle "<FEN>" <N> "<description>" <out.rejt>`:
// reading game files and bringing problems kept as FEN into puzzle files.

#include <iosfwd>
#include <span>
#include <string_view>

namespace cli {

// Prints every record of a game, position or puzzle file, or why it is not one; status 1 when
// the program would refuse the file.
int RunDump(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// Writes a mate-in-N puzzle file the analyser loads.
int RunPuzzle(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace cli
