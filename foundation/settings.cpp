#include "foundation/settings.h"

#include <QDir>

#include "foundation/context.h"
#include "platform/maplink/map_link.h"
#include "platform/system/config_folder.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/seams.h"

namespace zv {
namespace {

QString withSeparator(QString folder) {
    folder = sys::normalizeSeparators(folder.trimmed());
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

void iniMessage(const QString& iniFile) {
    sys::showMessage(sys::readingErrorText(iniFile), QStringLiteral("INIGetSettingString"), sys::Buttons::Ok,
                     sys::Icon::Critical);
}

// [AppSettings] MapTimeout: the seconds a map request may take before the suite gives up on it.
int readMapTimeout(const sys::IniFile& ini) {
    const QString text =
        ini.valueOr(QStringLiteral("AppSettings"), QStringLiteral("MapTimeout"), {}).trimmed();
    constexpr int Fallback = maplink::MapLink::DefaultTimeoutMs;
    if (text.isEmpty()) {
        return Fallback;
    }
    bool ok = false;
    const int seconds = text.toInt(&ok);
    if (!ok || seconds < 1 || seconds > 24 * 60 * 60) {
        sys::showMessage(
            QStringLiteral("The setting MapTimeout of %1 is \"%2\", which is no number of seconds "
                           "from 1 to 86400. Map requests wait at most %3 seconds.")
                .arg(ini.path(), text)
                .arg(Fallback / 1000),
            QStringLiteral("SetPaths"), sys::Buttons::Ok, sys::Icon::Warning);
        return Fallback;
    }
    return seconds * 1000;
}

}  // namespace

QString configFolder() {
    return sys::configFolder();
}

QString INIGetSettingString(const QString& iniFile, const QString& section, const QString& key) {
    try {
        const auto ini = sys::IniFile::load(iniFile);
        const auto value = ini.value(section, key);
        if (value && !value->isEmpty()) {
            return *value;
        }
    } catch (const Error&) {
        // Reported below, as a missing value is.
    }
    iniMessage(iniFile);
    return {};
}

void SetPaths(AppContext& ctx) {
    ctx.paths.configDir = configFolder();
    ctx.paths.iniFile = sys::resolveCaseBlind(ctx.paths.configDir + QStringLiteral("route.ini"));
    const auto ini = sys::IniFile::load(ctx.paths.iniFile);  // throws, naming the file
    const auto read = [&](const char* section, const char* key) {
        const auto v = ini.value(QString::fromLatin1(section), QString::fromLatin1(key));
        if (!v || v->isEmpty()) {
            iniMessage(ctx.paths.iniFile);
            return QString();
        }
        return *v;
    };
    ctx.paths.dataPath = withSeparator(read("AppPaths", "datapath"));
    ctx.paths.progPath = withSeparator(read("AppPaths", "progpath"));
    ctx.paths.productPath = withSeparator(read("AppPaths", "QORpath"));
    ctx.paths.reportPath = ctx.paths.dataPath + QStringLiteral("RouteRpts");
    ctx.paths.mapDataPath =
        withSeparator(ini.valueOr(QStringLiteral("WebAppPaths"), QStringLiteral("MapDatapath"), QString()));
    const QString handling = read("AppSettings", "ERRORHANDLING").trimmed();
    ctx.reportPageLimit = static_cast<int>(ini.number(
        QStringLiteral("AppSettings"), QStringLiteral("ReportPageLimit"), ctx.reportPageLimit, 1, 1e6));
    ctx.reportQuerySeconds =
        static_cast<int>(ini.number(QStringLiteral("AppSettings"), QStringLiteral("ReportQuerySeconds"),
                                    ctx.reportQuerySeconds, 1, 24 * 3600));
    ctx.errorHandlingOn = handling.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                          handling == QLatin1String("1") || handling == QLatin1String("-1");
    ctx.mapTimeoutMs = readMapTimeout(ini);
}

void GetMapSoftware(AppContext& ctx) {
    ctx.mapWindowTitle =
        INIGetSettingString(ctx.paths.iniFile, QStringLiteral("AppSettings"), QStringLiteral("MAPSoftware"));
}

QString dataSourcePath(const QString& configDir, const QString& dataSourceName) {
    return sys::resolveCaseBlind(withSeparator(configDir) + dataSourceName + QStringLiteral(".dsn"));
}

QString dataSourceFile(const QString& configDir, const QString& dataSourceName) {
    const QString file = dataSourcePath(configDir, dataSourceName);
    try {
        return sys::IniFile::load(file).valueOr(QStringLiteral("ODBC"), QStringLiteral("DBQ"), QString());
    } catch (const Error&) {
        return {};
    }
}

}  // namespace zv
