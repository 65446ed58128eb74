#include "platform/sockets.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Pumps events until the condition holds or a generous limit passes.
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(Sockets, ServerAndClientExchangeCodePageTextAndSeeTheDisconnect)
{
    platform::ServerSocket server;
    server.SetPort(0);
    ASSERT_TRUE(server.Open());
    QString serverGot;
    bool serverSawConnect = false;
    bool serverSawDisconnect = false;
    server.onClientConnect = [&](QTcpSocket*) { serverSawConnect = true; };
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
    client.onConnect = [&] {
        connected = true;
        client.SendText(QStringLiteral("Ödön"));
    };
    client.onRead = [&] { clientGot += client.ReceiveText(); };
    client.SetActive(true);

    ASSERT_TRUE(WaitFor([&] { return connected && serverSawConnect; }));
    ASSERT_TRUE(WaitFor([&] { return clientGot == QStringLiteral("Üdv, Ödön"); }));
    EXPECT_EQ(server.Connections().size(), 1u);
    EXPECT_EQ(platform::WireBytes(QStringLiteral("Ödön")), QByteArray("\xD6\x64\xF6n"));

    client.SetActive(false);
    EXPECT_TRUE(WaitFor([&] { return serverSawDisconnect; }));
    EXPECT_FALSE(client.Active());
    server.Close();
    EXPECT_FALSE(server.Active());
}

TEST(Sockets, ConnectingToAClosedPortReportsAnError)
{
    platform::ServerSocket probe;
    probe.SetPort(0);
    ASSERT_TRUE(probe.Open());
    const quint16 port = probe.ListeningPort();
    probe.Close();

    platform::ClientSocket client;
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(port);
    int error = -1;
    client.onError = [&](int e) { error = e; };
    client.SetActive(true);
    EXPECT_TRUE(WaitFor([&] { return error >= 0; }));
}

TEST(Sockets, DestroyingSocketsWithLiveConnectionsTellsNoOne)
{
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
    server->onClientDisconnect = [&](QTcpSocket*) { eventsAfterDestruction += destroyed ? 1 : 0; };
    client->onDisconnect = [&] { eventsAfterDestruction += destroyed ? 1 : 0; };
    destroyed = true;
    server.reset();
    client.reset();
    EXPECT_EQ(eventsAfterDestruction, 0);
}

} // namespace
