#include "platform/maplink/map_link.h"
#include "platform/maplink/map_link_server.h"
#include "platform/system/error.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>
#include <QUuid>

using namespace zv::maplink;

namespace {

QString uniqueLinkName() {
    return QStringLiteral("zivavid-map-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// Waits for a reply line on a raw socket, running the event loop so the server can answer.
bool waitForLine(QLocalSocket& socket) {
    for (int i = 0; i < 200 && !socket.canReadLine(); ++i) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return socket.canReadLine();
}

int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const zv::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(MapLink, NoListenerIsError282) {
    MapLink link(uniqueLinkName());
    EXPECT_EQ(errorNumberOf([&] { link.send(QStringLiteral("av.Run(\"ShowMap\", {\"\"})")); }),
              zv::ErrMapNotRunning);
}

TEST(MapLink, EachRequestGetsItsReplyInOrder) {
    QStringList seen;
    MapLinkServer server([&](const std::shared_ptr<MapCall>& call) {
        seen.push_back(call->request().script + u':' + call->request().text(0));
        if (call->request().script == u"Fail") {
            call->reply(MapReply::failure(438, QStringLiteral("no such thing")));
        } else {
            call->reply(MapReply::okay());
        }
    });
    const QString name = uniqueLinkName();
    server.listen(name);
    EXPECT_TRUE(MapLinkServer::isListening(name));

    MapLink link(name);
    const QString quoted = QStringLiteral("a \"quoted\"\nline");
    EXPECT_TRUE(link.send(MapRequest{QStringLiteral("ShowMap"), {MapArgument::ofText(quoted)}, false}).ok());
    EXPECT_EQ(link.send(MapRequest{QStringLiteral("Fail"), {}, false}),
              MapReply::failure(438, QStringLiteral("no such thing")));
    // A malformed text gets an error reply from the link, and the link goes on.
    MapLink other(name);
    QLocalSocket raw;
    raw.connectToServer(name);
    ASSERT_TRUE(raw.waitForConnected(1000));
    raw.write("av.Run(\"ShowMap\", {oops})\r\n");
    raw.flush();
    ASSERT_TRUE(waitForLine(raw));
    EXPECT_TRUE(raw.readLine().startsWith("ERR 93 Malformed request"));
    EXPECT_TRUE(other.send(QStringLiteral("av.Run(\"ShowMap\",{\"x\"})")).ok());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ShowMap:") + quoted, QStringLiteral("Fail:"),
                                 QStringLiteral("ShowMap:x")}));

    // A text that is not one line is refused before it is sent.
    EXPECT_EQ(link.send(QStringLiteral("av.Run(\"ShowMap\", {\"x})")).number, ErrMalformedRequest);
    EXPECT_EQ(link.send(QStringLiteral("av.Run(\"ShowMap\", {})\nav.Run(\"ShowMap\", {})")).number,
              ErrMalformedRequest);
}

TEST(MapLink, TimeOutIsError286AndCancelEndsTheWait) {
    std::vector<std::shared_ptr<MapCall>> held;
    MapLinkServer server([&](const std::shared_ptr<MapCall>& call) { held.push_back(call); });
    const QString name = uniqueLinkName();
    server.listen(name);

    MapLink link(name);
    EXPECT_EQ(errorNumberOf([&] { link.send(QStringLiteral("av.Run(\"Slow\", {})"), 50); }),
              zv::ErrMapTimeout);
    ASSERT_EQ(held.size(), 1u);
    // The requester has gone, so the map knows to write nothing.
    QTimer::singleShot(0, [&] {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(held[0]->linkClosed());
    held[0]->reply(MapReply::okay());  // the server then serves the next request

    QTimer::singleShot(20, &link, [&] { link.cancel(); });
    const MapReply cancelled = link.send(QStringLiteral("av.Run(\"Slow\", {})"));
    EXPECT_EQ(cancelled.status, MapReply::Status::Cancelled);
    EXPECT_FALSE(link.waiting());
}

TEST(MapLink, TheSocketIsOpenToItsOwnerOnly) {
    MapLinkServer server([](const std::shared_ptr<MapCall>& call) { call->reply(MapReply::okay()); });
    const QString name = uniqueLinkName();
    server.listen(name);
    const QFileInfo socket(server.name().startsWith(u'/') ? server.name() : QStringLiteral("/tmp/") + name);
    ASSERT_TRUE(socket.exists()) << socket.filePath().toStdString();
    EXPECT_EQ(
        socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
        0);
    // A second map of the same installation does not take the link over.
    MapLinkServer second([](const std::shared_ptr<MapCall>&) {});
    EXPECT_ANY_THROW(second.listen(name));
    EXPECT_NE(mapLinkName(QStringLiteral("/a/config")), mapLinkName(QStringLiteral("/b/config")));
    EXPECT_EQ(mapLinkName(QStringLiteral("/a/config")), mapLinkName(QStringLiteral("/a/./config/")));
}
