// The public look-up on the large district: building its stop layer, and whole look-ups (geocode,
// school, walk zone, stop search, page) answered over loopback to many clients at once. The load
// generator is bounded in requests and in time.

#include "bench/support/bench_district.h"
#include "bench/support/beside_bare.h"

#include "web/lookup/lookup_server.h"
#include "web/netseek/netseek.h"

#include "platform/db/database.h"
#include "platform/system/ini_file.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <random>
#include <thread>

namespace zv::bench {
namespace {

struct Home {
    std::string address, grade;
};

struct LookupDistrict {
    bool ready = false;
    std::string reason;
    std::string data, map, program;
    std::vector<Home> homes;  // students' home addresses, with their grades
};

const LookupDistrict& lookupDistrict() {
    static const LookupDistrict district = [] {
        LookupDistrict d;
        const QString folder = districtFolder();
        if (!QFileInfo::exists(folder + QStringLiteral("route.ini"))) {
            d.reason = "no large district in " + folder.toStdString();
            return d;
        }
        const auto ini = sys::IniFile::load(folder + QStringLiteral("route.ini"));
        d.data = ini.valueOr(QStringLiteral("AppPaths"), QStringLiteral("datapath"), QString()).toStdString();
        d.program =
            ini.valueOr(QStringLiteral("AppPaths"), QStringLiteral("progpath"), QString()).toStdString();
        d.map = ini.valueOr(QStringLiteral("WebAppPaths"), QStringLiteral("MapDatapath"), QString())
                    .toStdString();
        auto db =
            db::Connection::open(QString::fromStdString(d.data + "zivavid.mdb"), db::OpenMode::ReadOnly);
        for (const db::Row& r :
             db->rows("SELECT sa.ADDR1, s.GRADE FROM STUDENT s JOIN STU_ADDR sa ON "
                      "sa.INT_STUID = s.INT_STUID WHERE sa.ADDRESSID = 1 AND s.GRADE <> '' "
                      "ORDER BY s.INT_STUID LIMIT 2000"))
            d.homes.push_back({r.text(QStringLiteral("ADDR1")).toStdString(),
                               r.text(QStringLiteral("GRADE")).toStdString()});
        d.ready =
            !d.homes.empty() && QFileInfo::exists(QString::fromStdString(d.program + "DetermineElig2.htm"));
        if (!d.ready)
            d.reason = "the large district has no look-up templates or no students; make it anew";
        return d;
    }();
    return district;
}

web::clsNetseek preparedComponent(const LookupDistrict& d) {
    web::clsNetseek n;
    n.ShapefileDirectory = d.map;
    n.ShapefileName = "streets";
    n.ESRIGeoPath = d.program + "geocoding/";
    n.FromLeft = "LFROMADD";
    n.ToLeft = "LTOADD";
    n.FromRight = "RFROMADD";
    n.ToRight = "RTOADD";
    n.StreetName = "FULLNAME";
    n.UseZip = "N";
    n.PrepareGeocoder();
    return n;
}

// Building the stop layer of every scheduled regular stop from the routing file.
void BM_WebStopLayerBuild(benchmark::State& state) {
    const LookupDistrict& d = lookupDistrict();
    if (!d.ready) {
        state.SkipWithError(d.reason.c_str());
        return;
    }
    web::clsNetseek n = preparedComponent(d);
    for (auto _ : state) {
        const std::string trace = n.CreateStopLayer(d.data);
        if (trace.rfind("**", 0) != 0) {
            state.SkipWithError(trace.c_str());
            return;
        }
    }
    auto db = db::Connection::open(QString::fromStdString(d.data + "zivavid.mdb"), db::OpenMode::ReadOnly);
    state.counters["stops"] = static_cast<double>(
        db->scalar("SELECT count(*) FROM STOP WHERE ACTIVE = 1 AND STOPTYPE = 'REGULAR'").toLongLong());
    state.counters["features"] = static_cast<double>(
        db->scalar(
              "SELECT count(*) FROM STOP_RIDEKIND k JOIN STOP s ON s.INT_STOPID = k.INT_STOPID JOIN RUN r ON "
              "r.RUN = k.RUN WHERE s.ACTIVE = 1 AND s.STOPTYPE = 'REGULAR'")
            .toLongLong());
}
BENCHMARK(BM_WebStopLayerBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// Whole look-ups: `clients` visitors at once, each opening the entry page and then posting
// addresses, against a server of `workers` workers; the median and 99th percentile of a post's
// answer time and the posts answered a second.
void BM_WebLookups(benchmark::State& state) {
    const LookupDistrict& d = lookupDistrict();
    if (!d.ready) {
        state.SkipWithError(d.reason.c_str());
        return;
    }
    const int clients = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    constexpr int PostsPerClient = 60;
    qputenv("ZIVAVID_CONFIG_DIR", districtFolder().toUtf8());
    web::LookupSite site{d.program};
    web::ServerLimits limits;
    limits.workers = workers;
    web::LookupServer server(site, limits);
    if (!server.bind("127.0.0.1", 0)) {
        state.SkipWithError("cannot listen on loopback");
        return;
    }
    std::thread serving([&] { server.serve(); });
    {
        // The stop layer is built once, before the clock runs; the look-ups reuse it.
        web::clsNetseek n = preparedComponent(d);
        if (!std::filesystem::exists(d.map + "Stops.shp"))
            n.CreateStopLayer(d.data);
    }
    std::vector<double> all_ms;
    double seconds = 0;
    int failures = 0, with_school = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> ms(static_cast<std::size_t>(clients));
        std::vector<int> failed(static_cast<std::size_t>(clients), 0), schools(failed);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_connection_timeout(5, 0);
                client.set_read_timeout(5, 0);
                auto entry = client.Get("/");
                std::string cookie;
                if (entry && entry->has_header("Set-Cookie")) {
                    const std::string h = entry->get_header_value("Set-Cookie");
                    cookie = h.substr(0, h.find(';'));
                }
                const httplib::Headers headers = {{"Cookie", cookie}};
                std::mt19937 random(static_cast<unsigned>(c));
                for (int i = 0; i < PostsPerClient; ++i) {
                    const Home& home = d.homes[random() % d.homes.size()];
                    const auto t0 = std::chrono::steady_clock::now();
                    auto page = client.Post(
                        "/Input_ChkElig/DetermineEligibility", headers,
                        httplib::Params{{"addr", home.address}, {"grade", home.grade}, {"zip", ""}});
                    const auto t1 = std::chrono::steady_clock::now();
                    if (!page || page->status != 200 || page->body.find("Grade:") == std::string::npos)
                        ++failed[static_cast<std::size_t>(c)];
                    else if (page->body.find("School is <b>") != std::string::npos)
                        ++schools[static_cast<std::size_t>(c)];
                    ms[static_cast<std::size_t>(c)].push_back(
                        std::chrono::duration<double, std::milli>(t1 - t0).count());
                }
            });
        for (std::thread& t : threads)
            t.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (std::size_t c = 0; c < ms.size(); ++c) {
            all_ms.insert(all_ms.end(), ms[c].begin(), ms[c].end());
            failures += failed[c];
            with_school += schools[c];
        }
    }
    server.stop();
    serving.join();
    std::sort(all_ms.begin(), all_ms.end());
    const auto at = [&](double q) {
        return all_ms[std::min(all_ms.size() - 1, static_cast<std::size_t>(q * all_ms.size()))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["lookups_per_s"] = static_cast<double>(all_ms.size()) / seconds;
    state.counters["failed"] = failures;
    // The share of look-ups that found the home and named its school (the rest: not found, or outside).
    state.counters["school_share"] = static_cast<double>(with_school) / static_cast<double>(all_ms.size());
}
BENCHMARK(BM_WebLookups)
    ->Args({32, 8})
    ->Args({32, 32})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// A connection to a loopback port that sends its request's headers a byte at a time; -1 when
// it cannot connect.
int tricklingConnection(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

// Entry pages while `trickling` visitors send their headers a byte every half second, as long as
// the server lets them (those it cuts at its bound come back at once), each beside an entry page
// of a second server in the same process that nobody trickles to. The time is an answer's on the
// first; the counters give the slowest answer and how many trickling connections the server cut.
void BM_WebEntryWhileTrickling(benchmark::State& state) {
    const LookupDistrict& d = lookupDistrict();
    if (!d.ready) {
        state.SkipWithError(d.reason.c_str());
        return;
    }
    const int trickling = static_cast<int>(state.range(0));
    qputenv("ZIVAVID_CONFIG_DIR", districtFolder().toUtf8());
    const web::LookupSite site{d.program};
    web::LookupServer busy(site), quiet(site);
    if (!busy.bind("127.0.0.1", 0) || !quiet.bind("127.0.0.1", 0)) {
        state.SkipWithError("cannot listen on loopback");
        return;
    }
    std::thread serving_busy([&] { busy.serve(); });
    std::thread serving_quiet([&] { quiet.serve(); });

    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
    std::atomic<long> cut{0};
    std::thread trickler([&] {
        const std::string head = "GET / HTTP/1.1\r\nHost: x\r\nX-Trickle: ";
        std::vector<int> fds(static_cast<std::size_t>(trickling), -1);
        std::vector<std::size_t> sent(fds.size(), 0);
        const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        std::unique_lock lock(mutex);
        while (!done && std::chrono::steady_clock::now() < bound) {
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (fds[i] < 0) {
                    fds[i] = tricklingConnection(busy.port());
                    sent[i] = 0;
                }
                const char byte = sent[i] < head.size() ? head[sent[i]] : 'a';
                char scrap;
                const bool closed = ::recv(fds[i], &scrap, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
                const ssize_t n = closed ? -1 : ::send(fds[i], &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n == 1) {
                    ++sent[i];
                } else if (closed || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINPROGRESS)) {
                    ::close(fds[i]);
                    fds[i] = -1;
                    ++cut;
                }
            }
            done_changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return done; });
        }
        for (const int fd : fds)
            if (fd >= 0)
                ::close(fd);
    });
    const auto entry = [&](int port) {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(10, 0);
        client.set_read_timeout(10, 0);
        auto page = client.Get("/");
        return page && page->status == 200 && page->body.find("<form") != std::string::npos;
    };
    double slowest_ms = 0;
    bool failed = false;
    timeBesideBare(
        state,
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            failed = !entry(busy.port()) || failed;
            slowest_ms = std::max(
                slowest_ms,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        },
        [&] { failed = !entry(quiet.port()) || failed; });
    {
        std::lock_guard lock(mutex);
        done = true;
        done_changed.notify_all();
    }
    trickler.join();
    busy.stop();
    quiet.stop();
    serving_busy.join();
    serving_quiet.join();
    if (failed) {
        state.SkipWithError("an entry page was not answered");
        return;
    }
    state.counters["slowest_ms"] = slowest_ms;
    state.counters["cut"] = static_cast<double>(cut.load());
}
BENCHMARK(BM_WebEntryWhileTrickling)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000)
    ->Repetitions(3);

}  // namespace
}  // namespace zv::bench
