#include "cli/command.h"

#include "cli/file_commands.h"
#include "cli/perft_command.h"
#include "cli/pgn_commands.h"
#include "cli/solve_command.h"

#include <array>
#include <ostream>

namespace cli {

namespace {

constexpr std::array CommandTable = {
    Command { "perft", "\"<FEN>\" <depth>", RunPerft },
    Command { "dump", "<file>", RunDump },
    Command { "puzzle", "\"<FEN>\" <N> \"<description>\" <out.rejt>", RunPuzzle },
    Command { "solve",
        "\"<FEN>\" <N> [--all] | <file.rejt> [--all] | --batch <file|-> [--jobs J]; [--threads T]",
        RunSolve },
    Command { "pgn", "<file.Lanx>", RunPgn },
    Command { "import", "<game.pgn> <out.Lanx> [--game K]", RunImport },
};

// Writes the one-line usage of every command.
void PrintUsage(std::ostream& err)
{
    err << "usage:";
    for (const Command& command : CommandTable)
        err << " lanx-tool " << command.name << ' ' << command.usage << ';';
    err << '\n';
}

} // namespace

// Every command the tool knows.
std::span<const Command> Commands() { return CommandTable; }

// Finds the named command and runs it with the remaining arguments.
int RunTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        PrintUsage(err);
        return UsageError;
    }
    for (const Command& command : CommandTable) {
        if (command.name == args.front())
            return command.run(args.subspan(1), out, err);
    }
    err << "lanx-tool: unknown command '" << args.front() << "'\n";
    return UsageError;
}

} // namespace cli
