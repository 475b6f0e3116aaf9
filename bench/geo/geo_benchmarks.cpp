// Speed of the map's work on a generated district of about 60,000 segments.

#include "generated_town.h"
#include "geo/geocoder.h"
#include "geo/polygons.h"
#include "geo/street_paths.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <random>

using namespace zv::geo;

namespace {

const bench::GeneratedTown& town() {
    static const bench::GeneratedTown generated = bench::generateTown(172, 100000, 42);
    return generated;
}

const std::string& townFile() {
    static const std::string path = [] {
        const auto folder =
            std::filesystem::temp_directory_path() / ("geo_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "streets").string();
        writeShapefile(file, town().streets);
        return file;
    }();
    return path;
}

const StreetNetwork& network() {
    static const StreetNetwork built = buildStreetNetwork(town().streets, bench::generatedTownFields());
    return built;
}

const Geocoder& geocoder() {
    static const Geocoder built = buildGeocoder(network());
    return built;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void loadStreetFile(benchmark::State& state) {
    const std::string& file = townFile();
    // Freed memory is reused by the next round, so the first round shows what loading takes.
    double added = 0;
    for (auto _ : state) {
        const double before = residentMegabytes();
        StreetNetwork loaded = loadStreetNetwork(file, bench::generatedTownFields());
        Geocoder coder = buildGeocoder(loaded);
        state.counters["segments"] = static_cast<double>(segmentCount(loaded));
        added = std::max(added, residentMegabytes() - before);
        benchmark::DoNotOptimize(coder.index);
    }
    state.counters["added_MB"] = added;
}
BENCHMARK(loadStreetFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void geocode100000Addresses(benchmark::State& state) {
    const Geocoder& coder = geocoder();
    std::vector<GeocodeMatch> matches;
    for (auto _ : state)
        matches = geocodeAddresses(coder, town().addresses, {});
    std::size_t matched = 0, wrong_street = 0;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (!matches[i].matched)
            continue;
        ++matched;
        const uint32_t street = network().segment_street[matches[i].segment];
        const bool wrong = standardStreetText(network().street_name[street]) !=
                           standardStreetText(parseStreetName(town().streets_meant[i]));
        wrong_street += wrong;
        if (wrong && std::getenv("SHOW"))
            std::fprintf(stderr, "%s -> %s\n", town().addresses[i].c_str(),
                         matches[i].matched_address.c_str());
    }
    const auto total = static_cast<double>(town().addresses.size());
    state.counters["matched_pct"] = 100.0 * static_cast<double>(matched) / total;
    state.counters["wrong_street_pct"] = 100.0 * static_cast<double>(wrong_street) / total;
}
BENCHMARK(geocode100000Addresses)->Unit(benchmark::kMillisecond)->Iterations(3);

void assign100000PointsToNearestStops(benchmark::State& state) {
    const auto students = bench::randomPointsInTown(town(), 100000, 7);
    const auto stops = bench::randomPointsInTown(town(), 3000, 8);
    std::size_t reached = 0;
    for (auto _ : state) {
        const auto nearest = findNearestStopsAlongStreets(network(), stops, students, 2640);
        reached = static_cast<std::size_t>(
            std::count_if(nearest.begin(), nearest.end(), [](auto& n) { return n.stop >= 0; }));
    }
    state.counters["reached_pct"] =
        100.0 * static_cast<double>(reached) / static_cast<double>(students.size());
}
BENCHMARK(assign100000PointsToNearestStops)->Unit(benchmark::kMillisecond)->Iterations(3);

void test100000PointsAgainstBoundaries(benchmark::State& state) {
    const PolygonLayer zones = buildPolygonLayer(town().zones);
    const auto students = bench::randomPointsInTown(town(), 100000, 9);
    std::size_t inside = 0;
    for (auto _ : state) {
        const auto found = polygonsContainingPoints(zones, students);
        inside = static_cast<std::size_t>(
            std::count_if(found.begin(), found.end(), [](auto& f) { return !f.empty(); }));
    }
    state.counters["inside_pct"] = 100.0 * static_cast<double>(inside) / static_cast<double>(students.size());
}
BENCHMARK(test100000PointsAgainstBoundaries)->Unit(benchmark::kMillisecond)->Iterations(3);

void trace30StopRun(benchmark::State& state) {
    // Stops a few blocks apart, wandering across a corner of the district.
    std::vector<Point> stops;
    Point at{20000, 20000};
    std::mt19937 random(11);
    for (int i = 0; i < 30; ++i) {
        at.x += static_cast<double>(random() % 2400) - 600;
        at.y += static_cast<double>(random() % 2400) - 600;
        stops.push_back(at);
    }
    double miles = 0;
    for (auto _ : state) {
        const RouteTrace trace = traceRoute(network(), stops, PathCost::Seconds);
        miles = trace.feet / 5280;
        benchmark::DoNotOptimize(trace.legs.data());
    }
    state.counters["miles"] = miles;
}
BENCHMARK(trace30StopRun)->Unit(benchmark::kMillisecond);

void travelMatrix500By4000(benchmark::State& state) {
    std::vector<StreetPlace> from, to;
    for (const Point& p : bench::randomPointsInTown(town(), 500, 12))
        from.push_back(*snapToStreet(network(), p));
    for (const Point& p : bench::randomPointsInTown(town(), 4000, 13))
        to.push_back(*snapToStreet(network(), p));
    for (auto _ : state) {
        const auto matrix = computeTravelMatrix(network(), from, to, PathCost::Seconds);
        benchmark::DoNotOptimize(matrix.data());
    }
}
BENCHMARK(travelMatrix500By4000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
