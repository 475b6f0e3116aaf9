/*
 * Sets up what the benchmarks run on: a throwaway copy of the large district, opened in this
 * process, and a Mapdesk process started on its configuration. The constructors report no failure
 * themselves; they stop early and leave a flag unset. ready() then turns the first thing that went
 * wrong into the benchmark's skip message, so a benchmark calls it before it touches the
 * district's context.
 */
#include "bench/support/bench_district.h"

#include "foundation/installation_map_link.h"
#include "installation/installer.h"
#include "installation/layout.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <memory>

#include <unistd.h>

namespace zv::bench {

QString districtFolder() {
    const QString fallback =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../large-district"));
    // The closing slash lets callers append a file name directly: /tmp/sl gives /tmp/sl/, then
    // /tmp/sl/route.ini.
    return QDir(qEnvironmentVariable("ZIVAVID_BENCH_DIR", fallback)).absolutePath() + u'/';
}

QString builtProgram(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

DistrictCopy::DistrictCopy() {
    const QString source = districtFolder();
    if (!m_dir.isValid() || !QFile::exists(source + QStringLiteral("route.ini"))) {
        return;
    }
    // cp gives the copy this name because the folder does not exist yet; into an existing folder
    // it would put the district one level deeper.
    m_folder = m_dir.filePath(QStringLiteral("district")) + u'/';
    // cp keeps the owner-only modes and copies sparse database files at the speed of the disk.
    QProcess cp;
    cp.start(QStringLiteral("cp"),
             {QStringLiteral("-a"), QDir::cleanPath(source), QDir::cleanPath(m_folder)});
    // Also false when cp could not be started; the wait is at most ten minutes.
    if (!cp.waitForFinished(600000) || cp.exitStatus() != QProcess::NormalExit || cp.exitCode() != 0) {
        return;
    }
    try {
        install::relocateInstallation(install::Layout(QDir::cleanPath(m_folder)), QDir::cleanPath(source));
    } catch (const Error&) {
        return;
    }
    m_ok = true;
}

BenchDistrict::BenchDistrict(const StartOptions& options) {
    if (!copy.ok()) {
        return;
    }
    // Set before prepareProgram, and for the whole process: a later district replaces the value.
    qputenv("ZIVAVID_CONFIG_DIR", copy.folder().toUtf8());
    // A start that asks to end the process returns here, so the other benchmarks still run.
    ctx.endProcess = [](int) {};
    ready = prepareProgram(ctx, options, {}) == StartResult::Ready;
}

BenchMapdesk::BenchMapdesk(const QString& configFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZIVAVID_CONFIG_DIR"), configFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    m_process.start(builtProgram(QStringLiteral("Mapdesk")), {});
    QByteArray out;
    // The output is gathered because the words may arrive split over two reads. The 30 seconds
    // count for each wait, not for the whole start.
    while (!out.contains("Mapdesk ready") && m_process.waitForReadyRead(30000)) {
        out += m_process.readAllStandardOutput();
    }
    m_ready = out.contains("Mapdesk ready");
}

double BenchMapdesk::cpuSeconds() const {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
    if (m_process.processId() == 0 || !stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    const QByteArray line = stat.readAll();
    // Counted from the last parenthesis, since a command name may itself hold spaces or
    // parentheses. The state letter is fields[0], so the 12th field is fields[11].
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return 0;
    }
    // Clock ticks since the process started, so callers subtract two readings: at 100 ticks a
    // second, 250 + 50 ticks are 3 seconds.
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

BenchMapdesk::~BenchMapdesk() {
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Empty when the map answers, otherwise the reason; an Error becomes text so that it skips one
// benchmark and does not end the run.
QString mapDoesNotAnswer(const AppContext& ctx) {
    std::unique_ptr<maplink::MapLink> link(newMapLink(ctx, nullptr));
    try {
        const maplink::MapReply reply =
            link->send(maplink::MapRequest{QStringLiteral("ShowMap"), {}, false}, 30000);
        return reply.ok() ? QString() : QStringLiteral("the map refused ShowMap: ") + reply.text;
    } catch (const Error& e) {
        return QStringLiteral("the map does not answer: ") + e.description();
    }
}

bool mapAnswers(benchmark::State& state, const BenchMapdesk& map, const AppContext& ctx) {
    const QString why = map.ready() ? mapDoesNotAnswer(ctx) : QStringLiteral("Mapdesk did not start");
    if (!why.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
    }
    return why.isEmpty();
}

// The checks follow the order of the setup, so the message names the earliest cause. Without a map
// only the district is checked.
bool ready(benchmark::State& state, const BenchDistrict& district, const BenchMapdesk* map) {
    const auto skip = [&](const QString& why) {
        state.SkipWithError(why.toStdString().c_str());
        return false;
    };
    if (!QFile::exists(districtFolder() + QStringLiteral("route.ini"))) {
        return skip(QStringLiteral("no large district in %1: make it with zivavid-install --dir %1 --demo "
                                   "--students 100000 (scripts/bench does)")
                        .arg(districtFolder()));
    }
    if (!district.copy.ok()) {
        return skip(QStringLiteral("the large district in %1 could not be copied").arg(districtFolder()));
    }
    if (!district.ready) {
        return skip(QStringLiteral("the copy of the large district did not open"));
    }
    return map == nullptr || mapAnswers(state, *map, district.ctx);
}

}  // namespace zv::bench
