/*
 * Opens and runs a TCP connection with plain POSIX calls. Connect resolves the host with
 * getaddrinfo and tries each address through ConnectOne, which does a non-blocking connect bounded
 * by poll. The first address that connects becomes m_fd, which Send, Receive and LocalAddress then
 * use, and which Close or the destructor releases. The descriptor stays non-blocking, so Send
 * waits with poll when the kernel's buffer is full and Receive returns as soon as nothing more is
 * waiting. CodeOf turns failures into the window's socket numbers.
 */
#include "platform/tcp_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// This caps what one Receive call takes; with 4096-byte reads the total can go up to 4095 bytes
// over it.
constexpr std::size_t MaxReceive = 1 << 20;

int CodeOf(int error)
{
    switch (error) {
    case ECONNREFUSED:
        return 10061;
    case ETIMEDOUT:
        return 10060;
    case ENETUNREACH:
    case EHOSTUNREACH:
        return 10050; // as the window's socket numbers a network it cannot reach
    default:
        // Other errno values are passed on as 10000 plus errno.
        return 10000 + error;
    }
}

// One address, waiting at most `timeout` for the connection; the descriptor or -1 with errno.
int ConnectOne(const addrinfo& address, std::chrono::milliseconds timeout)
{
    const int fd = ::socket(
        address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address.ai_protocol);
    if (fd < 0)
        return -1;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        // EINPROGRESS is the usual answer of a non-blocking connect; any other error fails this
        // address at once.
        if (errno != EINPROGRESS) {
            // errno is saved because close may overwrite it.
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        pollfd wait { fd, POLLOUT, 0 };
        // The socket becomes writable once the connect has finished, whether it succeeded or
        // failed.
        const int ready = ::poll(&wait, 1, static_cast<int>(timeout.count()));
        // If poll reports nothing ready, ETIMEDOUT stands; otherwise SO_ERROR tells how the
        // connect ended, with 0 for success.
        int error = ETIMEDOUT;
        socklen_t length = sizeof error;
        if (ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        if (error != 0) {
            ::close(fd);
            errno = error;
            return -1;
        }
    }
    // Nagle's algorithm is turned off, so each message leaves at once.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

} // namespace

TcpClient::~TcpClient() { Close(); }

bool TcpClient::Connect(
    const std::string& host, int port, std::chrono::milliseconds timeout, ConnectFailure& failure)
{
    // A second Connect first drops any earlier connection.
    Close();
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
        error != 0 || found == nullptr) {
        // Lookup failures carry the no-such-host code and getaddrinfo's own reason.
        failure = { 11001, error != 0 ? ::gai_strerror(error) : "no address" };
        return false;
    }
    int lastError = ECONNREFUSED;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        m_fd = ConnectOne(*address, timeout);
        if (m_fd >= 0)
            break;
        // Only the last address's error is kept: with two addresses that both refuse, the failure
        // is 10061.
        lastError = errno;
    }
    ::freeaddrinfo(found);
    if (m_fd < 0) {
        failure = { CodeOf(lastError), std::strerror(lastError) };
        return false;
    }
    return true;
}

std::string TcpClient::LocalAddress() const
{
    sockaddr_storage local {};
    socklen_t length = sizeof local;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    // The address field sits at a different place in the IPv4 and IPv6 structures, so it is picked
    // by the family that getsockname returned.
    const void* where = local.ss_family == AF_INET6
        ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6&>(local).sin6_addr)
        : static_cast<const void*>(&reinterpret_cast<const sockaddr_in&>(local).sin_addr);
    if (::inet_ntop(local.ss_family, where, text, sizeof text) == nullptr)
        return {};
    return text;
}

bool TcpClient::Send(std::string_view bytes)
{
    while (m_fd >= 0 && !bytes.empty()) {
        // With MSG_NOSIGNAL a closed peer shows up as an error instead of raising SIGPIPE, which
        // would end the process.
        const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd wait { m_fd, POLLOUT, 0 };
            // Send waits up to 5 seconds for room; no room in that time, or a poll error, counts
            // as a broken connection.
            if (::poll(&wait, 1, 5000) <= 0)
                return false;
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return m_fd >= 0;
}

bool TcpClient::Receive(std::string& bytes)
{
    if (m_fd < 0)
        return false;
    char buffer[4096];
    // A peer that sends without pause cannot hold the caller here.
    for (std::size_t taken = 0; taken < MaxReceive;) {
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
            taken += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // recv returning 0 is the peer's close and gives false; would-block means everything that
        // had arrived has been taken.
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    // Stopping at the cap returns true, and the rest waits for the next call.
    return true;
}

void TcpClient::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
