#pragma once

// The options an engine declares after "uci" ("option name <name> type <type> default ...
// min ... max ..."), and the commands that set the user's choices through the names this
// engine offers: engines spell the same option differently (Toga II's "Number of Threads").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EngineOptions;

// One declared option; min and max only for a spin with both given.
struct DeclaredOption {
    std::string name;
    std::string type; // "spin", "check", "combo", "button", "string"
    std::optional<int> min;
    std::optional<int> max;
    friend bool operator==(const DeclaredOption&, const DeclaredOption&) = default;
};

// Reads an "option" line; nothing when it has no name or no type.
std::optional<DeclaredOption> ParseOptionLine(std::string_view line);

// The first option whose name is one of `names` (compared without regard to case).
const DeclaredOption* FindOption(
    const std::vector<DeclaredOption>& declared, std::initializer_list<std::string_view> names);

// A spin value kept within the option's declared range.
int WithinRange(const DeclaredOption& option, int value);

// The "setoption" lines for threads, hash and lines, each through the name the engine
// declared, kept within its range; a choice the engine has no option for is left out.
std::vector<std::string> ChoiceCommands(
    const EngineOptions& options, const std::vector<DeclaredOption>& declared);

} // namespace engine
