/*
 * Reads the option declarations an engine sends and turns the user's thread, hash and line choices
 * into setoption lines. An option line is cut at its keywords because names may hold blanks. A
 * spin option keeps a range only when both min and max parse and min is not above max.
 * ChoiceCommands looks each choice up under several spellings, ignoring case, and sends it only to
 * a spin option, clamped to that option's range.
 */
#include "engine/uci_option.h"

#include "engine/uci_dialogue.h"
#include "engine/uci_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    // Each byte is cast to unsigned char, as std::tolower requires, so "hash" matches "Hash".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x))
            == std::tolower(static_cast<unsigned char>(y));
    });
}

// The text after " <keyword> " up to the next keyword of an option line (names may hold
// blanks, so the keywords cut the line).
std::optional<std::string_view> Field(std::string_view line, std::string_view keyword)
{
    static constexpr std::string_view Keywords[]
        = { " name ", " type ", " default ", " min ", " max ", " var " };
    // The keyword must stand between blanks, and its first occurrence is taken. For example, in
    // "option name Hash Size type spin min 1 max 1024" the name runs up to " type ", giving "Hash
    // Size".
    const std::string wanted = " " + std::string(keyword) + " ";
    const std::size_t at = line.find(wanted);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t start = at + wanted.size();
    std::size_t end = line.size();
    // The field ends at the earliest keyword after its start, so a name that itself contains " min
    // " would end there.
    for (const std::string_view other : Keywords) {
        const std::size_t next = line.find(other, start);
        if (next != std::string_view::npos)
            end = std::min(end, next);
    }
    std::string_view text = line.substr(start, end - start);
    // Trailing blanks and a carriage return are trimmed from the field.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::optional<int> Number(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole field must be one number. "16MB" gives nothing.
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<DeclaredOption> ParseOptionLine(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    // After leading blanks are stripped, the line must begin with "option ".
    if (line.rfind("option ", 0) != 0)
        return std::nullopt;
    const auto name = Field(line, "name");
    const auto type = Field(line, "type");
    if (!name || !type || name->empty() || type->empty())
        return std::nullopt;
    DeclaredOption option { std::string(*name), std::string(*type), {}, {} };
    if (option.type == "spin") {
        option.min = Number(Field(line, "min"));
        option.max = Number(Field(line, "max"));
        // A range missing either end, or with min above max, is dropped whole, and WithinRange
        // then passes values through unchanged.
        if (!option.min || !option.max || *option.min > *option.max)
            option.min = option.max = std::nullopt;
    }
    return option;
}

const DeclaredOption* FindOption(
    const std::vector<DeclaredOption>& declared, std::initializer_list<std::string_view> names)
{
    // The outer loop runs over the wanted names, so their order sets priority: the first spelling
    // found among the declared options wins.
    for (const std::string_view name : names)
        for (const DeclaredOption& option : declared)
            if (SameName(option.name, name))
                return &option;
    return nullptr;
}

int WithinRange(const DeclaredOption& option, int value)
{
    if (!option.min || !option.max)
        return value;
    // For example, a Hash range of 1 to 1024 turns a requested 4096 into 1024.
    return std::clamp(value, *option.min, *option.max);
}

std::vector<std::string> ChoiceCommands(
    const EngineOptions& options, const std::vector<DeclaredOption>& declared)
{
    std::vector<std::string> lines;
    const auto set = [&](std::initializer_list<std::string_view> names, int value) {
        const DeclaredOption* option = FindOption(declared, names);
        // A choice reaches only a spin option. If no spelling is declared, or the option has
        // another type, no line is added.
        if (option && option->type == "spin")
            lines.push_back(
                SetOptionCommand(option->name, std::to_string(WithinRange(*option, value))));
    };
    set({ "Threads", "Number of Threads", "Cores", "Max CPUs" }, options.threads);
    set({ "Hash", "Hash Size", "HashSize" }, options.hashMb);
    set({ "MultiPV", "Multi PV" }, options.lines);
    return lines;
}

} // namespace engine
