#include "tests/support/programs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

namespace zv::test {

QString programFolder() {
    const QString folder = qEnvironmentVariable("ZIVAVID_BIN_DIR");
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

QString builtProgram(const QString& name) {
    return QDir(programFolder()).filePath(name);
}

bool eventually(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

}  // namespace zv::test
