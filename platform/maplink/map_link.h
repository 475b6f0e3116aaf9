#pragma once
// The suite's end of the map link: one connection that carries requests one after another. Each
// wait keeps the caller's windows alive (it runs the event loop) and can be cancelled.
//
//     zv::maplink::MapLink link;  // the map of this installation
//     const auto reply = link.send(zv::maplink::buildMapRequest(
//         "Show.ShowPoints", {MapArgument::ofText("Students"), MapArgument::ofFlag(true),
//                             MapArgument::ofText(legend), MapArgument::ofText(sql.render()),
//                             MapArgument::ofText("MS Access Zivavid"),
//                             MapArgument::ofText("DATABASE='" + dataFolder + "Zivavid.mdb'"),
//                             MapArgument::ofFlag(true)}));
//     if (!reply.ok()) ...  // reply.number, reply.text; 282 and 286 come as zv::Error
//
// A Cancel button of a wait window calls link.cancel(); send() then returns a Cancelled reply.

#include "platform/maplink/map_link_name.h"
#include "platform/maplink/map_reply.h"
#include "platform/maplink/map_request.h"

#include <QObject>

class QLocalSocket;

namespace zv::maplink {

class MapLink : public QObject {
    Q_OBJECT
public:
    static constexpr int NoTimeout = -1;

    explicit MapLink(QString linkName = mapLinkName(), QObject* parent = nullptr);
    ~MapLink() override;

    // Opens the link when it is not open. Throws zv::Error(ErrMapNotRunning) when no map listens.
    void open();
    bool isOpen() const;
    void close();

    // Sends one request (opening the link first if need be) and waits for its reply. Throws
    // zv::Error: ErrMapNotRunning when no map listens or it goes away, ErrMapTimeout when
    // `timeoutMs` passes first (the link is then closed, so the map drops the late answer). A text
    // that is not one request line is refused here with ErrMalformedRequest, unsent. Returns a
    // Cancelled reply when cancel() ends the wait.
    MapReply send(const QString& requestText, int timeoutMs = NoTimeout);
    MapReply send(const MapRequest& request, int timeoutMs = NoTimeout);

    // Ends the wait in progress. The link closes, so the map writes nothing for that request.
    void cancel();
    bool waiting() const { return m_waiting; }

Q_SIGNALS:
    void waitingChanged(bool waiting);

private:
    std::optional<QByteArray> takeReplyLine();

    QString m_linkName;
    QLocalSocket* m_socket = nullptr;
    QByteArray m_buffer;
    bool m_waiting = false;
    bool m_cancelRequested = false;
};

}  // namespace zv::maplink
