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

#include "foundation/context.h"
#include "foundation/startup.h"
#include "platform/system/seams.h"

namespace zv::bench {

// ZIVAVID_BENCH_DIR, ending in "/" (default build/large-district beside the benchmarks).
QString districtFolder();
// A program built beside the benchmarks.
QString builtProgram(const QString& name);

// Copies every file of the installation in `from` into `to` and points its settings and the links its
// database files record at the copy: a benchmark that writes works on its own district.
bool copyInstallation(const QString& from, const QString& to);

struct BenchDistrict {
    AppContext ctx;
    bool ready = false;

    // Reads the route.ini of the installation in `folder` (the district by default) and opens its
    // databases as `options` says; the end of the process that a failure would cause is caught.
    explicit BenchDistrict(const StartOptions& options, const QString& folder = districtFolder());
    db::Connection& routing() { return ctx.connection(Database::Zivavid); }
};

class BenchMapdesk {
public:
    // The map of the installation whose route.ini lies in `configFolder` (the district by default).
    explicit BenchMapdesk(const QString& configFolder = districtFolder());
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

// False, with the benchmark skipped and the reason given, when the district (or the map) is missing.
bool ready(benchmark::State& state, const BenchDistrict& district, const BenchMapdesk* map = nullptr);

}  // namespace zv::bench
