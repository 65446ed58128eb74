/*
 * Collects log lines in memory as code-page-1250 text ending in CRLF, and writes the whole buffer
 * to a file on request. LogFileName chooses the file name by server or client role.
 */
#include "shell/event_log.h"

#include "platform/codepage1250.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace shell {

std::string EventLogBuffer::Append(std::string_view timeText, std::string_view message)
{
    std::string line = std::string(timeText) + " " + std::string(message);
    // The cut is made before conversion, so the caller gets back the same shortened text that was
    // stored.
    line = platform::LeftChars(line, MaxLogLine);
    m_bytes += platform::ToCp1250(line);
    m_bytes += "\r\n";
    return line;
}

bool EventLogBuffer::SaveTo(const std::string& path, std::string& error) const
{
    // Binary mode keeps the CRLF endings unchanged; trunc replaces any earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
    if (out)
        out.flush();
    // This single test covers a failed open, write or flush.
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

std::string LogFileName(bool server)
{
    return server ? "Zori_server.log" : "Zori_kliens.log";
}

} // namespace shell
