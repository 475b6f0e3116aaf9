#pragma once
// The map's end of the link: an owner-only local socket. Requests from every connection are
// answered one at a time, in the order they arrived; each gets exactly one reply line.

#include "platform/maplink/map_reply.h"
#include "platform/maplink/map_request.h"

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace zv::maplink {

// One request being answered. The handler replies once, at once or when the work is done; a call
// whose link has closed (the requester cancelled) should write nothing.
class MapCall {
public:
    MapCall(MapRequest request, QLocalSocket* socket, std::function<void()> onReplied);
    const MapRequest& request() const { return m_request; }
    bool linkClosed() const;
    bool replied() const { return m_replied; }
    void reply(const MapReply& reply);

private:
    MapRequest m_request;
    QPointer<QLocalSocket> m_socket;
    std::function<void()> m_onReplied;
    bool m_replied = false;
};

class MapLinkServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const std::shared_ptr<MapCall>& call)>;
    // Longest request text accepted; a longer one is refused and its link closed.
    static constexpr qsizetype MaxRequestBytes = 8 * 1024 * 1024;

    explicit MapLinkServer(Handler handler, QObject* parent = nullptr);
    ~MapLinkServer() override;

    // Listens under `name` (a path in a folder of privateLinkFolder()'s kind), open to this user only.
    // A stale socket left by a map that died is removed first. Throws zv::Error when the folder is
    // not private to this user or another map of the installation already listens. A connection
    // from a process of another user is refused with an ERR line and closed.
    void listen(const QString& name);
    QString name() const;
    // The user whose requests the map takes: this process's own. The tests set another one to see
    // the refusal where they cannot start a process of another user.
    void setServedUser(uint userId) { m_servedUser = userId; }

    static bool isListening(const QString& name);

Q_SIGNALS:
    // Every request line as it arrived, also those that are no request.
    void requestReceived(const QString& text);
    // A connection from another user's process was refused; the text names its user id.
    void peerRefused(const QString& text);

private:
    struct Pending {
        QPointer<QLocalSocket> socket;
        QString text;
    };
    void acceptConnections();
    void readFrom(QLocalSocket* socket);
    void processNext();

    Handler m_handler;
    QLocalServer* m_server;
    std::deque<Pending> m_pending;
    bool m_busy = false;
    uint m_servedUser;
};

}  // namespace zv::maplink
