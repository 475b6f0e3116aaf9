/*
 * Listens for this user's programs and feeds their requests to one handler, one at a time across
 * all connections. readFrom() cuts the bytes of each socket into requests and appends them to one
 * shared queue; processNext() parses the front one and passes it on as a MapCall. The server stays
 * busy until that call is replied to, during the handler or later, and the reply's callback frees
 * it and queues the next round. Each request must therefore be answered, even when its sender has
 * gone.
 */
#include "platform/maplink/map_link_server.h"

#include "platform/maplink/map_link_name.h"
#include "platform/maplink/peer_user.h"
#include "platform/system/error.h"

#include <QFileInfo>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace zv::maplink {

namespace {
// The unfinished part of a request is kept on the socket itself, so it disappears with the
// connection.
const char* const BufferProperty = "zvRequestBuffer";
}

MapCall::MapCall(MapRequest request, QLocalSocket* socket, std::function<void()> onReplied)
    : m_request(std::move(request)), m_socket(socket), m_onReplied(std::move(onReplied)) {}

bool MapCall::linkClosed() const {
    return m_socket.isNull() || m_socket->state() != QLocalSocket::ConnectedState;
}

void MapCall::reply(const MapReply& reply) {
    if (m_replied) {
        return;
    }
    // A handler may reply and then throw, which brings a second reply here. Let through, it would
    // send a second line and could free the server while another request is being handled.
    m_replied = true;
    if (!linkClosed()) {
        m_socket->write(reply.line().toUtf8() + "\r\n");
        m_socket->flush();
    }
    // Called even when the link is closed and nothing was written; otherwise the server would stay
    // busy and the queue would stop.
    if (m_onReplied) {
        m_onReplied();
    }
}

MapLinkServer::MapLinkServer(Handler handler, QObject* parent)
    : QObject(parent),
      m_handler(std::move(handler)),
      m_server(new QLocalServer(this)),
      m_servedUser(thisUserId()) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &MapLinkServer::acceptConnections);
}

MapLinkServer::~MapLinkServer() = default;

bool MapLinkServer::isListening(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool answered = probe.waitForConnected(1000);
    probe.abort();
    return answered;
}

void MapLinkServer::listen(const QString& name) {
    // Only a socket in a folder that nobody else can enter is ours alone from the start.
    requirePrivateFolder(QFileInfo(name).absolutePath());
    // Must come before removeServer(), which would delete the socket file of a running map. Once
    // nobody answers, a file left by a crashed process has to go, or listen() would fail on it.
    if (isListening(name)) {
        throw Error(ErrMapNotRunning, QStringLiteral("Another map of this installation is already running"));
    }
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        throw Error(ErrMapNotRunning,
                    QStringLiteral("Cannot open the map link %1: %2").arg(name, m_server->errorString()));
    }
}

QString MapLinkServer::name() const {
    return m_server->serverName();
}

void MapLinkServer::acceptConnections() {
    // One newConnection signal may stand for several waiting connections, so all are taken.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsUser(socket->socketDescriptor(), m_servedUser)) {
            const QString why = foreignPeerText(peerUserId(socket->socketDescriptor()), m_servedUser);
            socket->write(MapReply::failure(ErrMapNotRunning, why).line().toUtf8() + "\r\n");
            socket->flush();
            // Connected before disconnectFromServer(), which may close the socket at once and emit
            // the signal there.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            Q_EMIT peerRefused(why);
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that came before readyRead was connected may raise no further signal, so they are
        // fetched here.
        readFrom(socket);
    }
}

void MapLinkServer::readFrom(QLocalSocket* socket) {
    QByteArray buffer = socket->property(BufferProperty).toByteArray() + socket->readAll();
    while (true) {
        const qsizetype end = findRequestEnd(buffer);
        if (end < 0) {
            break;
        }
        const QByteArray line = buffer.left(end);
        buffer.remove(0, end + 1);
        // Blank lines are passed over without a reply.
        if (!line.trimmed().isEmpty()) {
            m_pending.push_back({socket, QString::fromUtf8(line)});
        }
    }
    // Measured after the complete requests are cut out, so many short ones arriving together do
    // not count as one long one.
    if (buffer.size() > MaxRequestBytes) {
        socket->write(
            MapReply::failure(ErrRequestTooLong, QStringLiteral("Request too long")).line().toUtf8() +
            "\r\n");
        socket->flush();
        socket->disconnectFromServer();
        buffer.clear();
    }
    socket->setProperty(BufferProperty, buffer);
    processNext();
}

void MapLinkServer::processNext() {
    // A handler may run the event loop (progress, dialogs); requests that arrive meanwhile wait.
    if (m_busy) {
        return;
    }
    while (!m_pending.empty()) {
        Pending next = std::move(m_pending.front());
        m_pending.pop_front();
        Q_EMIT requestReceived(next.text);
        MapParseResult parsed = parseMapRequest(next.text);
        m_busy = true;
        // The call is shared so that the handler can keep it and answer after returning. A request
        // that failed to parse gets an empty MapRequest, just so that its refusal takes the same
        // path through reply() and clears m_busy.
        auto call =
            std::make_shared<MapCall>(parsed.request.value_or(MapRequest{}), next.socket.data(), [this] {
                m_busy = false;
                QTimer::singleShot(0, this, &MapLinkServer::processNext);
            });
        if (!parsed.request) {
            call->reply(
                MapReply::failure(ErrMalformedRequest, QStringLiteral("Malformed request: ") + parsed.error));
            continue;
        }
        // An exception becomes the reply; if it escaped, m_busy would stay set and no later
        // request would be handled.
        try {
            m_handler(call);
        } catch (const Error& e) {
            call->reply(MapReply::failure(e.number(), e.description()));
        } catch (const std::exception& e) {
            call->reply(MapReply::failure(ErrMalformedRequest, QString::fromUtf8(e.what())));
        }
        if (!call->replied()) {
            return;  // the handler answers later; the next request waits for it
        }
    }
}

}  // namespace zv::maplink
