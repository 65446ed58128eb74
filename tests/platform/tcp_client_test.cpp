// The Qt-free TCP client against a listening socket of the test: bytes both ways, the peer's
// close after what it sent, and the failures numbered as the window numbers them.

#include "platform/tcp_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::chrono_literals;

int Listen(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 1) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    port = ntohs(address.sin_port);
    return fd;
}

// Receives until `count` bytes have come or the peer closed; false at the close.
bool ReceiveSome(TcpClient& client, std::string& bytes, std::size_t count)
{
    while (bytes.size() < count) {
        pollfd wait { client.Fd(), POLLIN, 0 };
        if (::poll(&wait, 1, 5000) <= 0)
            return true;
        if (!client.Receive(bytes))
            return false;
    }
    return true;
}

TEST(TcpClient, BytesGoBothWaysAndThePeersCloseComesAfterItsLastBytes)
{
    int port = 0;
    const int listener = Listen(port);
    ASSERT_GE(listener, 0);
    TcpClient client;
    ConnectFailure failure;
    ASSERT_TRUE(client.Connect("127.0.0.1", port, 5s, failure)) << failure.reason;
    EXPECT_EQ(client.LocalAddress(), "127.0.0.1");
    const int server = ::accept(listener, nullptr, nullptr);
    ASSERT_TRUE(client.Send("NZoriLanxAnna"));
    char buffer[64] = {};
    EXPECT_EQ(::recv(server, buffer, sizeof buffer, 0), 13);
    EXPECT_EQ(std::string(buffer, 13), "NZoriLanxAnna");
    ::send(server, "N1Béla", 7, 0);
    ::close(server);
    std::string bytes;
    EXPECT_FALSE(ReceiveSome(client, bytes, 100)) << "the close";
    EXPECT_EQ(bytes, "N1Béla");
    // The first write may still be taken by the system; the peer's reset then fails the next,
    // and no SIGPIPE ends the program.
    bool sent = true;
    for (int i = 0; i < 50 && sent; ++i) {
        sent = client.Send("Start");
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(sent);
    ::close(listener);
}

TEST(TcpClient, FailuresAreNumberedAsTheWindowsSocketErrors)
{
    int port = 0;
    ::close(Listen(port));
    TcpClient client;
    ConnectFailure failure;
    EXPECT_FALSE(client.Connect("127.0.0.1", port, 5s, failure));
    EXPECT_EQ(failure.code, 10061);
    EXPECT_FALSE(client.Connect("no-such-host.invalid", port, 5s, failure));
    EXPECT_EQ(failure.code, 11001);
    EXPECT_FALSE(client.Connected());
}

} // namespace
} // namespace platform
