#pragma once

// `lanx-tool pgn <file.Lanx>` and `lanx-tool import <game.pgn> <out.Lanx> [--game K]`: games
// out to PGN and in from it.

#include <iosfwd>
#include <span>
#include <string_view>

namespace cli {

// Prints a game, position or puzzle file as PGN.
int RunPgn(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// Writes game K (default 1) of a PGN file as an analysed-game file; a change the file's
// fields force on names or comment is noted on stderr.
int RunImport(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace cli
