#pragma once

// A TCP connection to a server, without Qt: what lanx-tool needs to play over the network.
// POSIX sockets, non-blocking after the connect, Nagle's algorithm off so that each message
// leaves at once (the wire protocol has no terminator and relies on it).

#include <chrono>
#include <string>
#include <string_view>

namespace platform {

// Why a connect failed, numbered as the window's socket errors are (10061 refused, 10060 no
// answer in time, 11001 no such host, 10050 no route), with an English reason.
struct ConnectFailure {
    int code = 0;
    std::string reason;
};

class TcpClient {
public:
    TcpClient() = default;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    ~TcpClient();

    // Connects to `host` on `port`, each of its addresses in turn, waiting at most `timeout`
    // for each. False with the failure when none takes the connection.
    bool Connect(const std::string& host, int port, std::chrono::milliseconds timeout,
        ConnectFailure& failure);
    bool Connected() const { return m_fd >= 0; }
    // The descriptor to watch for input; -1 when none.
    int Fd() const { return m_fd; }
    // The local address of the connection ("192.168.1.5"), empty when unknown.
    std::string LocalAddress() const;

    // Sends all the bytes (waiting for room when the peer is slow); false once the connection
    // is broken.
    bool Send(std::string_view bytes);
    // Appends what has arrived (at most about a MiB a call), without waiting; false once the
    // peer has closed the connection (after what it sent before was given) or it broke.
    bool Receive(std::string& bytes);
    // Closes the connection; what was sent before still goes out.
    void Close();

private:
    int m_fd = -1;
};

} // namespace platform
