#pragma once

// `lanx-tool solve`: mate problems from a FEN, a puzzle file or a whole collection (see
// SolveUsage), direct mates (N or #N), help-mates (h#N: every solution, --set the set play),
// self- and reflex-mates (s#N, r#N: keys and trees as for direct mates). --tree prints the
// whole solution (threat, defences, duals, short mates; with --tries the tries a single
// defence refutes, --refutations R those up to R; --json one JSON object per line);
// --threads T (default: every hardware thread for one problem at a time, one per problem
// with --jobs J).
//
// Exit status 0 solved, 1 not solvable in N, 2 bad input, 130 interrupted.

#include <iosfwd>
#include <span>
#include <string_view>

namespace cli {

// Exit status of a problem without a mate in N moves.
constexpr int NotSolvable = 1;
// Exit status of a tree cut short by an interrupt, as a shell reports one.
constexpr int Interrupted = 130;

// The arguments `solve` takes, for the help and the usage errors alike.
constexpr std::string_view SolveUsage
    = "\"<FEN>\" <N|#N|h#N|s#N|r#N> | <file.rejt> | --batch <file|-> [--jobs J]; [--all] "
      "[--tree [--tries] [--refutations R] [--json]] [--set] [--threads T] [--cache-bits B]";

int RunSolve(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// The same with the stream `--batch -` reads.
int RunSolve(
    std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace cli
