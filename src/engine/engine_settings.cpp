/*
 * Reads and writes the analyser's key=value engine settings. ParseEngineSettings splits the text
 * into lines, trims keys and values and checks each number against its range, keeping the previous
 * value on a bad one; EngineSettingsText writes every key back. LoadEngineSettings and
 * SaveEngineSettings join these to the file helpers.
 */
#include "engine/engine_settings.h"

#include "files/regular_file.h"
#include "files/safe_write.h"

#include <charconv>

namespace engine {

namespace {

constexpr std::size_t MaxSettingsFile = 64 * 1024;

// A whole number within [low, high], or `fallback`.
int Bounded(std::string_view text, int low, int high, int fallback)
{
    int value = 0;
    // from_chars must consume the whole text: "12abc", an empty value, a leading '+' and a number
    // too large for int all give the fallback.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return fallback;
    return value;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A trailing carriage return is dropped too, so files with CRLF line ends read the same.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

EngineSettings ParseEngineSettings(std::string_view text)
{
    EngineSettings settings;
    while (!text.empty()) {
        // A last line without '\n' runs to the end of the text, and the prefix removal never goes
        // past the end.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = line.find('=');
        // Comment lines are recognised only with '#' as their very first character.
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        EngineOptions& options = settings.options;
        if (key == "path")
            settings.path = std::string(value);
        else if (key == "threads")
            options.threads = Bounded(value, 1, 512, options.threads);
        else if (key == "hash")
            options.hashMb = Bounded(value, 1, 65536, options.hashMb);
        else if (key == "lines")
            options.lines = Bounded(value, 1, MaxLines, options.lines);
        else if (key == "graphdepth")
            settings.graphDepth = Bounded(value, 1, 60, settings.graphDepth);
    }
    return settings;
}

std::string EngineSettingsText(const EngineSettings& settings)
{
    // A path with a line break could not be read back; such a path is not kept.
    const bool pathOk = settings.path.find_first_of("\r\n") == std::string::npos;
    // Every key is written, so reading the text back gives the same settings when the path has no
    // leading or trailing blanks and the numbers are in range.
    return "# Zori_Lanx: the analyser's chess engine (UCI)\n"
           "path="
        + (pathOk ? settings.path : std::string())
        + "\nthreads=" + std::to_string(settings.options.threads)
        + "\nhash=" + std::to_string(settings.options.hashMb)
        + "\nlines=" + std::to_string(settings.options.lines)
        + "\ngraphdepth=" + std::to_string(settings.graphDepth) + "\n";
}

EngineSettings LoadEngineSettings(const std::string& file)
{
    const auto text = files::ReadRegularFile(file, MaxSettingsFile);
    // When the file gives no text within the 64 KiB cap, the defaults are used.
    return text ? ParseEngineSettings(*text) : EngineSettings {};
}

std::optional<std::string> SaveEngineSettings(
    const std::string& file, const EngineSettings& settings)
{
    if (const auto failure = files::WriteFileSafely(file, EngineSettingsText(settings)))
        return files::Describe(*failure);
    return std::nullopt;
}

} // namespace engine
