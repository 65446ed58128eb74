/*
 * Exercises the event-driven ServerSocket and ClientSocket over loopback, with WaitFor running the
 * Qt event loop so the connect, read, disconnect and error callbacks can fire. Each test opens a
 * server on port 0 and reads the chosen port back with ListeningPort before pointing a
 * ClientSocket or a raw blocking QTcpSocket at it. Together the tests cover a text round trip in
 * the wire encoding, a refused connection, teardown with a live link, bytes sent just before a
 * close, and the connection list when one peer drops and the next arrives.
 */
#include "platform/sockets.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <sys/socket.h>

#include <gtest/gtest.h>

namespace {

using testsupport::WaitFor;

TEST(Sockets, ServerAndClientExchangeCodePageTextAndSeeTheDisconnect)
{
    // Port 0 lets the system pick a free port, which ListeningPort reports once Open has
    // succeeded.
    platform::ServerSocket server;
    server.SetPort(0);
    ASSERT_TRUE(server.Open());
    QString serverGot;
    bool serverSawConnect = false;
    bool serverSawDisconnect = false;
    server.onClientConnect = [&](QTcpSocket*) { serverSawConnect = true; };
    // Each read appends to serverGot and replies with the whole of it, so the single expected
    // reply assumes the four-character request comes in one read.
    server.onClientRead = [&](QTcpSocket* s) {
        serverGot += platform::ReceiveText(s);
        platform::SendText(s, QStringLiteral("Üdv, %1").arg(serverGot));
    };
    server.onClientDisconnect = [&](QTcpSocket*) { serverSawDisconnect = true; };

    platform::ClientSocket client;
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(server.ListeningPort());
    bool connected = false;
    QString clientGot;
    // Sending from onConnect puts the request on the wire as soon as the link is up, before any
    // other step of the test runs.
    client.onConnect = [&] {
        connected = true;
        client.SendText(QStringLiteral("Ödön"));
    };
    client.onRead = [&] { clientGot += client.ReceiveText(); };
    client.SetActive(true);

    // Both ends must report the connection before the reply is awaited.
    ASSERT_TRUE(WaitFor([&] { return connected && serverSawConnect; }));
    ASSERT_TRUE(WaitFor([&] { return clientGot == QStringLiteral("Üdv, Ödön"); }));
    EXPECT_EQ(server.Connections().size(), 1u);
    // Each of the four characters becomes exactly one byte on the wire, so the encoding is
    // single-byte; UTF-8 would need six bytes here.
    EXPECT_EQ(platform::WireBytes(QStringLiteral("Ödön")), QByteArray("\xD6\x64\xF6n"));

    // Deactivating the client closes its end, which the server must see as a disconnect.
    client.SetActive(false);
    EXPECT_TRUE(WaitFor([&] { return serverSawDisconnect; }));
    EXPECT_FALSE(client.Active());
    server.Close();
    EXPECT_FALSE(server.Active());
}

TEST(Sockets, ConnectingToAClosedPortReportsAnError)
{
    // A listener is opened and closed only to learn a port on which nothing then listens.
    platform::ServerSocket probe;
    probe.SetPort(0);
    ASSERT_TRUE(probe.Open());
    const quint16 port = probe.ListeningPort();
    probe.Close();

    platform::ClientSocket client;
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(port);
    int error = -1;
    // error starts at -1, so any code of zero or more counts as a reported failure.
    client.onError = [&](int e) { error = e; };
    client.SetActive(true);
    EXPECT_TRUE(WaitFor([&] { return error >= 0; }));
}

TEST(Sockets, DestroyingSocketsWithLiveConnectionsTellsNoOne)
{
    // Counts callbacks that fire once destroyed is set; none may fire while both sockets are torn
    // down with a live connection between them.
    int eventsAfterDestruction = 0;
    bool destroyed = false;
    auto server = std::make_unique<platform::ServerSocket>();
    server->SetPort(0);
    ASSERT_TRUE(server->Open());
    auto client = std::make_unique<platform::ClientSocket>();
    client->SetHost(QStringLiteral("127.0.0.1"));
    client->SetPort(server->ListeningPort());
    bool connected = false;
    client->onConnect = [&] { connected = true; };
    client->SetActive(true);
    ASSERT_TRUE(WaitFor([&] { return connected && server->Connections().size() == 1; }));
    // The handlers are installed only after the connection is up, so they observe the teardown
    // alone.
    server->onClientDisconnect = [&](QTcpSocket*) { eventsAfterDestruction += destroyed ? 1 : 0; };
    client->onDisconnect = [&] { eventsAfterDestruction += destroyed ? 1 : 0; };
    destroyed = true;
    // The server is destroyed first and then the client; neither destructor may run the handlers.
    server.reset();
    client.reset();
    EXPECT_EQ(eventsAfterDestruction, 0);
}

// A plain peer, as another program would connect: a blocking socket with no events.
std::unique_ptr<QTcpSocket> RawPeer(quint16 port)
{
    // connectToHost is asynchronous; waitForConnected blocks up to three seconds, and on failure
    // the test is marked failed but the socket is still returned.
    auto peer = std::make_unique<QTcpSocket>();
    peer->connectToHost(QStringLiteral("127.0.0.1"), port);
    EXPECT_TRUE(peer->waitForConnected(3000));
    return peer;
}

// Everything a peer receives until the end of the stream.
QByteArray ReadToEnd(QTcpSocket& peer)
{
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    // Loops while the peer stays connected, for at most five seconds in 100 ms steps; the last
    // readAll picks up bytes that arrived together with the close.
    while (peer.state() == QAbstractSocket::ConnectedState && timer.elapsed() < 5000) {
        peer.waitForReadyRead(100);
        got += peer.readAll();
    }
    return got + peer.readAll();
}

TEST(Sockets, WhatWasSentBeforeAClosingReachesThePeer)
{
    platform::ServerSocket server;
    server.SetPort(0);
    ASSERT_TRUE(server.Open());
    // The receiving side is a plain QTcpSocket, so no handler of the tested classes is involved in
    // reading.
    auto peer = RawPeer(server.ListeningPort());
    ASSERT_TRUE(WaitFor([&] { return server.Connections().size() == 1; }));
    // Sent and closed in one go, as a window that saves and closes does.
    platform::SendBytes(server.Connections().front(), "Z3V@@00:00:07parti.Lanx");
    // Close follows SendBytes at once, yet the peer must get every byte, so Close must not drop
    // data still queued.
    server.Close();
    EXPECT_EQ(ReadToEnd(*peer), QByteArray("Z3V@@00:00:07parti.Lanx"));

    platform::ServerSocket listener;
    listener.SetPort(0);
    ASSERT_TRUE(listener.Open());
    QByteArray got;
    bool gone = false;
    listener.onClientRead = [&](QTcpSocket* s) { got += s->readAll(); };
    listener.onClientDisconnect = [&](QTcpSocket*) { gone = true; };
    platform::ClientSocket client;
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(listener.ListeningPort());
    // The client sends and deactivates in one callback, the client-side counterpart of the server
    // case above.
    client.onConnect = [&] {
        client.SendBytes("Z2S@G00:00:03");
        client.SetActive(false);
    };
    client.SetActive(true);
    // The test expects the listener to have read every byte by the time the disconnect is
    // reported.
    ASSERT_TRUE(WaitFor([&] { return gone; }));
    EXPECT_EQ(got, QByteArray("Z2S@G00:00:03"));
}

// reset chooses whether the first peer ends with an orderly close or a reset; name labels the
// instantiated test.
struct PeerEnd {
    const char* name;
    bool reset;
};

class GonePeer : public testing::TestWithParam<PeerEnd> { };

TEST_P(GonePeer, CountsNoMoreWhenTheNextOneConnects)
{
    platform::ServerSocket server;
    server.SetPort(0);
    ASSERT_TRUE(server.Open());
    std::vector<std::string> events;
    std::vector<std::size_t> liveAtConnect;
    // Records each connect with its peer address and the size of the connection list at that
    // moment.
    server.onClientConnect = [&](QTcpSocket* s) {
        events.push_back("connect " + s->peerAddress().toString().toStdString());
        liveAtConnect.push_back(server.Connections().size());
    };
    server.onClientDisconnect = [&](QTcpSocket*) { events.push_back("disconnect"); };
    auto first = RawPeer(server.ListeningPort());
    ASSERT_TRUE(WaitFor([&] { return events.size() == 1; }));
    if (GetParam().reset) {
        // A zero linger makes the close a reset.
        const int fd = static_cast<int>(first->socketDescriptor());
        struct linger zero {
            1, 0
        };
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &zero, sizeof zero);
    }
    // abort closes the socket at once, with the zero linger above making it a reset in the second
    // row.
    first->abort();
    // The next one connects before the server has looked at the first again.
    auto second = RawPeer(server.ListeningPort());
    // Waits for a third event, then requires exactly three: the first connect, the first peer's
    // disconnect, and the second connect, in that order.
    ASSERT_TRUE(WaitFor([&] { return events.size() >= 3; }));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], "disconnect");
    // The second connect must carry a real peer address, not an empty one.
    EXPECT_NE(events[2], "connect ") << "the new one has its address";
    // At the second connect only the new peer is listed, so the gone one was removed before it was
    // counted.
    EXPECT_EQ(liveAtConnect.back(), 1u);
}

const PeerEnd PeerEnds[] = { { "Closed", false }, { "Reset", true } };

// One instance per row of PeerEnds, named after the row.
INSTANTIATE_TEST_SUITE_P(Sockets, GonePeer, testing::ValuesIn(PeerEnds),
    [](const testing::TestParamInfo<PeerEnd>& row) { return std::string(row.param.name); });

} // namespace
