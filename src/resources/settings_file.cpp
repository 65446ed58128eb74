/*
 * Reads and writes settings lines of the form key := value ; tail. Every call loads the whole file
 * afresh. Lines are split on any line end and broken at their last '=' and last ';'. A write
 * rebuilds every line from its parts before replacing the file.
 */
#include "resources/settings_file.h"

#include "files/regular_file.h"
#include "files/safe_write.h"
#include "platform/codepage1250.h"
#include "platform/program_folders.h"

#include <filesystem>

namespace resources {

SettingsLine DecomposeSettingsLine(std::string_view line)
{
    // Positions are 1-based as the format is defined; 0 means "none".
    const std::size_t lastEq = line.rfind('=');
    const std::size_t lastSemi = line.rfind(';');
    // Example: in "Hang:=True;x" the '=' is at 0-based 5 and the ';' at 10, so e = 6 and s = 11.
    // That gives key "Hang" (the e - 2 bytes before ":="), value "True" and tail "x".
    const std::size_t e = lastEq == std::string_view::npos ? 0 : lastEq + 1;
    const std::size_t s = lastSemi == std::string_view::npos ? 0 : lastSemi + 1;
    SettingsLine out;
    // Without an '=' at 1-based position 3 or later there is no key. A ';' that is missing or not
    // after the value leaves the value empty.
    if (e >= 3)
        out.key = std::string(line.substr(0, e - 2));
    if (s > e + 1)
        out.value = std::string(line.substr(e, s - 1 - e));
    // With no ';' the whole line is the tail, so a line "abc" is rewritten as ":=;abc".
    out.tail = s == 0 ? std::string(line) : std::string(line.substr(s));
    return out;
}

std::vector<std::string> SplitSettingsLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.emplace_back(bytes.substr(start, i - start));
        // A CR directly followed by LF ends one line, not two. A lone CR or LF each end a line, so
        // empty lines are kept.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string RewriteSettings(
    std::string_view oldBytes, bool fileExists, std::string_view key, std::string_view value)
{
    std::string out;
    bool found = false;
    if (fileExists) {
        for (const std::string& line : SplitSettingsLines(oldBytes)) {
            const SettingsLine parts = DecomposeSettingsLine(line);
            // Other lines are rebuilt from their parts rather than copied; only lines with the key
            // are cut to MaxSettingsLine.
            if (parts.key != key) {
                out += parts.key + ":=" + parts.value + ";" + parts.tail + "\r\n";
                continue;
            }
            std::string replaced = parts.key + ":=" + std::string(value) + ";" + parts.tail;
            out += replaced.substr(0, MaxSettingsLine) + "\r\n";
            found = true;
        }
    }
    if (!found) {
        const std::string added = std::string(key) + ":=" + std::string(value) + ";";
        // The appended line gets no CR LF, while every rebuilt line has one.
        out += added.substr(0, MaxSettingsLine);
    }
    return out;
}

SettingsFile::SettingsFile(std::string path, ErrorSink onError)
    : m_path(std::move(path))
    , m_onError(std::move(onError))
{
}

bool SettingsFile::Load(std::string& bytes, bool& exists) const
{
    std::error_code ec;
    // An error while checking counts as a missing file, so reads give the default and a write
    // starts a new file.
    exists = std::filesystem::exists(m_path, ec);
    if (!exists)
        return false;
    // A pipe, a device, a folder or a huge file in its place is an unreadable settings file.
    auto content = files::ReadRegularFile(m_path, files::MaxFileSize);
    if (!content) {
        if (m_onError)
            m_onError("A beállítások fájlja nem olvasható: " + m_path);
        return false;
    }
    bytes = std::move(*content);
    return true;
}

std::string SettingsFile::ReadSetting(std::string_view key, std::string_view defaultValue) const
{
    std::string bytes;
    bool exists = false;
    if (!Load(bytes, exists))
        return std::string(defaultValue);
    // Keys are compared as stored bytes, so the wanted key is converted to CP1250 first.
    const std::string wanted = platform::ToCp1250(key);
    for (const std::string& line : SplitSettingsLines(bytes)) {
        const SettingsLine parts = DecomposeSettingsLine(line);
        if (parts.key == wanted)
            return platform::FromCp1250(parts.value);
    }
    return std::string(defaultValue);
}

bool SettingsFile::ReadBoolSetting(std::string_view key) const
{
    return ReadSetting(key, "True") != "False";
}

bool SettingsFile::WriteSetting(std::string_view key, std::string_view value)
{
    std::string bytes;
    bool exists = false;
    // A missing file is written from scratch. An existing unreadable one is left alone, since Load
    // has already reported it.
    if (!Load(bytes, exists) && exists)
        return false;
    const std::string updated
        = RewriteSettings(bytes, exists, platform::ToCp1250(key), platform::ToCp1250(value));
    // An installed copy's settings folder is made on the first write.
    std::string reason;
    if (platform::EnsureFolder(std::filesystem::path(m_path).parent_path().string(), reason)) {
        const auto failure = files::WriteFileSafely(m_path, updated);
        if (!failure)
            return true;
        reason = failure->reason;
    }
    if (m_onError)
        m_onError("A beállítások fájlja nem írható: " + m_path + " (" + reason + ")");
    return false;
}

} // namespace resources
