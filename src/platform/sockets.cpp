/*
 * Wraps Qt's TCP classes for the network roles. WireBytes turns text into code page 1250 bytes and
 * WireText turns them back. The free Send and Receive functions work on any QTcpSocket, so
 * ServerSocket's accepted connections and ClientSocket's own socket share them. ServerSocket keeps
 * guarded pointers to its accepted connections and forwards each socket's Qt signals to its
 * std::function callbacks; ClientSocket does the same for its one socket. Both end connections
 * through CloseGracefully, and SocketErrorCode and SocketErrorEvent translate Qt's socket errors
 * for the owner.
 */
#include "platform/sockets.h"

#include "platform/codepage1250.h"

#include <QDeadlineTimer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/socket.h>
#endif

namespace platform {

QByteArray WireBytes(const QString& text)
{
    // QString::toStdString gives UTF-8, which ToCp1250 converts to the wire's single-byte
    // encoding.
    const std::string bytes = ToCp1250(text.toStdString());
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString WireText(const QByteArray& bytes)
{
    // The bytes are read as code page 1250 and come back as UTF-8 for QString::fromStdString.
    return QString::fromStdString(FromCp1250(std::string_view(bytes.constData(), bytes.size())));
}

int SocketErrorCode(int qtError)
{
    switch (static_cast<QAbstractSocket::SocketError>(qtError)) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::NetworkError:
        return 10050;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    default:
        // Any other Qt error is passed on as 10000 plus its Qt number.
        return 10000 + qtError;
    }
}

int SocketErrorEvent(int qtError)
{
    switch (static_cast<QAbstractSocket::SocketError>(qtError)) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::SocketTimeoutError:
        return 3;
    case QAbstractSocket::RemoteHostClosedError:
        return 4;
    default:
        // Errors tied to neither connecting nor disconnecting fall under the general event.
        return 0;
    }
}

void SendText(QTcpSocket* socket, const QString& text)
{
    // Only an established connection is written to, so nothing is queued on a socket that is still
    // connecting or already closing.
    if (socket && socket->state() == QAbstractSocket::ConnectedState)
        socket->write(WireBytes(text));
}

// A null socket reads as empty text; readAll drains Qt's buffer, so a later call returns only what
// arrives after this one.
QString ReceiveText(QTcpSocket* socket) { return socket ? WireText(socket->readAll()) : QString(); }

void SendBytes(QTcpSocket* socket, std::string_view bytes)
{
    if (socket && socket->state() == QAbstractSocket::ConnectedState)
        socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string ReceiveBytes(QTcpSocket* socket)
{
    if (!socket)
        return {};
    const QByteArray bytes = socket->readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void CloseGracefully(QTcpSocket* socket, std::chrono::milliseconds wait)
{
    if (!socket)
        return;
    // One deadline covers both the write-out and the disconnect: with the default 1000 ms, if
    // flushing takes 700 ms only 300 ms remain for the close.
    const QDeadlineTimer deadline(wait);
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // waitForBytesWritten returns false on error or timeout; leaving the loop then lets the
        // close go ahead with whatever is still queued.
        while (socket->bytesToWrite() > 0 && !deadline.hasExpired())
            if (!socket->waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
                break;
        // Unread input would make the system answer the close with a reset.
        socket->readAll();
        socket->disconnectFromHost();
    }
    // A socket that was still connecting or already closing also gets the rest of the deadline to
    // reach the unconnected state.
    if (socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        socket->waitForDisconnected(static_cast<int>(deadline.remainingTime()));
    // Whatever has not closed by the deadline is cut off, so the call takes about `wait` at most.
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
}

bool PeerGone(const QTcpSocket* socket)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return true;
#ifdef Q_OS_UNIX
    char byte = 0;
    // MSG_PEEK leaves the byte for Qt to read, and MSG_DONTWAIT keeps a quiet peer from blocking;
    // zero bytes means the peer has shut its side down.
    const auto got
        = ::recv(static_cast<int>(socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got == 0)
        return true;
    // Would-block and interrupted only mean there is nothing to read yet; any other error, such as
    // a reset, counts as gone.
    if (got < 0)
        return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
#endif
    // Without the peek (non-Unix builds) a connected socket always counts as present.
    return false;
}

ServerSocket::ServerSocket(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ServerSocket::Accept);
}

ServerSocket::~ServerSocket()
{
    // The callbacks are cleared before Close, so the signals that closing raises find nothing to
    // call.
    onClientConnect = nullptr;
    onClientRead = nullptr;
    onClientDisconnect = nullptr;
    onClientError = nullptr;
    Close();
}

bool ServerSocket::Open(QString* error)
{
    // Opening twice is harmless; a port of 0 lets the system choose one, which ListeningPort then
    // reports.
    if (m_server.isListening())
        return true;
    if (m_server.listen(QHostAddress::Any, m_port))
        return true;
    if (error)
        *error = m_server.errorString();
    return false;
}

void ServerSocket::Close()
{
    m_server.close();
    // The list is taken out first, so nothing else sees these sockets while they close one by one.
    const auto connections = std::move(m_connections);
    m_connections.clear();
    for (const auto& socket : connections)
        if (socket) {
            // Cutting this object's signal links keeps the disconnected handler from erasing from
            // the list or calling the owner during the close.
            socket->disconnect(this);
            CloseGracefully(socket);
            socket->deleteLater();
        }
}

std::vector<QTcpSocket*> ServerSocket::Connections() const
{
    std::vector<QTcpSocket*> out;
    // Guarded pointers turn null once their socket is deleted; those, and sockets that are not
    // fully connected, are skipped.
    for (const auto& socket : m_connections)
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            out.push_back(socket.data());
    return out;
}

void ServerSocket::Reap()
{
    std::vector<QPointer<QTcpSocket>> gone;
    // The departed sockets are gathered before any is disconnected, because each disconnect runs
    // the handler that erases from m_connections, which would disturb this loop.
    for (const auto& socket : m_connections)
        if (socket && socket->state() == QAbstractSocket::ConnectedState && PeerGone(socket))
            gone.push_back(socket);
    // Its disconnect event runs from here, while the connection is still known.
    for (const auto& socket : gone)
        if (socket)
            socket->disconnectFromHost();
}

void ServerSocket::Accept()
{
    // Reaping first lets a departed peer's disconnect event reach the owner before the new
    // connection's connect event.
    Reap();
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // A peer that reset before the accept has left no address and nothing to say.
        if (socket->state() != QAbstractSocket::ConnectedState || socket->peerAddress().isNull()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connections.emplace_back(socket);
        // Messages are short and answered at once: no waiting to fill a segment.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (onClientRead)
                onClientRead(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Besides this socket, any guarded pointer already cleared by a deletion is dropped as
            // well.
            std::erase_if(m_connections, [socket](const auto& s) { return s == socket || !s; });
            if (onClientDisconnect)
                onClientDisconnect(socket);
            // deleteLater, not delete, because this runs inside the socket's own signal.
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError e) {
                // The disconnected signal already reports a peer's close, so it is not reported as
                // an error too.
                if (e != QAbstractSocket::RemoteHostClosedError && onClientError)
                    onClientError(socket, static_cast<int>(e));
            });
        if (onClientConnect)
            onClientConnect(socket);
    }
}

ClientSocket::ClientSocket(QObject* parent)
    : QObject(parent)
{
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        // Nagle's algorithm is turned off on the connection, as on the server's connections.
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (onConnect)
            onConnect();
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
        if (onRead)
            onRead();
    });
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        if (onDisconnect)
            onDisconnect();
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // A close's own bounded wait running out is no failure of the connection.
        if (e != QAbstractSocket::RemoteHostClosedError && !m_closing && onError)
            onError(static_cast<int>(e));
    });
}

ClientSocket::~ClientSocket()
{
    // Dropping the signal links before closing keeps the close's own events from reaching the
    // owner.
    m_socket.disconnect(this);
    CloseGracefully(&m_socket);
}

void ClientSocket::SetActive(bool on)
{
    // Only an unconnected socket starts a new connect; asking again while it is connecting or
    // connected changes nothing.
    if (on && m_socket.state() == QAbstractSocket::UnconnectedState)
        m_socket.connectToHost(m_host, m_port);
    else if (!on) {
        // The flag is set only around this close; the destructor hides its close's events by
        // cutting the signal links instead.
        m_closing = true;
        CloseGracefully(&m_socket);
        m_closing = false;
    }
}

void ClientSocket::SendText(const QString& text) { platform::SendText(&m_socket, text); }

QString ClientSocket::ReceiveText() { return platform::ReceiveText(&m_socket); }

void ClientSocket::SendBytes(std::string_view bytes) { platform::SendBytes(&m_socket, bytes); }

std::string ClientSocket::ReceiveBytes() { return platform::ReceiveBytes(&m_socket); }

} // namespace platform
