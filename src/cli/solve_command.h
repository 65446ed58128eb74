#pragma once

// `lanx-tool solve`: mate problems from a FEN, a puzzle file or a whole collection.
//
//   lanx-tool solve "<FEN>" <N> [--all]
//   lanx-tool solve <file.rejt> [--all]
//   lanx-tool solve --batch <file>        (lines "FEN;N", every key of each)
//
// Exit status 0 solved, 1 not solvable in N, 2 bad input.

#include <iosfwd>
#include <span>
#include <string_view>

namespace cli {

// Exit status of a problem without a mate in N moves.
constexpr int NotSolvable = 1;

int RunSolve(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace cli
