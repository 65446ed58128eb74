#pragma once

// Non-blocking TCP sockets with the event model the network roles are written for: a
// listening socket with its list of connections, a client socket with host, port and active
// state, and connect, read, disconnect and error events on the user-interface thread.
// Text crosses the wire in code page 1250.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Encodes text for the wire and back.
QByteArray WireBytes(const QString& text);
QString WireText(const QByteArray& bytes);

class ServerSocket : public QObject {
public:
    explicit ServerSocket(QObject* parent = nullptr);
    // Drops the connections quietly: no event reaches an owner that is going away.
    ~ServerSocket() override;

    void SetPort(quint16 port) { m_port = port; }
    quint16 Port() const { return m_port; }
    // Starts listening on all addresses; false with a reason when the port cannot be opened.
    bool Open(QString* error = nullptr);
    // Stops listening and closes every connection: what was sent still reaches the peer.
    void Close();
    bool Active() const { return m_server.isListening(); }
    // The port actually listened on (useful when 0 asked for a free one).
    quint16 ListeningPort() const { return m_server.serverPort(); }

    // The live connections: open, and not closed by their peer as far as can be seen now.
    std::vector<QTcpSocket*> Connections() const;

    std::function<void(QTcpSocket*)> onClientConnect;
    std::function<void(QTcpSocket*)> onClientRead;
    std::function<void(QTcpSocket*)> onClientDisconnect;
    std::function<void(QTcpSocket*, int error)> onClientError;

private:
    void Accept();
    // Ends the connections whose peer has already gone, so that they count no more and their
    // disconnect comes before a newer connection's connect.
    void Reap();

    QTcpServer m_server;
    quint16 m_port = 0;
    std::vector<QPointer<QTcpSocket>> m_connections;
};

class ClientSocket : public QObject {
public:
    explicit ClientSocket(QObject* parent = nullptr);
    // Closes quietly: no event reaches an owner that is going away.
    ~ClientSocket() override;

    void SetHost(const QString& host) { m_host = host; }
    QString Host() const { return m_host; }
    void SetPort(quint16 port) { m_port = port; }
    quint16 Port() const { return m_port; }
    // Opening starts connecting (onConnect or onError follow); closing disconnects after what
    // was sent has left.
    void SetActive(bool on);
    bool Active() const { return m_socket.state() != QAbstractSocket::UnconnectedState; }

    void SendText(const QString& text);
    QString ReceiveText();
    // Bytes as they go on the wire (already code page 1250), and back.
    void SendBytes(std::string_view bytes);
    std::string ReceiveBytes();
    // The address of this end of the connection ("" when not connected).
    QString LocalAddress() const { return m_socket.localAddress().toString(); }

    std::function<void()> onConnect;
    std::function<void()> onRead;
    std::function<void()> onDisconnect;
    std::function<void(int error)> onError;

private:
    QTcpSocket m_socket;
    bool m_closing = false;
    QString m_host;
    quint16 m_port = 0;
};

// How long a closing connection may take to hand over what is still queued for the peer.
inline constexpr std::chrono::milliseconds CloseWait { 1000 };

// Closes a connection gracefully: the queued bytes are written out and the connection shut
// down in order, waiting at most `wait`; only a peer that takes nothing in that time is cut.
void CloseGracefully(QTcpSocket* socket, std::chrono::milliseconds wait = CloseWait);

// Whether the peer of an open connection has closed or reset it, seen without reading.
bool PeerGone(const QTcpSocket* socket);

// The socket error as the partner program's socket library numbers it (10061 refused, ...),
// and the event it belongs to (0 general, 3 connect, 4 disconnect).
int SocketErrorCode(int qtError);
int SocketErrorEvent(int qtError);

// Sends text on one connection of a server socket.
void SendText(QTcpSocket* socket, const QString& text);
// Takes everything that has arrived on a connection, decoded.
QString ReceiveText(QTcpSocket* socket);
// The same for bytes that are already code page 1250.
void SendBytes(QTcpSocket* socket, std::string_view bytes);
std::string ReceiveBytes(QTcpSocket* socket);

} // namespace platform
