/*
 * Runs the built Mapdesk in an environment of its own and collects its standard output until the
 * ready line appears. A failed start adds a test failure without throwing and leaves m_ready
 * false. The socket path read from that line is kept for stop(), which needs it when the program
 * could not clean up.
 */
#include "tests/support/mapdesk_process.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>

#include "tests/support/programs.h"

namespace zv::test {

MapdeskProcess::MapdeskProcess(const QString& configDir) {
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("ZIVAVID_CONFIG_DIR"), configDir);
    // Settings looked up through XDG_CONFIG_HOME come from the installation, not from the home of
    // whoever runs the tests.
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir + QStringLiteral("/user-settings"));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The map starts the suite's other programs from there.
    m_environment.insert(QStringLiteral("ZIVAVID_BIN_DIR"), programFolder());
    m_process.setProcessEnvironment(m_environment);
    m_process.start(builtProgram(QStringLiteral("Mapdesk")), {});
    if (!m_process.waitForStarted(10000)) {
        ADD_FAILURE() << "Mapdesk did not start: " << m_process.errorString().toStdString();
        return;
    }
    QByteArray out;
    const QDeadlineTimer deadline(30000);
    // The line may arrive in pieces, so output is gathered. Each wait gets only what remains of
    // the 30 seconds.
    while (!out.contains("Mapdesk ready") && !deadline.hasExpired() &&
           m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        out += m_process.readAllStandardOutput();
    }
    m_ready = out.contains("Mapdesk ready");
    if (m_ready) {
        // "Mapdesk ready <socket>": the socket that a kill would leave behind.
        const qsizetype at = out.indexOf("Mapdesk ready ") + qsizetype(sizeof "Mapdesk ready ") - 1;
        // For "Mapdesk ready /tmp/m" and a newline, at is 14 and the newline is at 20, so six
        // characters are taken.
        m_socket = QString::fromLocal8Bit(out.mid(at, out.indexOf('\n', at) - at)).trimmed();
    }
    if (!m_ready) {
        ADD_FAILURE() << "Mapdesk did not get ready: " << out.toStdString()
                      << m_process.readAllStandardError().toStdString();
    }
}

MapdeskProcess::~MapdeskProcess() {
    stop();
}

void MapdeskProcess::stop() {
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // A map that ends by a signal removes its socket itself; one killed, or crashed, cannot.
    if (m_process.exitStatus() == QProcess::CrashExit && !m_socket.isEmpty()) {
        QFile::remove(m_socket);
    }
}

}  // namespace zv::test
