/*
 * Carries request lines to the map over a local socket, in two forms that share the socket pointer
 * and the receive buffer. In the signal form, call() queues a call, pump() connects if needed and
 * writes the front one, and onReadyRead() hands the reply to end(), which finishes the call and
 * schedules the next pump(). In the waiting form, send() blocks on a socket of its own kind until
 * a line or the deadline. Replies carry no identifier: a line is taken as the answer to the front
 * call, so abandoning a sent request means dropping the connection.
 */
#include "platform/maplink/map_link.h"

#include "platform/maplink/peer_user.h"
#include "platform/system/error.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <algorithm>
#include <climits>

namespace zv::maplink {

namespace {

constexpr int ConnectTimeoutMs = 3000;

// A text the link can carry: balanced quotes and no line end outside them.
bool isOneRequestLine(const QByteArray& bytes) {
    // The sender adds the line end itself, so one inside the text would make the map read two
    // requests. One quote in the text gives 1 % 2 = 1 and is refused; two give 0.
    return bytes.count('"') % 2 == 0 && findRequestEnd(bytes) < 0;
}

MapReply malformed() {
    return MapReply::failure(ErrMalformedRequest, QStringLiteral("Not one request line"));
}

MapReply notRunning(const QString& why) {
    return MapReply::failure(ErrMapNotRunning, QStringLiteral("The map is not running (%1)").arg(why));
}

}  // namespace

// ---- the call -------------------------------------------------------------------------------

MapLinkCall::MapLinkCall(MapLink& link, QString text, int timeoutMs)
    : QObject(&link), m_link(&link), m_text(std::move(text)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_link) {
            m_link->end(this,
                        MapReply::failure(ErrMapTimeout, QStringLiteral("The map did not answer in time")));
        }
    });
    // The bound runs from the making of the call, not from its sending: with 10 minutes, a call
    // that waits 4 behind another has 6 left. A negative value starts no timer.
    if (timeoutMs >= 0) {
        m_timer.start(timeoutMs);
    }
}

// A call deleted early must leave the link, or its late reply would be taken for the next call's.
MapLinkCall::~MapLinkCall() {
    if (!m_finished && m_link) {
        m_link->forget(this);
    }
}

void MapLinkCall::cancel() {
    if (!m_finished && m_link) {
        m_link->end(this, MapReply::cancelled());
    }
}

void MapLinkCall::finish(const MapReply& reply) {
    // Set before the signal, so a receiver that asks busy() or calls cancel() finds this call
    // already over. Deletion is deferred because the call is still emitting.
    m_finished = true;
    m_timer.stop();
    Q_EMIT finished(reply);
    deleteLater();
}

// ---- the link -------------------------------------------------------------------------------

MapLink::MapLink(QString linkName, QObject* parent)
    : QObject(parent), m_linkName(std::move(linkName)), m_servedUser(thisUserId()) {}

MapLink::~MapLink() {
    // Keeps schedule() from queuing a pump() on a link that is going away.
    m_destroying = true;
    for (const QPointer<MapLinkCall>& call : m_queue) {
        if (call) {
            call->m_finished = true;  // ended without a signal: its receivers are going away
        }
    }
    m_queue.clear();
    dropSocket();
}

MapLinkCall* MapLink::call(const MapRequest& request) {
    return call(buildMapRequest(request), m_timeoutMs);
}

MapLinkCall* MapLink::call(const QString& requestText, int timeoutMs) {
    auto* call = new MapLinkCall(*this, requestText, timeoutMs);
    // A refused text never enters the queue, so it neither holds up the calls behind it nor counts
    // in busy().
    if (!isOneRequestLine(requestText.toUtf8())) {
        // Never sent; finished on the way back to the event loop, so the caller can connect first.
        QTimer::singleShot(0, call, [this, call] { end(call, malformed()); });
        return call;
    }
    m_queue.push_back(call);
    schedule();
    return call;
}

std::optional<QString> MapLink::whyNoMap(const QString& linkName) {
    QLocalSocket probe;
    probe.connectToServer(linkName);
    // The state is read straight after the attempt, with no wait: unconnected means refused, and
    // anything between that and connected counts as no known obstacle.
    switch (probe.state()) {
        case QLocalSocket::UnconnectedState:
            return notRunning(probe.errorString()).text;
        case QLocalSocket::ConnectedState:
            break;
        default:
            probe.abort();
            return std::nullopt;
    }
    // The peer is read before abort(), which gives up the descriptor.
    const std::optional<uint> peer = peerUserId(probe.socketDescriptor());
    const bool ours = peerIsUser(probe.socketDescriptor(), thisUserId());
    probe.abort();
    if (!ours) {
        return foreignPeerText(peer);
    }
    return std::nullopt;
}

bool MapLink::busy() const {
    for (const QPointer<MapLinkCall>& call : m_queue) {
        if (call && !call->m_finished) {
            return true;
        }
    }
    return false;
}

void MapLink::cancelAll() {
    // Works on a copy, because a receiver of the Cancelled signal may make a new call and change
    // m_queue during the loop. Such a new call is not cancelled.
    const std::deque<QPointer<MapLinkCall>> calls = m_queue;
    for (const QPointer<MapLinkCall>& call : calls) {
        if (call) {
            call->cancel();
        }
    }
}

// Several requests for a pump() collapse into one: three calls made in a row queue it once.
void MapLink::schedule() {
    if (m_scheduled || m_destroying) {
        return;
    }
    m_scheduled = true;
    // Always from the event loop: a connection refused at once must not finish a call inside call().
    QMetaObject::invokeMethod(this, &MapLink::pump, Qt::QueuedConnection);
}

// end() leaves finished calls in the queue; they are removed here once they reach the front, as
// are those already deleted. Only then is the front call the next one to send.
void MapLink::pump() {
    m_scheduled = false;
    while (!m_queue.empty() && (!m_queue.front() || m_queue.front()->m_finished)) {
        m_queue.pop_front();
    }
    const bool nowBusy = !m_queue.empty();
    // Only a change is told: two calls queued together give one true and, after the second, one
    // false.
    if (nowBusy != m_wasBusy) {
        m_wasBusy = nowBusy;
        Q_EMIT busyChanged(nowBusy);
    }
    if (m_queue.empty() || m_queue.front()->m_sent) {
        return;
    }
    if (m_socket != nullptr && m_blocking) {
        dropSocket();  // the blocking form's socket carries no signals
    }
    if (m_socket == nullptr) {
        connectSocket();
        return;  // onConnected() sends
    }
    // A socket that is still connecting is left alone; onConnected() writes the front call.
    if (m_connected) {
        writeActive();
    }
}

void MapLink::connectSocket() {
    m_socket = new QLocalSocket(this);
    m_blocking = false;
    m_connected = false;
    m_buffer.clear();
    connect(m_socket, &QLocalSocket::connected, this, &MapLink::onConnected);
    connect(m_socket, &QLocalSocket::readyRead, this, &MapLink::onReadyRead);
    // A lost peer can raise both this signal and errorOccurred. The first one handled drops the
    // socket with its connections, so the second cannot fail the call that follows.
    connect(m_socket, &QLocalSocket::disconnected, this,
            [this] { onGone(QStringLiteral("the map closed the link")); });
    connect(m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        if (m_socket != nullptr) {
            onGone(m_socket->errorString());
        }
    });
    // A refusal may be signalled before this returns, and onGone() then clears m_socket, so
    // nothing after this line may use it.
    m_socket->connectToServer(m_linkName);
}

void MapLink::onConnected() {
    if (m_socket == nullptr) {
        return;
    }
    // The peer is checked before a byte of the request is written, so another user's process does
    // not get to read it.
    const std::optional<uint> peer = peerUserId(m_socket->socketDescriptor());
    if (!peerIsUser(m_socket->socketDescriptor(), m_servedUser)) {
        dropSocket();
        if (!m_queue.empty() && m_queue.front()) {
            end(m_queue.front(), MapReply::failure(ErrMapNotRunning, foreignPeerText(peer, m_servedUser)));
        }
        return;
    }
    m_connected = true;
    writeActive();
}

void MapLink::writeActive() {
    if (m_queue.empty() || !m_queue.front() || m_queue.front()->m_sent || !m_connected) {
        return;
    }
    MapLinkCall* active = m_queue.front();
    // From here on, giving up this call costs the connection; see end() and forget().
    active->m_sent = true;
    m_socket->write(active->m_text.toUtf8() + "\r\n");
    m_socket->flush();
}

void MapLink::onReadyRead() {
    if (m_socket == nullptr) {
        return;
    }
    m_buffer += m_socket->readAll();
    // A read may bring half a line or several. If "OK" comes without its line end, the loop stops
    // and the two bytes stay in m_buffer for the next read.
    while (const std::optional<QByteArray> line = takeReplyLine()) {
        if (m_queue.empty() || !m_queue.front() || !m_queue.front()->m_sent) {
            continue;  // nothing asked: an answer to a call that was cancelled cannot come on this link
        }
        MapLinkCall* active = m_queue.front();
        if (const std::optional<MapReply> reply = parseMapReply(QString::fromUtf8(*line))) {
            end(active, *reply);
        } else {
            // An unreadable answer ends the connection as well as the call. `line` is a copy, so
            // it outlasts the buffer cleared here.
            dropSocket();
            end(active,
                MapReply::failure(ErrMapNotRunning,
                                  QStringLiteral("The map answered: %1").arg(QString::fromUtf8(*line))));
            return;
        }
    }
}

void MapLink::onGone(const QString& why) {
    // Dropped before the call ends, so that the next pump() finds no socket and connects anew.
    // Only the front call fails; those behind it each get their own attempt.
    dropSocket();
    if (!m_queue.empty() && m_queue.front() && !m_queue.front()->m_finished) {
        MapLinkCall* active = m_queue.front();
        end(active, active->m_sent ? MapReply::failure(ErrMapNotRunning,
                                                       QStringLiteral("The map went away (%1)").arg(why))
                                   : notRunning(why));
    }
}

void MapLink::end(MapLinkCall* call, const MapReply& reply) {
    if (call == nullptr || call->m_finished) {
        return;
    }
    // An ordinary ERR from the map completes the exchange, so the connection is kept for the next
    // call. After a cancel or a time-out the answer is still to come and would otherwise be read
    // as the next call's.
    const bool mapStillWorks =
        reply.isCancelled() || (reply.status == MapReply::Status::Failed && reply.number == ErrMapTimeout);
    if (mapStillWorks && call->m_sent && !m_queue.empty() && m_queue.front() == call) {
        dropSocket();  // closing the connection tells the map to write nothing for it
    }
    call->finish(reply);
    schedule();
}

void MapLink::forget(MapLinkCall* call) {
    if (call->m_sent && !m_queue.empty() && m_queue.front() == call) {
        dropSocket();
    }
    call->m_finished = true;
    schedule();
}

// The pointer is cleared and the signals are cut before abort(), which may emit disconnected and
// would lead back into onGone(). deleteLater() is needed because this can run inside one of the
// socket's own signals. The buffer goes too, or half an old line would be put before the next
// connection's first reply.
void MapLink::dropSocket() {
    if (m_socket != nullptr) {
        QLocalSocket* socket = m_socket;
        m_socket = nullptr;
        m_connected = false;
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
    m_buffer.clear();
}

std::optional<QByteArray> MapLink::takeReplyLine() {
    // With "OK\r\nER" buffered, end is 3: "OK\r" is taken, four bytes are removed, "ER" stays, and
    // the chop leaves "OK".
    const qsizetype end = m_buffer.indexOf('\n');
    if (end < 0) {
        return std::nullopt;
    }
    QByteArray line = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return line;
}

bool MapLink::isOpen() const {
    return m_socket != nullptr && m_connected;
}

void MapLink::close() {
    dropSocket();
}

// ---- the waiting form ----------------------------------------------------------------------

MapReply MapLink::send(const MapRequest& request, int timeoutMs) {
    return send(buildMapRequest(request), timeoutMs);
}

void MapLink::open() {
    // Only a socket of the waiting form is reused; one made by connectSocket() is replaced.
    if (isOpen() && m_blocking) {
        return;
    }
    dropSocket();
    m_socket = new QLocalSocket(this);
    m_blocking = true;
    m_socket->connectToServer(m_linkName);
    // A local connection is made or refused at once; the bound only guards a stuck listener.
    if (!m_socket->waitForConnected(ConnectTimeoutMs)) {
        const QString why = m_socket->errorString();
        dropSocket();
        throw Error(ErrMapNotRunning, notRunning(why).text);
    }
    const std::optional<uint> peer = peerUserId(m_socket->socketDescriptor());
    if (!peerIsUser(m_socket->socketDescriptor(), m_servedUser)) {
        dropSocket();
        throw Error(ErrMapNotRunning, foreignPeerText(peer, m_servedUser));
    }
    m_connected = true;
}

MapReply MapLink::replyOf(const QByteArray& line) {
    if (auto reply = parseMapReply(QString::fromUtf8(line))) {
        return *reply;
    }
    close();
    throw Error(ErrMapNotRunning, QStringLiteral("The map answered: %1").arg(QString::fromUtf8(line)));
}

MapReply MapLink::send(const QString& requestText, int timeoutMs) {
    const QByteArray bytes = requestText.toUtf8();
    if (!isOneRequestLine(bytes)) {
        return malformed();
    }
    // Going on would let open() drop the socket on which a queued call awaits its reply.
    if (busy()) {
        throw Error(ErrMapTimeout, QStringLiteral("Another map request is still waiting"));
    }
    // A negative argument falls back to the link's bound, 600000 ms by default; if that is
    // negative too, the deadline is Forever.
    const int bound = timeoutMs >= 0 ? timeoutMs : m_timeoutMs;
    const QDeadlineTimer deadline =
        bound >= 0 ? QDeadlineTimer(bound) : QDeadlineTimer(QDeadlineTimer::Forever);
    const auto remaining = [&] {
        // remainingTime() is -1 for Forever, which the socket's wait functions take as no limit;
        // the cap keeps a long bound within int.
        return static_cast<int>(std::min<qint64>(deadline.remainingTime(), INT_MAX));
    };
    open();
    m_socket->write(bytes + "\r\n");
    while (m_socket->bytesToWrite() > 0 && m_socket->state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired()) {
        m_socket->waitForBytesWritten(remaining());
    }
    for (;;) {
        // Read before the state is looked at, so a reply sent just before the map closed the link
        // is still returned.
        m_buffer += m_socket->readAll();
        if (const std::optional<QByteArray> line = takeReplyLine()) {
            return replyOf(*line);
        }
        if (m_socket->state() != QLocalSocket::ConnectedState) {
            close();
            throw Error(ErrMapNotRunning, QStringLiteral("The map closed the link"));
        }
        if (deadline.hasExpired()) {
            close();  // the map writes nothing for a request whose link is gone
            throw Error(ErrMapTimeout, QStringLiteral("The map did not answer in time"));
        }
        m_socket->waitForReadyRead(remaining());
    }
}

}  // namespace zv::maplink
