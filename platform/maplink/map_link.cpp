#include "platform/maplink/map_link.h"

#include "platform/system/error.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>

namespace zv::maplink {

namespace {
constexpr int ConnectTimeoutMs = 3000;
}

MapLink::MapLink(QString linkName, QObject* parent) : QObject(parent), m_linkName(std::move(linkName)) {}

MapLink::~MapLink() {
    close();
}

bool MapLink::isOpen() const {
    return m_socket != nullptr && m_socket->state() == QLocalSocket::ConnectedState;
}

void MapLink::open() {
    if (isOpen()) {
        return;
    }
    close();
    m_socket = new QLocalSocket(this);
    m_socket->connectToServer(m_linkName);
    // A local connection is made or refused at once; the bound only guards a stuck listener.
    if (!m_socket->waitForConnected(ConnectTimeoutMs)) {
        const QString why = m_socket->errorString();
        close();
        throw Error(ErrMapNotRunning, QStringLiteral("The map is not running (%1)").arg(why));
    }
}

void MapLink::close() {
    if (m_socket != nullptr) {
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_buffer.clear();
}

std::optional<QByteArray> MapLink::takeReplyLine() {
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

MapReply MapLink::send(const MapRequest& request, int timeoutMs) {
    return send(buildMapRequest(request), timeoutMs);
}

MapReply MapLink::send(const QString& requestText, int timeoutMs) {
    const QByteArray bytes = requestText.toUtf8();
    if (bytes.count('"') % 2 != 0 || findRequestEnd(bytes) >= 0) {
        return MapReply::failure(ErrMalformedRequest, QStringLiteral("Not one request line"));
    }
    if (m_waiting) {
        throw Error(ErrMapTimeout, QStringLiteral("Another map request is still waiting"));
    }
    open();
    m_socket->write(bytes + "\r\n");
    m_socket->flush();

    m_waiting = true;
    m_cancelRequested = false;
    Q_EMIT waitingChanged(true);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool gone = false;
    m_buffer += m_socket->readAll();
    std::optional<QByteArray> line = takeReplyLine();
    const auto readyConnection = connect(m_socket, &QLocalSocket::readyRead, &loop, [&] {
        m_buffer += m_socket->readAll();
        line = takeReplyLine();
        if (line) {
            loop.quit();
        }
    });
    const auto goneConnection = connect(m_socket, &QLocalSocket::disconnected, &loop, [&] {
        gone = true;
        loop.quit();
    });
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    connect(this, &MapLink::waitingChanged, &loop, [&](bool stillWaiting) {
        if (!stillWaiting) {
            loop.quit();
        }
    });
    if (!line && !m_cancelRequested) {
        if (timeoutMs >= 0) {
            timer.start(timeoutMs);
        }
        loop.exec();
    }
    disconnect(readyConnection);
    disconnect(goneConnection);
    const bool cancelled = m_cancelRequested;
    m_waiting = false;
    m_cancelRequested = false;
    if (!cancelled) {
        Q_EMIT waitingChanged(false);
    }

    // A Cancel wins over a reply that came in the same moment: the person asked for nothing to change.
    if (cancelled) {
        close();
        return MapReply::cancelled();
    }
    if (line) {
        if (auto reply = parseMapReply(QString::fromUtf8(*line))) {
            return *reply;
        }
        close();
        throw Error(ErrMapNotRunning, QStringLiteral("The map answered: %1").arg(QString::fromUtf8(*line)));
    }
    close();
    if (cancelled) {
        return MapReply::cancelled();
    }
    if (timedOut) {
        throw Error(ErrMapTimeout, QStringLiteral("The map did not answer in time"));
    }
    Q_UNUSED(gone);
    throw Error(ErrMapNotRunning, QStringLiteral("The map closed the link"));
}

void MapLink::cancel() {
    if (m_waiting && !m_cancelRequested) {
        m_cancelRequested = true;
        Q_EMIT waitingChanged(false);
    }
}

}  // namespace zv::maplink
