#include "platform/maplink/map_link_name.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace zv::maplink {

QString installationConfigFolder() {
    const QString fromEnvironment = qEnvironmentVariable("ZIVAVID_CONFIG_DIR");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("zivavid"));
}

QString mapLinkName(const QString& configFolder) {
    const QString folder = QDir::cleanPath(QDir(configFolder).absolutePath());
    const QString user = qEnvironmentVariable("USER");
    const QByteArray digest =
        QCryptographicHash::hash((user + u'\n' + folder).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("zivavid-map-") + QString::fromLatin1(digest.left(20));
}

}  // namespace zv::maplink
