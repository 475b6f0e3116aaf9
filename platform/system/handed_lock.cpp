#include "platform/system/handed_lock.h"

#include "platform/system/held_lock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::sys {

namespace {
constexpr const char* Variable = "ZIVAVID_HANDED_LOCK";
}

int lockForHandingOn(const QString& path) {
    return openLocked(path, O_RDONLY);  // left open across the start of a program
}

QString handedLockEntry(int fd) {
    return QStringLiteral("%1=%2").arg(QLatin1String(Variable)).arg(fd);
}

int takeHandedLock(const QString& path) {
    bool ok = false;
    const int fd = qEnvironmentVariable(Variable).toInt(&ok);
    if (!ok || fd < 0) {
        return -1;
    }
    struct stat inherited {};
    struct stat file {};
    if (::fstat(fd, &inherited) != 0 || ::stat(QFile::encodeName(path).constData(), &file) != 0 ||
        inherited.st_dev != file.st_dev || inherited.st_ino != file.st_ino) {
        return -1;  // not the file the caller asks for: left alone
    }
    qunsetenv(Variable);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

}  // namespace zv::sys
