/*
 * Collects the event log in memory as code page 1250 bytes with CR LF line ends, and SaveTo writes
 * that same buffer out in one whole-file write.
 */
#include "resources/event_log.h"

#include "files/safe_write.h"
#include "platform/codepage1250.h"

namespace resources {

std::string EventLogBuffer::Append(std::string_view timeText, std::string_view message)
{
    std::string line = std::string(timeText) + " " + std::string(message);
    // The line is cut before it is converted, so the caller gets back exactly the shortened text
    // that was stored.
    line = platform::LeftChars(line, MaxLogLine);
    m_bytes += platform::ToCp1250(line);
    m_bytes += "\r\n";
    return line;
}

bool EventLogBuffer::SaveTo(const std::string& path, std::string& error) const
{
    const auto failure = files::WriteFileSafely(path, m_bytes);
    if (failure)
        error = failure->reason;
    return !failure;
}

std::string LogFileName(bool server) { return server ? "Zori_server.log" : "Zori_kliens.log"; }

} // namespace resources
