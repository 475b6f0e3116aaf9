// A hostile visitor: script in every field, huge bodies, thousands of sessions, slow and malformed
// requests, many first requests at once. The server keeps answering everyone else, and nothing it
// writes carries the input unencoded.

#include "tests/web/lookup_server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

namespace zv::test {
namespace {

// A raw connection to the server, for what no well-behaved client sends.
class RawConnection {
public:
    explicit RawConnection(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        timeval wait{10, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawConnection() { ::close(m_fd); }
    bool connected() const { return m_connected; }
    // False once the server has closed the connection.
    bool send(const std::string& bytes) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Whether the server has closed or cut the connection, without waiting.
    bool closedByServer() {
        char byte;
        const ssize_t n = ::recv(m_fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
    // What the server answers until it closes (or 10 s pass).
    std::string answer() {
        std::string all;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(m_fd, buffer, sizeof buffer, 0)) > 0;)
            all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }

private:
    int m_fd;
    bool m_connected = false;
};

class HostileInput : public LookupServerTest {};

TEST_F(HostileInput, ScriptInEveryFieldComesBackAsText) {
    const RidingStudent student = ridingStudent();
    startServer();
    Visitor visitor(m_server->port());
    visitor.entry();
    const std::string script = "<script>alert('x')</script>\"><img src=x onerror=alert(1)>WC@ADDR";
    for (const auto& [address, grade, zip] : {std::tuple{script, student.grade, std::string()},
                                              {student.address + script, student.grade, script},
                                              {student.address, script, std::string()},
                                              {student.address, student.grade + script, script}}) {
        auto page = visitor.post(address, grade, zip);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_EQ(page->body.find("<script>"), std::string::npos);
        EXPECT_EQ(page->body.find("<img"), std::string::npos);
        EXPECT_EQ(page->body.find("'x'"), std::string::npos);
    }
}

TEST_F(HostileInput, OversizedAndMalformedRequestsEndOnlyThemselves) {
    startServer();
    const int port = m_server->port();

    httplib::Client client("127.0.0.1", port);
    const std::string megabyte = "addr=" + std::string(1 << 20, 'A') + "&grade=3";
    auto huge =
        client.Post("/Input_ChkElig/DetermineEligibility", megabyte, "application/x-www-form-urlencoded");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    // A packed body is never unpacked, so a small one cannot swell past the limit.
    httplib::Client packing("127.0.0.1", port);
    packing.set_compress(true);
    auto swelling = packing.Post("/Input_ChkElig/DetermineEligibility",
                                 "grade=3&addr=1+Main+St&pad=" + std::string(14 << 20, 'A'),
                                 "application/x-www-form-urlencoded");
    ASSERT_TRUE(swelling);
    EXPECT_EQ(swelling->status, 415);
    auto long_field =
        client.Post("/Input_ChkElig/DetermineEligibility", "addr=" + std::string(300, 'A') + "&grade=3",
                    "application/x-www-form-urlencoded");
    EXPECT_EQ(long_field->status, 413);

    // No file is served by its address, wherever it points.
    for (const char* path :
         {"/DetermineElig2.htm", "/route.ini", "/../route.ini", "/Input_ChkElig/../../route.ini",
          "/data/zivavid.mdb", "/%2e%2e/route.ini", "/prog/weblog.txt"}) {
        auto page = client.Get(path);
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 404) << path;
        EXPECT_EQ(page->body.find("WebMapVals"), std::string::npos);
        EXPECT_EQ(page->body.find("SQLite"), std::string::npos);
    }

    // Each refused as the client's fault, or, for what is no request at all, closed unanswered.
    const std::pair<std::string, const char*> malformed[] = {
        {"GARBAGE\r\n\r\n", ""},
        {"GET / HTTP/9.9\r\n\r\n", "HTTP/1.1 505"},
        {"GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(20000, 'h') + "\r\n\r\n", "HTTP/1.1 431"},
        {"GET /" + std::string(20000, 'p') + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 431"},
        {[] {
             std::string many = "GET / HTTP/1.1\r\nHost: x\r\n";
             for (int i = 0; i < 500; ++i)
                 many += "X-" + std::to_string(i) + ": " + std::string(100, 'v') + "\r\n";
             return many + "\r\n";
         }(),
         "HTTP/1.1 431"},
    };
    for (const auto& [request, refused] : malformed) {
        RawConnection raw(port);
        ASSERT_TRUE(raw.connected());
        raw.send(request);
        const std::string answer = raw.answer();
        if (*refused)
            EXPECT_EQ(answer.rfind(refused, 0), 0u) << request.substr(0, 60) << "\n" << answer.substr(0, 60);
        else
            EXPECT_EQ(answer, "") << request.substr(0, 60);
    }
    Visitor after(port);
    auto page = after.entry();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

TEST_F(HostileInput, AnEndlessRequestIsRefusedBeforeItIsAllRead) {
    // Header lines each within the length the library takes but with no end to them, and a chunked
    // body with no end: the server stops reading at what one request may hold and closes, so the
    // visitor cannot go on sending (64 MB each).
    startServer();
    const std::string chunk(8000, 'a');
    const struct {
        const char* what;
        std::string head;
        std::string piece;
    } cases[] = {
        {"header lines", "GET / HTTP/1.1\r\nHost: x\r\n", "X-Pad: " + std::string(8000, 'h') + "\r\n"},
        {"body chunks",
         "POST /Input_ChkElig/DetermineEligibility HTTP/1.1\r\nHost: x\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n",
         "1f40\r\n" + chunk + "\r\n"},
    };
    for (const auto& c : cases) {
        RawConnection raw(m_server->port());
        ASSERT_TRUE(raw.connected());
        bool accepted = raw.send(c.head);
        int pieces = 0;
        for (; accepted && pieces < 8000; ++pieces)
            accepted = raw.send(c.piece);
        EXPECT_FALSE(accepted) << pieces << " " << c.what << " of 8 KB were read";
    }
    Visitor after(m_server->port());
    auto page = after.entry();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

TEST_F(HostileInput, RangeRequestsGetTheWholePageOnce) {
    startServer();
    httplib::Client client("127.0.0.1", m_server->port());
    auto whole = client.Get("/");
    ASSERT_TRUE(whole);
    std::string many = "bytes=0-";
    for (int i = 0; i < 2000; ++i)
        many += ",0-";
    // A page is made for each request: a part of it, or many copies of it in one answer, is no
    // answer (and the copies cost the server a megabyte for every few bytes asked).
    for (const std::string& range : {std::string("bytes=0-10"), std::string("bytes=-5"), many}) {
        auto page = client.Get("/", {{"Range", range}});
        ASSERT_TRUE(page) << range.substr(0, 20);
        EXPECT_EQ(page->status, 200);
        EXPECT_FALSE(page->has_header("Content-Range"));
        EXPECT_EQ(page->body, whole->body) << range.substr(0, 20);
    }
}

TEST_F(HostileInput, AWriterKilledInMidWriteLeavesTheLookUpAnswering) {
    // The routing file and its journal as a desktop program killed in mid-transaction leaves them:
    // the transaction's pages already in the file, the journal that undoes them beside it.
    const std::string routing = dataFolder() + "zivavid.mdb";
    const std::string crash = programFolder() + "crash";
    std::string district;
    {
        SQLite::Database writer(routing, SQLite::OPEN_READWRITE);
        district = writer.execAndGet("SELECT DistName FROM DISTRICT").getString();
        writer.exec("PRAGMA cache_size = 5");
        SQLite::Transaction transaction(writer);
        writer.exec("UPDATE DISTRICT SET DistName = 'Half Written'");
        for (int i = 0; i < 4; ++i)
            writer.exec("UPDATE STU_ADDR SET COMMENT = hex(randomblob(300))");
        ASSERT_GT(QFile(QString::fromStdString(routing + "-journal")).size(), 512);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(routing), QString::fromStdString(crash)));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(routing + "-journal"),
                                QString::fromStdString(crash + "-journal")));
    }
    std::filesystem::rename(crash, routing);
    std::filesystem::rename(crash + "-journal", routing + "-journal");

    startServer();
    Visitor visitor(m_server->port());
    auto page = visitor.entry();
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(district), std::string::npos) << page->body;
    EXPECT_EQ(page->body.find("Half Written"), std::string::npos);
    EXPECT_EQ(page->body.find("Error"), std::string::npos);
}

TEST_F(HostileInput, ThousandsOfSessionsStayWithinTheTable) {
    web::ServerLimits limits;
    limits.maxSessions = 200;
    startServer(limits);
    std::set<std::string> keys;
    for (int i = 0; i < 2000; ++i) {
        Visitor visitor(m_server->port());
        // A key the visitor made up is never taken: a new one is given.
        visitor.cookie = "0123456789abcdef0123456789abcdef";
        ASSERT_TRUE(visitor.entry("/Input_ChkElig"));
        EXPECT_NE(visitor.cookie, "0123456789abcdef0123456789abcdef");
        keys.insert(visitor.cookie);
    }
    EXPECT_EQ(keys.size(), 2000u);
    EXPECT_LE(m_server->sessionCount(), 200u);
}

TEST_F(HostileInput, SlowClientsDoNotStopTheOthers) {
    web::ServerLimits limits;
    limits.workers = 8;
    startServer(limits);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 6; ++i) {
        slow.push_back(std::make_unique<RawConnection>(m_server->port()));
        slow.back()->send(
            "POST /Input_ChkElig/DetermineEligibility HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n");
    }
    for (int i = 0; i < 20; ++i) {
        Visitor visitor(m_server->port());
        auto page = visitor.entry();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
    }
}

TEST_F(HostileInput, TricklingConnectionsHoldNoWorkerAndAreCutWhenTheirTimeIsUp) {
    // Each of 200 visitors sends its headers a byte at a time, and keeps at it: only the bound on
    // a request's arrival can end them (the idle bound is far off), and meanwhile everyone else is
    // answered. The trickle is paced by the ordinary visitors' answers.
    web::ServerLimits limits;
    limits.requestSeconds = 3;
    limits.idleSeconds = 600;
    startServer(limits);
    constexpr std::size_t Trickling = 200;
    constexpr std::size_t MostBytes = 8000;  // well within the headers' limit: size cuts nobody
    std::vector<std::unique_ptr<RawConnection>> trickling;
    for (std::size_t i = 0; i < Trickling; ++i) {
        trickling.push_back(std::make_unique<RawConnection>(m_server->port()));
        ASSERT_TRUE(trickling.back()->connected());
        ASSERT_TRUE(trickling.back()->send("GET / HTTP/1.1\r\nHost: x\r\nX-Trickle: "));
    }
    std::vector<std::size_t> sent(Trickling, 0);
    std::vector<bool> cut(Trickling, false);
    std::size_t answered_while_all_open = 0, answered = 0, cut_count = 0;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    for (int round = 0; round < 100000 && cut_count < Trickling && std::chrono::steady_clock::now() < bound;
         ++round) {
        for (std::size_t i = 0; i < Trickling; ++i) {
            if (cut[i])
                continue;
            if (trickling[i]->closedByServer() || (sent[i] < MostBytes && !trickling[i]->send("a"))) {
                cut[i] = true;
                ++cut_count;
                continue;
            }
            ++sent[i];
        }
        Visitor visitor(m_server->port());
        auto page = visitor.entry();
        ASSERT_TRUE(page) << "round " << round << ", " << cut_count << " cut";
        EXPECT_EQ(page->status, 200);
        ++answered;
        if (cut_count == 0)
            ++answered_while_all_open;
    }
    EXPECT_GT(answered_while_all_open, 0u);
    EXPECT_EQ(cut_count, Trickling) << answered << " answered";
    for (std::size_t i = 0; i < Trickling; ++i)
        EXPECT_EQ(trickling[i]->answer().find("200 OK"), std::string::npos) << i;
}

TEST_F(HostileInput, ALengthThatIsNoLengthIsRefusedAtOnce) {
    // The bounds of arrival lie far beyond the visitor's wait for an answer: an answer at all is
    // one given at once, without waiting for a body.
    web::ServerLimits limits;
    limits.requestSeconds = 600;
    limits.idleSeconds = 600;
    startServer(limits);
    const std::string head =
        "POST /Input_ChkElig/DetermineEligibility HTTP/1.1\r\nHost: x\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\n";
    const std::pair<const char*, const char*> lengths[] = {
        {"Content-Length: 5\r\nContent-Length: 7\r\n", "HTTP/1.1 400"},
        {"Content-Length: 7\r\nContent-Length: 5\r\n", "HTTP/1.1 400"},
        {"Content-Length: -5\r\n", "HTTP/1.1 400"},
        {"Content-Length: 5, 7\r\n", "HTTP/1.1 400"},
        {"Content-Length: 12345678901234567890123\r\n", "HTTP/1.1 413"},
    };
    for (const auto& [length, refused] : lengths) {
        RawConnection raw(m_server->port());
        ASSERT_TRUE(raw.connected());
        ASSERT_TRUE(raw.send(head + length + "\r\naddr=1"));
        const std::string answer = raw.answer();
        EXPECT_EQ(answer.rfind(refused, 0), 0u) << length << answer.substr(0, 40);
    }
    // Two that agree are one length.
    RawConnection agreeing(m_server->port());
    ASSERT_TRUE(agreeing.send(head + "Content-Length: 7\r\nContent-Length: 7\r\n\r\ngrade=3"));
    EXPECT_EQ(agreeing.answer().rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(HostileInput, ManyFirstRequestsAtOnceBuildOneLayerAndAgree) {
    const RidingStudent student = ridingStudent();
    setSetting("WebAppPaths", "WebLOG", "ON");
    startServer();
    std::vector<std::string> bodies(16);
    std::vector<std::thread> visitors;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        visitors.emplace_back([&, i] {
            Visitor visitor(m_server->port());
            visitor.entry();
            auto page = visitor.post(student.address, student.grade);
            bodies[i] = page ? page->body : std::string();
        });
    for (std::thread& t : visitors)
        t.join();
    const auto stops = [](const std::string& body) {
        const std::size_t from = body.find("Closests Stops");
        return from == std::string::npos ? std::string()
                                         : body.substr(from, body.find("</table>", from) - from);
    };
    ASSERT_FALSE(stops(bodies[0]).empty());
    for (const std::string& body : bodies)
        EXPECT_EQ(stops(body), stops(bodies[0]));
    std::ifstream in(programFolder() + "weblog.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t builds = 0;
    for (std::size_t at = 0; (at = log.find("about to call CreateStopLayer", at)) != std::string::npos; ++at)
        ++builds;
    EXPECT_EQ(builds, 1u);
}

}  // namespace
}  // namespace zv::test
