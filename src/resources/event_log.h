#pragma once

// The network modes' event log: time-stamped lines in code page 1250, kept in memory during a
// mode run and written to the role's log file when it ends.

#include <string>
#include <string_view>

namespace resources {

// The longest stored line (time, blank and message, without CR LF), in characters.
inline constexpr std::size_t MaxLogLine = 254;

class EventLogBuffer {
public:
    // Appends "time message" (cut to the line limit) and CR LF; returns the stored line as UTF-8.
    std::string Append(std::string_view timeText, std::string_view message);

    // The bytes of the log file as it would be written now.
    const std::string& Bytes() const { return m_bytes; }

    // Replaces the file at path with the buffer; false with a reason in error when it fails.
    bool SaveTo(const std::string& path, std::string& error) const;

private:
    std::string m_bytes;
};

// The log file of a network role beside the program.
std::string LogFileName(bool server);

} // namespace resources
