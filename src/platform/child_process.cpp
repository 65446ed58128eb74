/*
 * Runs a program with one end of a Unix socket pair as its standard input and output, keeping the
 * other end, non-blocking, in m_fd. WriteLine sends whole lines; ReadAvailable splits what has
 * arrived into lines, carrying an unfinished one in m_partial between calls; WaitReadable sleeps
 * until output or its end. Finish ends writing, waits, kills when needed and reaps, after which
 * Start may run again; the destructor finishes with no grace.
 */
#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The spawned child inherits this process's environment through it.
extern char** environ;

namespace platform {

namespace {

// Tells whether a path is a regular file this process may run.
bool IsExecutableFile(const std::string& path)
{
    // stat follows links, so a link to a runnable file counts; access tests with the real user and
    // group ids.
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
        && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

ChildProcess::~ChildProcess() { Finish(std::chrono::milliseconds(0)); }

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
    std::string& error, ErrorOutput errors)
{
    // A second Start before Finish fails and leaves the running child alone.
    if (Started()) {
        error = "already started";
        return false;
    }
    if (!IsExecutableFile(program)) {
        error = "not an executable file";
        return false;
    }
    int pair[2];
    // Both ends are close-on-exec; the duplicates the file actions place on descriptors 0 to 2 do
    // not carry that flag, so the child keeps only those.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        error = std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    if (errors == ErrorOutput::WithOutput)
        posix_spawn_file_actions_adddup2(&actions, pair[1], STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The child starts with default signal handling whatever this program ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without this flag the default set above is ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int spawned
        = ::posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    // The parent's copy of the child's end is closed after the spawn, so the end of output shows
    // as soon as the child exits.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pair[1]);
    if (spawned != 0) {
        ::close(pair[0]);
        m_pid = -1;
        error = std::strerror(spawned);
        return false;
    }
    m_fd = pair[0];
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    // Lines of an earlier child cannot leak into this one's first line.
    m_partial.clear();
    return true;
}

bool ChildProcess::WriteLine(std::string_view line)
{
    if (m_fd < 0)
        return false;
    std::string text(line);
    text += '\n';
    std::size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a write to a dead child into an error return instead of SIGPIPE.
        const ssize_t n = ::send(m_fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The child reads slowly: a command line is short, so wait for room briefly.
            pollfd watch { m_fd, POLLOUT, 0 };
            // A second without room, or a poll error, gives up, possibly with part of the line
            // sent.
            if (::poll(&watch, 1, 1000) <= 0)
                return false;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

bool ChildProcess::ReadAvailable(std::vector<std::string>& lines, std::size_t maxBytes)
{
    if (m_fd < 0)
        return false;
    char buffer[8192];
    std::size_t read = 0;
    for (;;) {
        // Checked before each receive, so a call may read up to 8191 bytes past maxBytes; a
        // maxBytes of 0 reads nothing and returns true.
        if (read >= maxBytes)
            return true;
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            read += static_cast<std::size_t>(n);
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] == '\n') {
                    // A CR just before the LF is dropped, so CRLF and LF endings give the same
                    // lines.
                    if (!m_partial.empty() && m_partial.back() == '\r')
                        m_partial.pop_back();
                    lines.push_back(std::move(m_partial));
                    m_partial.clear();
                } else if (m_partial.size() == MaxChildLine) {
                    lines.push_back(std::move(m_partial));
                    m_partial.assign(1, buffer[i]);
                } else {
                    m_partial += buffer[i];
                }
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // End of output, or the connection broke: what was left is the last line.
        if (!m_partial.empty())
            lines.push_back(std::move(m_partial));
        m_partial.clear();
        return false;
    }
}

bool ChildProcess::WaitReadable(std::chrono::milliseconds timeout) const
{
    if (m_fd < 0)
        return false;
    pollfd watch { m_fd, POLLIN, 0 };
    // poll also reports a hang-up, so the end of output counts as readable; a negative timeout
    // waits without limit.
    const int ready = ::poll(&watch, 1, static_cast<int>(timeout.count()));
    return ready > 0;
}

bool ChildProcess::Finish(std::chrono::milliseconds grace)
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_WR); // an engine that waits for input sees its end
    bool byItself = true;
    if (m_pid > 0) {
        const auto deadline = std::chrono::steady_clock::now() + grace;
        pid_t done = 0;
        // Checks every 5 ms until the deadline; with zero grace waitpid runs once, so only a child
        // already exited counts as ending by itself.
        while ((done = ::waitpid(m_pid, nullptr, WNOHANG)) == 0
            && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (done == 0) {
            byItself = false;
            ::kill(m_pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait returns once the child is gone; it
            // repeats only when a signal interrupts it.
            while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) { }
        }
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_pid = -1;
    m_partial.clear();
    return byItself;
}

std::string FindExecutable(const std::string& name, const std::string& searchPath,
    const std::vector<std::string>& extraFolders)
{
    if (name.empty())
        return {};
    // A name with a slash is checked as given, relative to the working directory when not
    // absolute, and no folder is searched.
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string();
    std::vector<std::string> folders;
    std::size_t start = 0;
    // Using <= reads the last segment after the final colon; empty segments are skipped, so
    // "/usr/bin::/bin" gives "/usr/bin" and "/bin".
    while (start <= searchPath.size()) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        if (end > start)
            folders.push_back(searchPath.substr(start, end - start));
        start = end + 1;
    }
    folders.insert(folders.end(), extraFolders.begin(), extraFolders.end());
    for (const std::string& folder : folders) {
        // A trailing slash is not doubled; search-path folders are tried before the extra ones,
        // first match winning.
        const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

} // namespace platform
