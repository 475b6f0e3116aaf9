/*
 * Starts the Mapdesk program as a child process on a given configuration directory and ends it
 * again when the object goes. The constructor returns only after the ready line was seen or the
 * waiting failed. A failure is recorded in the running test but does not stop it, so tests check
 * ready() before they use the map.
 */
#include "tests/students/mapdesk_process.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>

namespace zv::test {

MapdeskProcess::MapdeskProcess(const QString& configDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZIVAVID_CONFIG_DIR"), configDir);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    const QString folder = qEnvironmentVariable("ZIVAVID_BIN_DIR", QCoreApplication::applicationDirPath());
    m_process.start(QDir(folder).filePath(QStringLiteral("Mapdesk")), {});
    if (!m_process.waitForStarted(10000)) {
        ADD_FAILURE() << "Mapdesk did not start: " << m_process.errorString().toStdString();
        return;
    }
    QByteArray out;
    // Output can arrive in pieces, so it is gathered until the whole phrase is there. The 20
    // seconds limit each wait, not the sum of them, and a program that exits ends the loop too.
    while (!out.contains("Mapdesk ready") && m_process.waitForReadyRead(20000)) {
        out += m_process.readAllStandardOutput();
    }
    m_ready = out.contains("Mapdesk ready");
    EXPECT_TRUE(m_ready) << out.toStdString() << m_process.readAllStandardError().toStdString();
}

MapdeskProcess::~MapdeskProcess() {
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

}  // namespace zv::test
