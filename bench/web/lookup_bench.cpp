// The public look-up on the large district: building its stop layer, and whole look-ups (geocode,
// school, walk zone, stop search, page) answered over loopback to many clients at once. The load
// generator is bounded in requests and in time.

#include "bench/support/bench_district.h"

#include "web/lookup/lookup_server.h"
#include "web/netseek/netseek.h"

#include "platform/db/database.h"
#include "platform/system/ini_file.h"

#include <httplib.h>

#include <QDir>
#include <algorithm>
#include <chrono>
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
BENCHMARK(BM_WebLookups)->Args({32, 8})->Args({32, 32})->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace zv::bench
