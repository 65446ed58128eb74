#pragma once

// The settings file "Zori_Lanx.ini": lines of key ":=" value ";" tail, in code page 1250.
// The file is opened only for one operation; nothing is cached here.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

// One settings line split by its last "=" and its last ";" (bytes as stored).
struct SettingsLine {
    std::string key;
    std::string value;
    std::string tail;
};

// Splits a line (without its line end) into key, value and tail.
SettingsLine DecomposeSettingsLine(std::string_view line);

// Splits file bytes into lines; CR LF, LF and CR all end a line, the last line may lack one.
std::vector<std::string> SplitSettingsLines(std::string_view bytes);

// Computes the new file bytes after setting key (CP1250) to value (CP1250).
std::string RewriteSettings(
    std::string_view oldBytes, bool fileExists, std::string_view key, std::string_view value);

// The longest line the writer produces for a key it sets.
inline constexpr std::size_t MaxSettingsLine = 80;

class SettingsFile {
public:
    using ErrorSink = std::function<void(const std::string& message)>;

    // path: full path of the file; onError: told when the file exists but cannot be read or
    // written.
    SettingsFile(std::string path, ErrorSink onError = {});

    // The value of the first line with this key, or the default when the file or key is missing.
    std::string ReadSetting(std::string_view key, std::string_view defaultValue) const;

    // "True" or "False" of the first line with this key; true when missing or anything else.
    bool ReadBoolSetting(std::string_view key) const;

    // Sets every line of this key (or appends one); false when the file could not be written.
    bool WriteSetting(std::string_view key, std::string_view value);

    const std::string& Path() const { return m_path; }

private:
    // The file's bytes; false when it is missing (ok) or unreadable (reported).
    bool Load(std::string& bytes, bool& exists) const;

    std::string m_path;
    ErrorSink m_onError;
};

} // namespace resources
