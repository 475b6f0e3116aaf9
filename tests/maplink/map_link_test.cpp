#include "platform/maplink/map_link.h"
#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link_server.h"
#include "platform/maplink/peer_user.h"
#include "platform/system/error.h"
#include "tests/support/other_user.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

using namespace zv::maplink;

namespace {

QString uniqueLinkName() {
    return privateLinkFolder() + QStringLiteral("/map-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// Runs the event loop until `done` holds; false when five seconds pass first.
bool spinUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return done();
}

// What a call ended with, and how often it said so.
struct Outcome {
    std::vector<MapReply> replies;
    explicit Outcome(MapLinkCall* call) {
        QObject::connect(call, &MapLinkCall::finished, [this](const MapReply& r) { replies.push_back(r); });
    }
    bool arrived() const { return !replies.empty(); }
    const MapReply& reply() const { return replies.front(); }
};

MapReply await(MapLinkCall* call) {
    Outcome outcome(call);
    EXPECT_TRUE(spinUntil([&] { return outcome.arrived(); })) << call->requestText().toStdString();
    return outcome.arrived() ? outcome.reply() : MapReply::failure(-1, QStringLiteral("no outcome"));
}

// A map that keeps every call to answer when the test says so.
struct HeldMap {
    std::vector<std::shared_ptr<MapCall>> held;
    QStringList seen;
    MapLinkServer server{[this](const std::shared_ptr<MapCall>& call) {
        seen << call->request().script;
        held.push_back(call);
    }};
    QString name = uniqueLinkName();
    HeldMap() { server.listen(name); }
};

const QString ShowMap = QStringLiteral("av.Run(\"ShowMap\", {\"\"})");

int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const zv::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(MapLinkCall, RepliesInOrderEachOnceAndNeverInsideCall) {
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

    MapLink link(name);
    const QString quoted = QStringLiteral("a \"quoted\"\nline");
    // Three calls made at once go out one after another on the one link.
    MapLinkCall* first =
        link.call(MapRequest{QStringLiteral("ShowMap"), {MapArgument::ofText(quoted)}, false});
    MapLinkCall* second = link.call(MapRequest{QStringLiteral("Fail"), {}, false});
    MapLinkCall* third = link.call(QStringLiteral("av.Run(\"ShowMap\",{\"x\"})"));
    Outcome a(first), b(second), c(third);
    EXPECT_TRUE(link.busy());
    EXPECT_FALSE(a.arrived());  // nothing arrives before the caller is back in the event loop
    ASSERT_TRUE(spinUntil([&] { return c.arrived(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(a.replies, std::vector{MapReply::okay()});
    EXPECT_EQ(b.replies, std::vector{MapReply::failure(438, QStringLiteral("no such thing"))});
    EXPECT_EQ(c.replies, std::vector{MapReply::okay()});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ShowMap:") + quoted, QStringLiteral("Fail:"),
                                 QStringLiteral("ShowMap:x")}));
    EXPECT_FALSE(link.busy());

    // A text that is not one request line is refused unsent, also as a call.
    for (const QString& bad : {QStringLiteral("av.Run(\"ShowMap\", {\"x})"),
                               QStringLiteral("av.Run(\"ShowMap\", {})\nav.Run(\"ShowMap\", {})")}) {
        EXPECT_EQ(await(link.call(bad)).number, ErrMalformedRequest);
        EXPECT_EQ(link.send(bad).number, ErrMalformedRequest);
    }
    EXPECT_EQ(seen.size(), 3);
}

TEST(MapLinkCall, NoMapIs282) {
    MapLink link(uniqueLinkName());
    const MapReply reply = await(link.call(ShowMap));
    EXPECT_EQ(reply.status, MapReply::Status::Failed);
    EXPECT_EQ(reply.number, zv::ErrMapNotRunning);
    EXPECT_EQ(errorNumberOf([&] { link.send(ShowMap); }), zv::ErrMapNotRunning);
}

TEST(MapLinkCall, AMapThatNeverAnswersTimesOutAndWritesNothing) {
    HeldMap map;
    MapLink link(map.name);
    link.setTimeout(50);
    const MapReply reply = await(link.call(ShowMap));
    EXPECT_EQ(reply.number, zv::ErrMapTimeout);
    ASSERT_EQ(map.held.size(), 1u);
    ASSERT_TRUE(spinUntil([&] { return map.held[0]->linkClosed(); }));  // the map knows to write nothing
}

TEST(MapLinkCall, ALateAnswerComesInTimeAndAnAnswerAfterCancelIsDropped) {
    HeldMap map;
    MapLink link(map.name);
    MapLinkCall* late = link.call(ShowMap);
    ASSERT_TRUE(spinUntil([&] { return map.held.size() == 1; }));
    Outcome lateOutcome(late);
    map.held[0]->reply(MapReply::failure(450, QStringLiteral("wrong arguments")));
    ASSERT_TRUE(spinUntil([&] { return lateOutcome.arrived(); }));
    EXPECT_EQ(lateOutcome.reply(), MapReply::failure(450, QStringLiteral("wrong arguments")));

    MapLinkCall* cancelled = link.call(ShowMap);
    MapLinkCall* queued = link.call(ShowMap);
    Outcome cancelledOutcome(cancelled), queuedOutcome(queued);
    ASSERT_TRUE(spinUntil([&] { return map.held.size() == 2; }));
    cancelled->cancel();  // ends at once, with its signal
    EXPECT_EQ(cancelledOutcome.replies, std::vector{MapReply::cancelled()});
    cancelled->cancel();
    ASSERT_TRUE(spinUntil([&] { return map.held[1]->linkClosed(); }));
    map.held[1]->reply(MapReply::okay());  // too late: nobody hears it
    // The next call goes out on a new connection and gets its own answer, not the cancelled one's.
    ASSERT_TRUE(spinUntil([&] { return map.held.size() == 3; }));
    EXPECT_FALSE(queuedOutcome.arrived());
    map.held[2]->reply(MapReply::failure(438, QStringLiteral("third")));
    ASSERT_TRUE(spinUntil([&] { return queuedOutcome.arrived(); }));
    EXPECT_EQ(queuedOutcome.replies, std::vector{MapReply::failure(438, QStringLiteral("third"))});
    EXPECT_EQ(cancelledOutcome.replies.size(), 1u);
}

TEST(MapLinkCall, AMapThatDiesEndsTheCallWith282) {
    auto map = std::make_unique<HeldMap>();
    MapLink link(map->name);
    MapLinkCall* call = link.call(ShowMap);
    Outcome outcome(call);
    ASSERT_TRUE(spinUntil([&] { return map->held.size() == 1; }));
    map.reset();
    ASSERT_TRUE(spinUntil([&] { return outcome.arrived(); }));
    EXPECT_EQ(outcome.replies.size(), 1u);
    EXPECT_EQ(outcome.reply().number, zv::ErrMapNotRunning);
}

TEST(MapLinkCall, DestroyingTheOwnerCancelsWithoutASignal) {
    HeldMap map;
    auto link = std::make_unique<MapLink>(map.name);
    MapLinkCall* call = link->call(ShowMap);
    Outcome outcome(call);
    ASSERT_TRUE(spinUntil([&] { return map.held.size() == 1; }));
    link.reset();
    ASSERT_TRUE(spinUntil([&] { return map.held[0]->linkClosed(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome.arrived());
}

// The waiting form waits on the socket alone: nothing else of the program runs meanwhile (here not
// even the map in this process), and without a bound of its own it takes the link's.
TEST(MapLink, SendWaitsWithoutAnEventLoopAndTimesOut) {
    HeldMap map;
    MapLink link(map.name);
    bool timerRan = false;
    QObject thisTest;
    QTimer::singleShot(0, &thisTest, [&] { timerRan = true; });
    EXPECT_EQ(errorNumberOf([&] { link.send(ShowMap, 50); }), zv::ErrMapTimeout);
    link.setTimeout(50);
    EXPECT_EQ(errorNumberOf([&] { link.send(ShowMap); }), zv::ErrMapTimeout);
    EXPECT_FALSE(timerRan);
    EXPECT_TRUE(map.held.empty());
}

TEST(MapLink, TheSocketIsPrivateToItsOwner) {
    MapLinkServer server([](const std::shared_ptr<MapCall>& call) { call->reply(MapReply::okay()); });
    const QString name = uniqueLinkName();
    server.listen(name);
    struct stat folder {};
    ASSERT_EQ(lstat(QFile::encodeName(QFileInfo(name).absolutePath()).constData(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, geteuid());
    // A second map of the same installation does not take the link over.
    MapLinkServer second([](const std::shared_ptr<MapCall>&) {});
    EXPECT_ANY_THROW(second.listen(name));
    EXPECT_NE(mapLinkName(QStringLiteral("/a/config")), mapLinkName(QStringLiteral("/b/config")));
    EXPECT_EQ(mapLinkName(QStringLiteral("/a/config")), mapLinkName(QStringLiteral("/a/./config/")));

    // A folder that others can enter is refused by name.
    QTemporaryDir open;
    ASSERT_EQ(chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    MapLinkServer third([](const std::shared_ptr<MapCall>&) {});
    try {
        third.listen(open.path() + QStringLiteral("/map"));
        ADD_FAILURE() << "listened in an open folder";
    } catch (const zv::Error& e) {
        EXPECT_TRUE(e.description().contains(open.path())) << e.description().toStdString();
    }
}

namespace {

// Connects to `path` from a process of another user (of this one when `asAnotherUser` is false) and
// returns the first line the other end writes.
QByteArray foreignRequester(const QByteArray& path, bool asAnotherUser) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const int answerEnd = pipeEnds[1];
    const std::function<int()> requester = [&path, answerEnd]() -> int {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            return 4;
        }
        // The map refuses at the connection, before any request: the requester writes only once
        // the map has closed its end, so the write always meets a closed socket, as it may in any
        // order of the two processes. It fails without a SIGPIPE, and the refusal is still there.
        pollfd closed{fd, POLLRDHUP, 0};
        if (poll(&closed, 1, 60000) != 1) {
            return 7;
        }
        const char request[] = "av.Run(\"ShowMap\", {\"\"})\r\n";
        if (::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) < 0 && errno != EPIPE &&
            errno != ECONNRESET) {
            return 5;
        }
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0 && write(answerEnd, buffer, static_cast<size_t>(n)) < 0) {
            return 6;
        }
        return 0;
    };
    pid_t pid = -1;
    if (asAnotherUser) {
        pid = zv::test::forkAsAnotherUser(requester);
    } else if ((pid = fork()) == 0) {
        _exit(requester());
    }
    ::close(pipeEnds[1]);
    EXPECT_GT(pid, 0) << "the requester did not start";
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    // The child writes only once the server, which runs in this thread, has refused it; its pipe
    // closes when it ends.
    QByteArray got;
    bool ended = pid <= 0;
    spinUntil([&] {
        char buffer[512];
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) {
            got.append(buffer, n);
        }
        ended = ended || n == 0;
        return ended;
    });
    EXPECT_TRUE(ended) << "the other user's requester did not end";
    ::close(pipeEnds[0]);
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the requester ended with " << status;
    }
    return got;
}

}  // namespace

TEST(MapLink, APeerOfAnotherUserIsRefusedOnBothSides) {
    // The peers run as another user where this process can start one (as root, or with subordinate
    // ids). Where it cannot, they run as this user and each side is told to serve a user other than
    // this one: the kernel's answer about the peer is as real, only the id it is held against differs.
    const std::optional<uid_t> other = zv::test::anotherUser();
    const uint peerUser = other ? static_cast<uint>(*other) : zv::maplink::thisUserId();
    const uint servedUser = other ? zv::maplink::thisUserId() : zv::maplink::thisUserId() ^ 1U;
    RecordProperty("peer", other ? "another user" : "this user, each side serving another");
    // A folder both users can reach, as a wrongly made runtime folder would be.
    QTemporaryDir shared;
    ASSERT_EQ(chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QByteArray foreignPath = QFile::encodeName(shared.path() + QStringLiteral("/foreign"));
    const pid_t listener =
        other ? zv::test::listenAsAnotherUser(foreignPath) : zv::test::listenAsThisUser(foreignPath);
    ASSERT_GT(listener, 0);
    ASSERT_TRUE(spinUntil([&] { return QFileInfo::exists(QFile::decodeName(foreignPath)); }));

    MapLink link(QFile::decodeName(foreignPath));
    link.setServedUser(servedUser);
    const MapReply reply = await(link.call(ShowMap));
    EXPECT_EQ(reply.number, zv::ErrMapNotRunning);
    EXPECT_TRUE(reply.text.contains(QStringLiteral("user id %1,").arg(peerUser))) << reply.text.toStdString();
    EXPECT_EQ(errorNumberOf([&] { link.send(ShowMap, 1000); }), zv::ErrMapNotRunning);
    kill(listener, SIGKILL);
    waitpid(listener, nullptr, 0);

    // The map's side: a request from another user's process gets a refusal and reaches no handler.
    int handled = 0;
    QStringList refused;
    MapLinkServer server([&](const std::shared_ptr<MapCall>& call) {
        ++handled;
        call->reply(MapReply::okay());
    });
    server.setServedUser(servedUser);
    QObject::connect(&server, &MapLinkServer::peerRefused, [&](const QString& why) { refused << why; });
    // The server listens in a private folder; the test opens it afterwards, as it would stand to
    // someone who reached the socket all the same.
    QTemporaryDir own;
    const QString name = own.path() + QStringLiteral("/map");
    server.listen(name);
    ASSERT_EQ(chmod(QFile::encodeName(name).constData(), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(own.path()).constData(), 0711), 0);
    const QString reachable = name;
    const QByteArray answer = foreignRequester(QFile::encodeName(reachable), other.has_value());
    EXPECT_TRUE(answer.startsWith("ERR 282")) << answer.toStdString();
    EXPECT_EQ(handled, 0);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.front().contains(QStringLiteral("user id %1,").arg(peerUser)))
        << refused.front().toStdString();
}

TEST(MapChain, StepsGoOutInTurnAndTheFirstRefusalEndsTheChain) {
    QStringList seen;
    MapLinkServer server([&](const std::shared_ptr<MapCall>& call) {
        seen << call->request().script;
        call->reply(call->request().script == u"Refuse" ? MapReply::failure(450, QStringLiteral("no"))
                                                        : MapReply::okay());
    });
    const QString name = uniqueLinkName();
    server.listen(name);
    MapLink link(name);
    const auto request = [](const char* script) {
        return MapRequest{QString::fromLatin1(script), {}, false};
    };

    struct Case {
        std::function<void(MapChain&, QStringList& built)> steps;
        QStringList sent;
        MapReply reply;
    };
    const std::vector<Case> cases = {
        // Each step is built in its turn; an empty step is left out.
        {[&](MapChain& c, QStringList& built) {
             c.then(request("One")).then([&]() -> std::optional<MapRequest> {
                 built << QStringLiteral("two");
                 return std::nullopt;
             });
             c.then([&]() -> std::optional<MapRequest> {
                 built << QStringLiteral("three after ") + seen.join(u',');
                 return request("Three");
             });
         },
         {QStringLiteral("One"), QStringLiteral("Three")},
         MapReply::okay()},
        {[&](MapChain& c, QStringList&) { c.then(request("Refuse")).then(request("Never")); },
         {QStringLiteral("Refuse")},
         MapReply::failure(450, QStringLiteral("no"))},
        {[&](MapChain& c, QStringList&) {
             c.then([]() -> std::optional<MapRequest> {
                  throw zv::Error(70, QStringLiteral("cannot clear"));
              }).then(request("Never"));
         },
         {},
         MapReply::failure(70, QStringLiteral("cannot clear"))},
        {[&](MapChain& c, QStringList&) {
             c.then([&c, request]() -> std::optional<MapRequest> {
                  c.stopAfterThisStep();
                  return request("Last");
              }).then(request("Never"));
         },
         {QStringLiteral("Last")},
         MapReply::okay()},
    };
    for (const Case& test : cases) {
        seen.clear();
        QStringList built;
        auto* chain = new MapChain(link);
        test.steps(*chain, built);
        std::vector<MapReply> replies;
        QObject::connect(chain, &MapChain::finished, [&](const MapReply& r) { replies.push_back(r); });
        chain->start();
        EXPECT_TRUE(replies.empty());
        ASSERT_TRUE(spinUntil([&] { return !replies.empty(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(seen, test.sent);
        EXPECT_EQ(replies, std::vector{test.reply});
        if (test.sent.size() == 2) {
            EXPECT_EQ(built, (QStringList{QStringLiteral("two"), QStringLiteral("three after One")}));
        }
    }
}

TEST(MapChain, CancelDropsTheRequestInProgressAndSendsNoMore) {
    HeldMap map;
    MapLink link(map.name);
    auto* chain = new MapChain(link);
    chain->then(MapRequest{QStringLiteral("Slow"), {}, false})
        .then(MapRequest{QStringLiteral("Next"), {}, false});
    std::vector<MapReply> replies;
    QObject::connect(chain, &MapChain::finished, [&](const MapReply& r) { replies.push_back(r); });
    chain->start();
    ASSERT_TRUE(spinUntil([&] { return map.held.size() == 1; }));
    chain->cancel();
    EXPECT_EQ(replies, std::vector{MapReply::cancelled()});
    ASSERT_TRUE(spinUntil([&] { return map.held[0]->linkClosed(); }));
    map.held[0]->reply(MapReply::okay());
    QCoreApplication::processEvents();
    EXPECT_EQ(map.seen, QStringList{QStringLiteral("Slow")});
    EXPECT_EQ(replies.size(), 1u);
}
