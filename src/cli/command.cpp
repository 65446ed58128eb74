/*
 * Holds the table of lanx-tool's commands and dispatches a command line to one of them, plus two
 * argument helpers the commands share. RunTool handles no arguments, top-level help and unknown
 * names itself, then passes the remaining arguments to the chosen command's run function and
 * returns its status.
 */
#include "cli/command.h"

#include "cli/annotate_command.h"
#include "cli/file_commands.h"
#include "cli/partner_command.h"
#include "cli/perft_command.h"
#include "cli/pgn_commands.h"
#include "cli/solve_command.h"
#include "platform/quoted_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>
#include <string>

namespace cli {

// from_chars must consume the whole text, so "12x" fails, as do a leading space, overflow and any
// value outside low to high, such as "0" with low 1.
std::optional<int> WholeNumber(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

rules::FenResult ReadFenArgument(std::string_view command, std::string_view fen, std::ostream& err)
{
    // On a failed parse only the error line is written; on success each note goes out on its own
    // line.
    rules::FenResult parsed = rules::NodeFromFen(fen);
    if (!parsed.node) {
        err << "lanx-tool " << command << ": " << parsed.error << '\n';
        return parsed;
    }
    for (const std::string& note : parsed.notes)
        err << "lanx-tool " << command << ": note: " << note << '\n';
    return parsed;
}

namespace {

// The order here is the order of the usage and help lines.
constexpr std::array CommandTable = {
    Command { "perft", "\"<FEN>\" <depth>", RunPerft },
    Command { "dump", "<file>", RunDump },
    Command { "puzzle", "\"<FEN>\" <N> \"<description>\" <out.rejt>", RunPuzzle },
    Command { "solve", SolveUsage, RunSolve },
    Command { "pgn", "<file.Lanx>", RunPgn },
    Command { "import", "<game.pgn> <out.Lanx> [--game K] | <game.pgn> --all <folder> [--force]",
        RunImport },
    Command { "annotate",
        "<game.pgn|game.Lanx> [--game K] [--depth D | --movetime MS] [--engine PATH]",
        RunAnnotate },
    Command { "partner", PartnerUsage, RunPartner },
};

// Writes the one-line usage of every command.
void PrintUsage(std::ostream& err)
{
    // Usage for a bare call goes to err on a single line, commands separated by semicolons, while
    // help goes to out, a line each.
    err << "usage:";
    for (const Command& command : CommandTable)
        err << " lanx-tool " << command.name << ' ' << command.usage << ';';
    err << '\n';
}

bool AsksForHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// Writes the usage of one command or, without one, of them all, a line each.
void PrintHelp(std::ostream& out, const Command* only)
{
    out << "usage:\n";
    for (const Command& command : CommandTable) {
        if (only == nullptr || only == &command)
            out << "  lanx-tool " << command.name << ' ' << command.usage << '\n';
    }
    if (only == nullptr)
        out << "  lanx-tool <command> --help\n";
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
    // Help is checked before the name lookup, so "--help" is never reported as an unknown command.
    if (AsksForHelp(args.front())) {
        PrintHelp(out, nullptr);
        return 0;
    }
    const auto command = std::find_if(CommandTable.begin(), CommandTable.end(),
        [&](const Command& c) { return c.name == args.front(); });
    if (command == CommandTable.end()) {
        err << "lanx-tool: unknown command " << platform::QuotedInput(args.front())
            << "; lanx-tool --help lists the commands\n";
        return UsageError;
    }
    // Only "command --help" with nothing after it shows that command's help; with more arguments
    // the command receives --help as an ordinary argument.
    if (args.size() == 2 && AsksForHelp(args[1])) {
        PrintHelp(out, &*command);
        return 0;
    }
    // The command name is dropped before the command runs.
    return command->run(args.subspan(1), out, err);
}

} // namespace cli
