// Speed of the map's work on a generated district of about 60,000 segments.

#include "generated_town.h"
#include "geo/geocoder.h"
#include "geo/polygons.h"
#include "geo/street_paths.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

using namespace zv::geo;

namespace {

// 172 blocks a side make 2 * 172 * 173 = 59,512 segments. The fixed seed gives every run of the
// program the same work. Town, network and geocoder are each built at their first use, one from
// the other, and then shared.
const bench::GeneratedTown& town() {
    static const bench::GeneratedTown generated = bench::generateTown(172, 100000, 42);
    return generated;
}

// The process number in the folder's name keeps two runs at the same time from writing over each
// other's files. The path carries no ending and is passed in that form to both the writer and the
// loader.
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

// Built straight from the table in memory, without going through the file. The segment numbers in
// the shared geocoder's matches are indexes into this network.
const StreetNetwork& network() {
    static const StreetNetwork built = buildStreetNetwork(town().streets, bench::generatedTownFields());
    return built;
}

const Geocoder& geocoder() {
    static const Geocoder built = buildGeocoder(network());
    return built;
}

// The first two numbers of statm are the total and the resident size in pages, hence the
// multiplication by the page size. Where the file cannot be read both stay zero and the result is
// 0.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void loadStreetFile(benchmark::State& state) {
    // Fetched before the loop, so that generating the town and writing its file are not timed.
    const std::string& file = townFile();
    // Freed memory is reused by the next round, so the first round shows what loading takes.
    double added = 0;
    for (auto _ : state) {
        const double before = residentMegabytes();
        StreetNetwork loaded = loadStreetNetwork(file, bench::generatedTownFields());
        Geocoder coder = buildGeocoder(loaded);
        state.counters["segments"] = static_cast<double>(segmentCount(loaded));
        // Measured while the network and the geocoder are both still alive, so it covers the two
        // together. The largest round is kept, since later rounds may add little or nothing.
        added = std::max(added, residentMegabytes() - before);
        benchmark::DoNotOptimize(coder.index);
    }
    state.counters["added_MB"] = added;
}
BENCHMARK(loadStreetFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void geocode100000Addresses(benchmark::State& state) {
    // Fetched before the loop, so that building the geocoder is not part of the time per round.
    const Geocoder& coder = geocoder();
    std::vector<GeocodeMatch> matches;
    for (auto _ : state)
        matches = geocodeAddresses(coder, town().addresses, {});
    // The matches are in the order of the addresses, so index i leads to the match, the address
    // and the street meant. The checking is done once, on the last round's matches, outside the
    // timing.
    std::size_t matched = 0, wrong_street = 0;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (!matches[i].matched)
            continue;
        ++matched;
        const uint32_t street = network().segment_street[matches[i].segment];
        // Both names are put into standard form before they are compared, so the spelling of the
        // stored name does not decide. It is the street that is checked, not the block: a match on
        // another block of the right street is not counted as wrong.
        const bool wrong = standardStreetText(network().street_name[street]) !=
                           standardStreetText(parseStreetName(town().streets_meant[i]));
        wrong_street += wrong;
        // Setting SHOW in the environment lists each wrong match beside the address that led to
        // it.
        if (wrong && std::getenv("SHOW"))
            std::fprintf(stderr, "%s -> %s\n", town().addresses[i].c_str(),
                         matches[i].matched_address.c_str());
    }
    // Both shares are of all the addresses, not of the matched ones: 400 wrong streets among
    // 100,000 give 0.4. An address without a match lowers the first share and leaves the second
    // alone.
    const auto total = static_cast<double>(town().addresses.size());
    state.counters["matched_pct"] = 100.0 * static_cast<double>(matched) / total;
    state.counters["wrong_street_pct"] = 100.0 * static_cast<double>(wrong_street) / total;
}
BENCHMARK(geocode100000Addresses)->Unit(benchmark::kMillisecond)->Iterations(3);

// The real street files of ZIVAVID_STREET_DATA, a folder of towns, each a folder with `streets.shp`
// in the census field names. Each side of every block with a range gets an address, its middle
// number, written as the file names the street.
struct StreetDataTown {
    StreetNetwork network;
    Geocoder geocoder;
    // These three lists run in step: address i was made from segments[i] on sides[i]. Something
    // added to one has to be added to all.
    std::vector<std::string> addresses;
    std::vector<uint32_t> segments;
    std::vector<Side> sides;
};

const std::vector<std::unique_ptr<StreetDataTown>>& streetDataTowns() {
    static const std::vector<std::unique_ptr<StreetDataTown>> towns = [] {
        std::vector<std::unique_ptr<StreetDataTown>> loaded;
        const char* folder = std::getenv("ZIVAVID_STREET_DATA");
        // An empty list stands for a missing setting or folder, and the benchmark turns it into an
        // error message.
        if (!folder || !std::filesystem::is_directory(folder))
            return loaded;
        const StreetFields fields = bench::fullNameFields();
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (std::filesystem::exists(entry.path() / "streets.shp"))
                files.push_back(entry.path() / "streets.shp");
        // A directory is listed in no particular order; sorting keeps the towns in the same order
        // from run to run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            auto town = std::make_unique<StreetDataTown>();
            town->network = loadStreetNetwork(file.string(), fields);
            town->geocoder = buildGeocoder(town->network);
            const StreetNetwork& n = town->network;
            for (uint32_t s = 0; s < segmentCount(n); ++s)
                for (const Side side : {Side::Left, Side::Right}) {
                    const int64_t from =
                        side == Side::Left ? n.segment_from_left[s] : n.segment_from_right[s];
                    const int64_t to = side == Side::Left ? n.segment_to_left[s] : n.segment_to_right[s];
                    const std::string& name = n.street_display[n.segment_street[s]];
                    // A side without a positive range at both ends, or on a street without a name,
                    // gets no address.
                    if (from <= 0 || to <= 0 || name.empty())
                        continue;
                    // The middle must lie on the side's own parity when both ends share one. 101
                    // to 199 has the middle 150, which becomes 151; 101 to 103 gives 102, then
                    // 103, still within the range. A range of mixed parity, such as 100 to 199,
                    // keeps its middle, 149.
                    int64_t number = (from + to) / 2;
                    if ((from % 2) == (to % 2) && (number % 2) != (from % 2))
                        ++number;
                    town->addresses.push_back(std::to_string(number) + " " + name);
                    town->segments.push_back(s);
                    town->sides.push_back(side);
                }
            loaded.push_back(std::move(town));
        }
        return loaded;
    }();
    return towns;
}

// Time per address on real streets, and the share that lands on its own block and side (a block
// that holds the number twice counts against the geocoder).
void geocodeStreetDataAddresses(benchmark::State& state) {
    try {
        // Loading happens here, before the timed loop. An exception from a bad file reaches the
        // catch below and is reported as this benchmark's error instead of ending the program.
        const auto& towns = streetDataTowns();
        if (towns.empty()) {
            state.SkipWithError("ZIVAVID_STREET_DATA names no folder of towns with streets.shp");
            return;
        }
        std::size_t total = 0, right = 0;
        for (auto _ : state) {
            // Set back in each round, so that the counters describe one pass over the towns and
            // not the sum of all rounds.
            total = right = 0;
            for (const auto& town : towns) {
                // At the installation's defaults.
                GeocodeSettings settings;
                // The offset is given in feet and each town's file may have another scale, so it
                // is converted town by town.
                settings.offset = mapUnitsOfFeet(SideOffsetFeet, town->network.scale);
                const auto matches = geocodeAddresses(town->geocoder, town->addresses, {}, settings);
                const StreetNetwork& n = town->network;
                for (std::size_t i = 0; i < matches.size(); ++i) {
                    ++total;
                    // `matched` is tested first, so that the segment of a failed match is never
                    // used as an index. Records are compared rather than segment numbers, so any
                    // segment made from the same record of the file counts as the same block.
                    right += matches[i].matched && matches[i].side == town->sides[i] &&
                             n.segment_record[matches[i].segment] == n.segment_record[town->segments[i]];
                }
            }
        }
        // Also covers the case of no addresses at all, which would otherwise divide by zero below.
        if (right == 0) {
            state.SkipWithError("no address landed on its own block and side");
            return;
        }
        state.counters["addresses"] = static_cast<double>(total);
        state.counters["block_side_pct"] = 100.0 * static_cast<double>(right) / static_cast<double>(total);
        // The total is multiplied by the rounds, divided by the time and inverted, which gives
        // seconds per address: 10,000 addresses in 3 rounds taking 6 seconds are 5,000 a second,
        // or 0.0002 seconds each.
        state.counters["per_address"] =
            benchmark::Counter(static_cast<double>(total),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
// Only when ZIVAVID_STREET_DATA names street files: they are never part of the project.
[[maybe_unused]] const bool streetDataRegistered =
    std::getenv("ZIVAVID_STREET_DATA") != nullptr &&
    benchmark::RegisterBenchmark("geocodeStreetDataAddresses", geocodeStreetDataAddresses)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3) != nullptr;

void assign100000PointsToNearestStops(benchmark::State& state) {
    // Students and stops have different seeds, or the stops would be the same points as the first
    // 3,000 students.
    const auto students = bench::randomPointsInTown(town(), 100000, 7);
    const auto stops = bench::randomPointsInTown(town(), 3000, 8);
    std::size_t reached = 0;
    for (auto _ : state) {
        const auto nearest = findNearestStopsAlongStreets(network(), stops, students, 2640);
        // A negative stop means that none was found for the point, so it is left out of the share.
        reached = static_cast<std::size_t>(
            std::count_if(nearest.begin(), nearest.end(), [](auto& n) { return n.stop >= 0; }));
    }
    state.counters["reached_pct"] =
        100.0 * static_cast<double>(reached) / static_cast<double>(students.size());
}
BENCHMARK(assign100000PointsToNearestStops)->Unit(benchmark::kMillisecond)->Iterations(3);

void test100000PointsAgainstBoundaries(benchmark::State& state) {
    // The layer is built before the loop, so the time is that of looking up the points alone.
    const PolygonLayer zones = buildPolygonLayer(town().zones);
    const auto students = bench::randomPointsInTown(town(), 100000, 9);
    std::size_t inside = 0;
    for (auto _ : state) {
        const auto found = polygonsContainingPoints(zones, students);
        // A point counts once however many zones hold it, which matters because the generated
        // zones overlap.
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
        // Each step is from -600 to 1799 feet in x and likewise in y, so the run drifts towards
        // higher coordinates. Even 30 extreme steps stay between 2,000 and 73,970, inside the
        // town's 86,000 feet.
        at.x += static_cast<double>(random() % 2400) - 600;
        at.y += static_cast<double>(random() % 2400) - 600;
        stops.push_back(at);
    }
    double miles = 0;
    for (auto _ : state) {
        const RouteTrace trace = traceRoute(network(), stops, PathCost::Seconds);
        // The trace's length is in feet, so 26,400 would show as 5 miles. The stops do not change
        // between rounds, and the last round's figure is the one reported.
        miles = trace.feet / 5280;
        benchmark::DoNotOptimize(trace.legs.data());
    }
    state.counters["miles"] = miles;
}
BENCHMARK(trace30StopRun)->Unit(benchmark::kMillisecond);

void travelMatrix500By4000(benchmark::State& state) {
    // The places are snapped to their streets before the loop, so the timed part is the matrix
    // alone: 500 by 4,000, or 2,000,000 pairs.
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
