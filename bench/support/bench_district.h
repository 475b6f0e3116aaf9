#pragma once
// What the benchmarks on the large district share: its folder, the district opened as one of its
// programs opens it, and the built map program running on it. scripts/bench makes the district:
//
//     build/bin/zivavid-install --dir DIR --demo --students 100000
//     ZIVAVID_BENCH_DIR=DIR build/bin/bench_students
//
//     BenchDistrict district({.programName = "Students", ...});
//     BenchMapdesk map(district);
//     if (!ready(state, district, &map)) return;   // skipped with the reason

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "foundation/context.h"
#include "foundation/startup.h"
#include "platform/system/seams.h"

namespace zv::bench {

// ZIVAVID_BENCH_DIR, ending in "/" (default build/large-district beside the benchmarks): the large
// district as it was made. Benchmarks only read it; one that writes works on a DistrictCopy.
QString districtFolder();
// A program built beside the benchmarks.
QString builtProgram(const QString& name);

// A whole copy of the large district in a folder of its own, its settings, data sources and links
// pointing at the copy, removed with the object: what one benchmark writes no other reads.
class DistrictCopy {
public:
    DistrictCopy();
    bool ok() const { return m_ok; }
    // The copy's folder, ending in "/"; its route.ini when ok().
    QString folder() const { return m_folder; }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    bool m_ok = false;
};

struct BenchDistrict {
    DistrictCopy copy;
    AppContext ctx;
    bool ready = false;

    // Copies the district, reads the copy's route.ini and opens its databases as `options` says; the
    // end of the process that a failure would cause is caught.
    explicit BenchDistrict(const StartOptions& options);
    db::Connection& routing() { return ctx.connection(Database::Zivavid); }
};

class BenchMapdesk {
public:
    // The map of the installation whose route.ini lies in `configFolder`.
    explicit BenchMapdesk(const QString& configFolder);
    // The map of the district's copy.
    explicit BenchMapdesk(const BenchDistrict& district) : BenchMapdesk(district.copy.folder()) {}
    ~BenchMapdesk();
    bool ready() const { return m_ready; }
    // The processor time the map program has used so far (user and system), in seconds: what a
    // request costs on the map's side.
    double cpuSeconds() const;

private:
    QProcess m_process;
    bool m_ready = false;
};

// Every message is answered OK at once and counted, for as long as it lives.
class CountedMessages final : public sys::MessageSink {
public:
    CountedMessages() : m_previous(sys::setMessageSink(this)) {}
    ~CountedMessages() override { sys::setMessageSink(m_previous); }
    CountedMessages(const CountedMessages&) = delete;
    CountedMessages& operator=(const CountedMessages&) = delete;
    sys::Answer show(const sys::Message&) override {
        ++shown;
        return sys::Answer::Ok;
    }
    int shown = 0;

private:
    sys::MessageSink* m_previous;
};

// Empty when the map of `ctx`'s installation answers a request sent as its programs send one; else why not.
QString mapDoesNotAnswer(const AppContext& ctx);
// False, with the benchmark skipped and the reason given, when `map` did not start or does not answer
// the programs of `ctx`.
bool mapAnswers(benchmark::State& state, const BenchMapdesk& map, const AppContext& ctx);

// False, with the benchmark skipped and the reason given, when the district is missing or the map (if
// given) does not answer the district's programs.
bool ready(benchmark::State& state, const BenchDistrict& district, const BenchMapdesk* map = nullptr);

}  // namespace zv::bench
