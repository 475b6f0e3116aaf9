/*
 * Loads the installation's settings from its ini file and decides whether a path lies within the
 * installation. The folders that loadMapSettings stores are the ones requireInsideInstallation
 * compares against, and both sides pass through realPath so that links and relative steps do not
 * distort the comparison.
 */
#include "mapdesk/requests/map_settings.h"

#include "platform/system/error.h"

#include "platform/system/files.h"
#include "platform/system/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace zv::mapdesk {

namespace {

// The path with links resolved, or its clean absolute form when it does not exist.
QString realPath(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the fallback still folds "." and
    // ".." steps.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isInside(const QString& path, const QString& folder) {
    // An unset folder contains nothing, so a missing ini value never widens what requests may
    // name.
    if (folder.trimmed().isEmpty()) {
        return false;
    }
    const QString root = realPath(sys::normalizeSeparators(folder.trimmed()));
    // The added slash keeps the match to whole folder names: /srv/route holds /srv/route/out but
    // not /srv/route2. A root that is "/" already ends in one.
    return path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

}  // namespace

void requireInsideInstallation(const MapSettings& installation, const QString& path, const QString& what) {
    const QString real = realPath(path);
    // Lying in either folder is enough.
    if (!isInside(real, installation.programFolder) && !isInside(real, installation.dataFolder)) {
        throw Error(ErrPermissionDenied,
                    QStringLiteral("%1 %2 is outside this map's installation (%3, %4)")
                        .arg(what, path, installation.programFolder, installation.dataFolder));
    }
}

MapSettings loadMapSettings(const QString& configFolder) {
    MapSettings settings;
    settings.configFolder = configFolder;
    settings.iniPath = sys::resolveCaseBlind(QDir(configFolder).filePath(QStringLiteral("route.ini")));
    const sys::IniFile ini = sys::IniFile::load(settings.iniPath);
    // A missing key gives an empty text here, not an error.
    settings.dataFolder = ini.valueOr(QStringLiteral("AppPaths"), QStringLiteral("datapath"), {});
    settings.programFolder = ini.valueOr(QStringLiteral("AppPaths"), QStringLiteral("progpath"), {});
    settings.reportFolder = ini.valueOr(QStringLiteral("AppPaths"), QStringLiteral("QORpath"), {});
    settings.windowTitle = ini.valueOr(QStringLiteral("AppSettings"), QStringLiteral("MAPSoftware"), {});
    settings.fields = geo::streetFieldsFromSettings(ini);
    settings.geocoding = geo::geocodeSettingsFromSettings(ini);
    settings.streetFile = QString::fromStdString(geo::streetFilePathFromSettings(ini));
    return settings;
}

}  // namespace zv::mapdesk
