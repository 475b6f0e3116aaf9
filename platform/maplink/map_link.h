#pragma once
// The suite's end of the map link. A request becomes a call: its reply, its failure, its time-out or
// its cancellation arrives exactly once, as the call's finished() signal, and the caller goes on from
// there. Nothing waits in an event loop of its own, so no window is re-entered or deleted under a wait.
//
//     auto* link = new zv::maplink::MapLink(zv::maplink::mapLinkName(ctx.paths.configDir), window);
//     link->setTimeout(ctx.mapTimeoutMs);  // every call has a bound
//     zv::maplink::MapLinkCall* call = link->call(zv::maplink::MapRequest{
//         QStringLiteral("ShowMap"), {zv::maplink::MapArgument::ofText(dataPath)}, false});
//     connect(cancelButton, &QPushButton::clicked, call, &zv::maplink::MapLinkCall::cancel);
//     connect(call, &zv::maplink::MapLinkCall::finished, window, [window](const MapReply& reply) {
//         if (reply.ok()) window->showPoints();                 // the map's "OK"
//         else if (reply.isCancelled()) window->giveBack();      // Cancel: nothing more is sent
//         else window->tell(reply.number, reply.text);          // the map's ERR, 282 gone, 286 too late
//     });
//
// A link carries its calls one after another, in the order they were made, over one connection. A
// Cancel or a time-out closes that connection, so the map writes nothing for the request; the next
// call opens a new one. Destroying the link (the window that owns it was closed) closes it and ends
// its calls without a signal, as nobody is left to hear it.
//
// The map is this user's only: the peer of every connection must run under the same user id, or the
// call fails with 282 and a text that says so.
//

#include "platform/maplink/map_link_name.h"
#include "platform/maplink/map_reply.h"
#include "platform/maplink/map_request.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>

class QLocalSocket;

namespace zv::maplink {

class MapLink;

class MapLinkCall final : public QObject {
    Q_OBJECT
public:
    ~MapLinkCall() override;

    const QString& requestText() const { return m_text; }
    bool isFinished() const { return m_finished; }

public Q_SLOTS:
    // Ends the call at once with a Cancelled reply, unless it has finished already.
    void cancel();

Q_SIGNALS:
    // Exactly once, never from inside MapLink::call(): the map's OK or ERR, a failure of the link
    // (ErrMapNotRunning, ErrMapTimeout) as a Failed reply with that number, or Cancelled. The call
    // deletes itself afterwards.
    void finished(const zv::maplink::MapReply& reply);

private:
    friend class MapLink;
    MapLinkCall(MapLink& link, QString text, int timeoutMs);
    void finish(const MapReply& reply);

    QPointer<MapLink> m_link;
    QString m_text;
    QTimer m_timer;
    bool m_sent = false;
    bool m_finished = false;
};

class MapLink final : public QObject {
    Q_OBJECT
public:
    static constexpr int NoTimeout = -1;
    // The bound of a call when the program sets none: longer than the slowest request of a large
    // district (a batch geocoding of every student).
    static constexpr int DefaultTimeoutMs = 10 * 60 * 1000;

    explicit MapLink(QString linkName = mapLinkName(), QObject* parent = nullptr);
    ~MapLink() override;

    const QString& linkName() const { return m_linkName; }
    void setTimeout(int timeoutMs) { m_timeoutMs = timeoutMs; }
    int timeout() const { return m_timeoutMs; }
    // The user whose map the link takes: this process's own. The tests set another one to see the
    // refusal where they cannot start a process of another user.
    void setServedUser(uint userId) { m_servedUser = userId; }

    // A call of the request, owned by the link; it starts when the calls before it have finished.
    // A text that is not one request line finishes with ErrMalformedRequest, unsent.
    MapLinkCall* call(const MapRequest& request);
    MapLinkCall* call(const QString& requestText, int timeoutMs);
    MapLinkCall* call(const QString& requestText) { return call(requestText, m_timeoutMs); }

    // Why no map of this user listens on `linkName`, found without waiting: a refused connection is
    // known at once. None when it listens, or while the connection is still being made (a call then
    // finds out).
    static std::optional<QString> whyNoMap(const QString& linkName);

    // Cancels every call that has not finished, each with its signal.
    void cancelAll();
    // A call has not finished yet.
    bool busy() const;

    // The waiting form, for programs without windows that wait for the map (Legmill's displays,
    // `Mapdesk --send`, the benchmarks): a plain wait on the socket, no event loop, so nothing else
    // runs meanwhile. Bounded by `timeoutMs`, or by the link's timeout when it is negative. Throws
    // zv::Error: ErrMapNotRunning when no map listens, it is not this user's or it goes away,
    // ErrMapTimeout when the bound passes first.
    void open();
    MapReply send(const QString& requestText, int timeoutMs = NoTimeout);
    MapReply send(const MapRequest& request, int timeoutMs = NoTimeout);

    bool isOpen() const;
    void close();

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    friend class MapLinkCall;
    void schedule();
    void pump();
    void connectSocket();
    void onConnected();
    void onReadyRead();
    void onGone(const QString& why);
    void end(MapLinkCall* call, const MapReply& reply);
    void forget(MapLinkCall* call);
    void dropSocket();
    void writeActive();
    std::optional<QByteArray> takeReplyLine();
    MapReply replyOf(const QByteArray& line);

    QString m_linkName;
    int m_timeoutMs = DefaultTimeoutMs;
    uint m_servedUser;
    QLocalSocket* m_socket = nullptr;
    bool m_connected = false;
    bool m_blocking = false;  // the socket is the blocking form's
    QByteArray m_buffer;
    std::deque<QPointer<MapLinkCall>> m_queue;  // the front one is sent when the link is open
    bool m_scheduled = false;
    bool m_wasBusy = false;
    bool m_destroying = false;
};

}  // namespace zv::maplink
