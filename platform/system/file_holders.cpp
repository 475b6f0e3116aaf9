/*
 * Finds the holders of a file by walking the descriptors of the processes under /proc and
 * comparing device and inode numbers with those of the wanted file. Names are not compared, so a
 * process that opened the file through another hard link is found too.
 */
#include "platform/system/file_holders.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace zv::sys {

QStringList programsHoldingFile(const QString& path) {
    struct stat wanted {};
    // A path that cannot be examined gives the same empty list as a file nobody holds.
    if (::stat(QFile::encodeName(path).constData(), &wanted) != 0) {
        return {};
    }
    const QString self = QString::number(QCoreApplication::applicationPid());
    QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    pids.erase(std::remove_if(pids.begin(), pids.end(),
                              [&](const QString& pid) { return pid == self || !pid.front().isDigit(); }),
               pids.end());
    // Compared as numbers, since as text "1000" would come before "999".
    std::sort(pids.begin(), pids.end(),
              [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
    QStringList holders;
    for (const QString& pid : pids) {
        const QString fdFolder = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString& fd :
             QDir(fdFolder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat held {};
            // stat() follows the descriptor's link to the open file itself, even when it was renamed.
            if (::stat(QFile::encodeName(fdFolder + QLatin1Char('/') + fd).constData(), &held) == 0 &&
                held.st_dev == wanted.st_dev && held.st_ino == wanted.st_ino) {
                const QString name =
                    QFileInfo(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget()).fileName();
                holders << QStringLiteral("%1 (%2)").arg(name.isEmpty() ? QStringLiteral("a program") : name,
                                                         pid);
                // One matching descriptor is enough; a program that opened the file twice is
                // listed once.
                break;
            }
        }
    }
    return holders;
}

}  // namespace zv::sys
