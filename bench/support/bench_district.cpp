#include "bench/support/bench_district.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <unistd.h>

namespace zv::bench {

QString districtFolder() {
    const QString fallback =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../large-district"));
    return QDir(qEnvironmentVariable("ZIVAVID_BENCH_DIR", fallback)).absolutePath() + u'/';
}

QString builtProgram(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

bool copyInstallation(const QString& from, const QString& to) {
    const QString source = QDir::cleanPath(from);
    const QString target = QDir::cleanPath(to);
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    QStringList databases;
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = target + file.mid(source.size());
        QDir().mkpath(QFileInfo(copy).path());
        if (!QFile::copy(file, copy)) {
            return false;
        }
        if (file.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive)) {
            databases << copy;
        }
    }
    for (const QString& name :
         QDir(target).entryList({QStringLiteral("*.ini"), QStringLiteral("*.dsn")}, QDir::Files)) {
        QFile file(QDir(target).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        QByteArray text = file.readAll();
        file.close();
        text.replace(source.toUtf8() + '/', target.toUtf8() + '/');
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
            return false;
        }
    }
    try {
        for (const QString& database : databases) {
            std::vector<db::Connection::Link> links =
                db::Connection::open(database, db::OpenMode::ReadWrite, db::Links::Leave)->links();
            if (links.empty()) {
                continue;
            }
            for (db::Connection::Link& link : links) {
                if (link.path.startsWith(source + u'/')) {
                    link.path = target + link.path.mid(source.size());
                }
            }
            db::Connection::recordLinks(database, links);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

BenchDistrict::BenchDistrict(const StartOptions& options, const QString& folder) {
    const QString root = QDir(folder).absolutePath() + u'/';
    qputenv("ZIVAVID_CONFIG_DIR", root.toUtf8());
    ctx.endProcess = [](int) {};
    ready = QFile::exists(root + QStringLiteral("route.ini")) &&
            prepareProgram(ctx, options, {}) == StartResult::Ready;
}

BenchMapdesk::BenchMapdesk(const QString& configFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZIVAVID_CONFIG_DIR"), configFolder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    m_process.start(builtProgram(QStringLiteral("Mapdesk")), {});
    QByteArray out;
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
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return 0;
    }
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

BenchMapdesk::~BenchMapdesk() {
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool ready(benchmark::State& state, const BenchDistrict& district, const BenchMapdesk* map) {
    if (!district.ready) {
        state.SkipWithError(
            QStringLiteral("no large district in %1: make it with zivavid-install --dir %1 --demo "
                           "--students 100000 (scripts/bench does)")
                .arg(districtFolder())
                .toStdString()
                .c_str());
        return false;
    }
    if (map != nullptr && !map->ready()) {
        state.SkipWithError("Mapdesk did not start");
        return false;
    }
    return true;
}

}  // namespace zv::bench
