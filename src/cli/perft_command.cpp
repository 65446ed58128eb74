#include "cli/perft_command.h"

#include "cli/command.h"
#include "rules/fen.h"
#include "rules/perft.h"

#include <ostream>

namespace cli {

namespace {

// The depth argument as a number 0..MaxPerftDepth, or -1.
int ParseDepth(std::string_view text) { return WholeNumber(text, 0, MaxPerftDepth).value_or(-1); }

} // namespace

// Prints the perft count of the FEN's position at the given depth.
int RunPerft(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2) {
        err << "lanx-tool perft: expected \"<FEN>\" <depth>\n";
        return UsageError;
    }
    const rules::FenResult parsed = ReadFenArgument("perft", args[0], err);
    if (!parsed.node)
        return UsageError;
    const int depth = ParseDepth(args[1]);
    if (depth < 0) {
        err << "lanx-tool perft: depth must be a whole number from 0 to " << MaxPerftDepth << '\n';
        return UsageError;
    }
    out << rules::Perft(*parsed.node, depth) << '\n';
    return 0;
}

} // namespace cli
