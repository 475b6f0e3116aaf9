#include "mapdesk/requests/map_settings.h"

#include "platform/system/files.h"
#include "platform/system/ini_file.h"

#include <QDir>

namespace zv::mapdesk {

MapSettings loadMapSettings(const QString& configFolder) {
    MapSettings settings;
    settings.configFolder = configFolder;
    settings.iniPath = sys::resolveCaseBlind(QDir(configFolder).filePath(QStringLiteral("route.ini")));
    const sys::IniFile ini = sys::IniFile::load(settings.iniPath);
    settings.dataFolder = ini.valueOr(QStringLiteral("AppPaths"), QStringLiteral("datapath"), {});
    settings.programFolder = ini.valueOr(QStringLiteral("AppPaths"), QStringLiteral("progpath"), {});
    settings.reportFolder = ini.valueOr(QStringLiteral("AppPaths"), QStringLiteral("QORpath"), {});
    settings.windowTitle = ini.valueOr(QStringLiteral("AppSettings"), QStringLiteral("MAPSoftware"), {});
    settings.fields = geo::streetFieldsFromSettings(ini);
    settings.streetFile = QString::fromStdString(geo::streetFilePathFromSettings(ini));
    return settings;
}

}  // namespace zv::mapdesk
