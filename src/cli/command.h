#pragma once

// The commands of lanx-tool and how they are looked up.

#include "rules/fen.h"

#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

namespace cli {

// Exit status of a command the user called wrongly (bad arguments, bad FEN).
constexpr int UsageError = 2;

// One command: its name, its argument synopsis and the function that runs it.
struct Command {
    std::string_view name;
    std::string_view usage; // arguments after the name, for the help line
    int (*run)(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
};

// An argument that is a whole number from `low` to `high` (nothing else around it).
std::optional<int> WholeNumber(std::string_view text, int low, int high);

// A FEN argument read as every command reads one: the position, or `.node` empty after one
// line on `err` naming the fault; the reader's notes go to `err` as notes. Lines start with
// "lanx-tool <command>: ".
rules::FenResult ReadFenArgument(std::string_view command, std::string_view fen, std::ostream& err);

// Every command the tool knows.
std::span<const Command> Commands();

// Runs the command line (without the program name); returns the exit status.
int RunTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace cli
