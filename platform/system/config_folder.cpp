/*
 * Takes the folder from the environment or, when that is unset or blank, the default, and ends it
 * in a slash so a file name can follow directly.
 */
#include "platform/system/config_folder.h"

#include "platform/system/files.h"

#include <QStandardPaths>

namespace zv::sys {

QString configFolder() {
    QString folder = qEnvironmentVariable("ZIVAVID_CONFIG_DIR").trimmed();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/zivavid");
    folder = normalizeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

}  // namespace zv::sys
