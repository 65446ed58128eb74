#pragma once

// A child program spoken to by lines over its standard input and output, as chess engines
// are. POSIX, no Qt: the command line tool and the window share it (the window watches Fd()).
//
// Both directions run over one socket pair rather than two pipes: a write to a child that has
// died then fails with an error instead of raising SIGPIPE in the whole program.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

// Longest line kept whole; a longer one is cut into pieces of this size (it is garbage).
constexpr std::size_t MaxChildLine = 1 << 16;

// Where a child's standard error goes: nowhere (engines chatter there), or into the lines
// read from it (a tool whose one error line matters).
enum class ErrorOutput { Discarded, WithOutput };

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Ends a child still running (killed at once) and reaps it.
    ~ChildProcess();

    // Starts `program` with `args`; its standard error goes to /dev/null unless `errors` joins
    // it to the output. False with an English reason when it cannot be started (not found,
    // not executable).
    bool Start(const std::string& program, const std::vector<std::string>& args, std::string& error,
        ErrorOutput errors = ErrorOutput::Discarded);
    bool Started() const { return m_pid > 0; }
    // The descriptor to watch for output; -1 when none.
    int Fd() const { return m_fd; }

    // Sends one line (a line end is added); false when the child no longer reads.
    bool WriteLine(std::string_view line);

    // Appends the whole lines that have arrived, without waiting; false once the child has
    // closed its output (ended or crashed), after the last lines were given. At most about
    // `maxBytes` are read in one call, so that a child writing without pause cannot hold its
    // reader here.
    bool ReadAvailable(std::vector<std::string>& lines, std::size_t maxBytes = SIZE_MAX);
    // Waits up to `timeout` for output (or its end); true when there is some.
    bool WaitReadable(std::chrono::milliseconds timeout) const;

    // Waits up to `grace` for the child to end by itself, then kills it; the child is reaped
    // either way (no zombie). True when it ended by itself.
    bool Finish(std::chrono::milliseconds grace);

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_partial;
};

// The executable file `name` names: itself when it holds a "/", else the first match in the
// folders of `searchPath` (colon-separated, as PATH) and then `extraFolders`. Empty when none.
std::string FindExecutable(const std::string& name, const std::string& searchPath,
    const std::vector<std::string>& extraFolders = {});

} // namespace platform
