#pragma once

// `lanx-tool perft "<FEN>" <depth>`: leaf count of the legal move tree.

#include <iosfwd>
#include <span>
#include <string_view>

namespace cli {

// Deepest depth the command accepts (deeper trees take hours).
constexpr int MaxPerftDepth = 12;

// Prints the perft count of the FEN's position at the given depth.
int RunPerft(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace cli
