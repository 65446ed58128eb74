#pragma once

// `lanx-tool annotate <game.pgn|game.Lanx> [--game K] [--depth D | --movetime MS]
// [--engine PATH]`: the game as PGN with an outside engine's evaluation of every move.

#include <iosfwd>
#include <span>
#include <string_view>

namespace cli {

// Writes the game with "[%eval ...]" comments and "?!", "?", "??" on inaccuracies, mistakes
// and blunders; a bar on stderr (when it is a terminal) shows the progress.
int RunAnnotate(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace cli
