#include "foundation/settings.h"

#include <QDataStream>
#include <QDir>

#include "foundation/context.h"
#include "platform/maplink/map_link.h"
#include "platform/system/config_folder.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/held_lock.h"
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

// The journal of a write of several settings files. Two such writes are kept apart by a lock on the
// folder, which a reader that finds a journal waits for at most this long.
constexpr int SettingsWaitMs = 10000;

QString settingsJournal(const QString& configDir) {
    return withSeparator(configDir) + QStringLiteral("route.ini-journal");
}

constexpr quint32 JournalMark = 0x5a565331;  // "ZVS1"

// The files are kept by name: a journal names only files of its own folder.
std::optional<std::vector<SettingsFile>> readJournal(const QString& configDir, const QString& journal) {
    const std::optional<QByteArray> bytes = sys::readFile(journal);
    if (!bytes) {
        return std::nullopt;
    }
    QDataStream in(*bytes);
    quint32 mark = 0;
    quint32 count = 0;
    in >> mark >> count;
    std::vector<SettingsFile> files;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok && mark == JournalMark; ++i) {
        QString name;
        QByteArray content;
        in >> name >> content;
        if (const std::optional<QString> path = sys::fileInFolder(configDir, name)) {
            files.push_back({*path, content});
        }
    }
    if (mark != JournalMark || in.status() != QDataStream::Ok || files.size() != count) {
        return std::vector<SettingsFile>{};  // written whole or not at all, so never seen half
    }
    return files;
}

void writeAll(const std::vector<SettingsFile>& files) {
    for (const auto& [path, content] : files) {
        sys::writeFileAtomically(path, content);
    }
}

}  // namespace

void writeSettingsTogether(const QString& configDir, const std::vector<SettingsFile>& files) {
    const QString journal = settingsJournal(configDir);
    const sys::HeldLock lock = sys::HeldLock::take(configDir, SettingsWaitMs);
    if (!lock.held()) {
        throw Error(
            ErrPermissionDenied,
            QStringLiteral("The settings in %1 are being written by another program.").arg(configDir));
    }
    std::vector<std::optional<QByteArray>> earlier;
    for (const auto& [path, content] : files) {
        earlier.push_back(sys::readFile(path));
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << JournalMark << static_cast<quint32>(files.size());
    for (const auto& [path, content] : files) {
        if (QFileInfo(path).absolutePath() != QFileInfo(journal).absolutePath()) {
            throw Error(ErrBadFileName,
                        QStringLiteral("%1 is not a settings file of %2.").arg(path, configDir));
        }
        out << QFileInfo(path).fileName() << content;
    }
    sys::writeFileAtomically(journal, bytes);  // from here on, the new contents are the settings
    size_t written = 0;
    try {
        for (; written < files.size(); ++written) {
            sys::writeFileAtomically(files[written].first, files[written].second);
        }
    } catch (const Error&) {
        // Those written are put back; a kill meanwhile leaves the journal, and the write is finished.
        for (size_t i = 0; i < written; ++i) {
            try {
                earlier[i] ? sys::writeFileAtomically(files[i].first, *earlier[i])
                           : static_cast<void>(sys::removeFile(files[i].first));
            } catch (const Error&) {
                // The failure being reported names the file that could not be written.
            }
        }
        sys::removeFile(journal);
        throw;
    }
    sys::removeFile(journal);
}

void finishSettingsWrite(const QString& configDir) {
    const QString journal = settingsJournal(configDir);
    if (!QFileInfo(journal).isFile()) {
        return;
    }
    // A program writing them now finishes the write itself; its lock ends with it however it ends.
    const sys::HeldLock lock = sys::HeldLock::take(configDir, SettingsWaitMs);
    if (!lock.held()) {
        return;
    }
    try {
        if (const auto files = readJournal(configDir, journal)) {
            writeAll(*files);
            sys::removeFile(journal);
        }
    } catch (const Error&) {
        // Left for the next reader: the files keep what they hold until then.
    }
}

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
    finishSettingsWrite(ctx.paths.configDir);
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
    finishSettingsWrite(configDir);
    const QString file = dataSourcePath(configDir, dataSourceName);
    try {
        return sys::IniFile::load(file).valueOr(QStringLiteral("ODBC"), QStringLiteral("DBQ"), QString());
    } catch (const Error&) {
        return {};
    }
}

}  // namespace zv
