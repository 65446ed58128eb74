#pragma once

// `lanx-tool solve`: mate problems from a FEN, a puzzle file or a whole collection.
//
//   lanx-tool solve "<FEN>" <N> [--all]
//   lanx-tool solve <file.rejt> [--all]
//   lanx-tool solve --batch <file|-> [--jobs J]   (lines "FEN;N", every key of each; - reads
//                                                  standard input; J problems at once)
// Each may add --threads T (default: every hardware thread for one problem at a time, one
// per problem with --jobs).
//
// Exit status 0 solved, 1 not solvable in N, 2 bad input.

#include <iosfwd>
#include <span>
#include <string_view>

namespace cli {

// Exit status of a problem without a mate in N moves.
constexpr int NotSolvable = 1;

int RunSolve(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// The same with the stream `--batch -` reads.
int RunSolve(
    std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace cli
