/*
 * Works out the socket path of an installation's map link from its configuration folder and the
 * current user. privateLinkFolder() picks and makes the folder but does not judge it;
 * requirePrivateFolder() does, and the listening side must call it before it binds.
 */
#include "platform/maplink/map_link_name.h"

#include "platform/system/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace zv::maplink {

namespace {

// A real folder (no link) owned by this user, which no one else may enter or write.
bool isPrivateFolder(const QString& folder) {
    struct stat info {};
    // lstat() looks at the link itself, so a symbolic link fails the S_ISDIR test even when it
    // points to a private folder.
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0) {
        return false;
    }
    // 0700 & 077 is 0 and passes; 0750 & 077 is 050 and is refused.
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

}  // namespace

QString installationConfigFolder() {
    const QString fromEnvironment = qEnvironmentVariable("ZIVAVID_CONFIG_DIR");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("zivavid"));
}

QString privateLinkFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString base = !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime)
                             ? QDir::cleanPath(runtime) + QStringLiteral("/zivavid")
                             : QStringLiteral("/tmp/zivavid-%1").arg(geteuid());
    // mkdir leaves an existing folder as it is; requirePrivateFolder() tells whether it may be used.
    mkdir(QFile::encodeName(base).constData(), 0700);
    return base;
}

void requirePrivateFolder(const QString& folder) {
    if (!isPrivateFolder(folder)) {
        throw Error(
            ErrMapNotRunning,
            QStringLiteral("The folder of the map link, %1, is not private to this user (it must be a "
                           "folder of user id %2 with mode 0700). Remove it and start the map again.")
                .arg(folder)
                .arg(geteuid()));
    }
}

QString mapLinkName(const QString& configFolder) {
    // Cleaned first, so "conf" and "conf/" give one name. Symbolic links are not resolved: two
    // paths to one folder give two names.
    const QString folder = QDir::cleanPath(QDir(configFolder).absolutePath());
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex();
    // Twenty hex digits keep the name short, since Unix limits the length of a socket path.
    return privateLinkFolder() + QStringLiteral("/map-") + QString::fromLatin1(digest.left(20));
}

}  // namespace zv::maplink
