#pragma once
// Reading the settings file `route.ini` and the data-source names beside it.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace zv {

class AppContext;

// The folder that stands for the Windows directory: $ZIVAVID_CONFIG_DIR, by default "zivavid" in
// the user's configuration folder. Ends in "/".
QString configFolder();

// COSInfo: the system facts the suite asks for.
struct COSInfo {
    static QString WindowsDirectory() { return configFolder(); }
};

// Reads one value of route.ini. A missing file, section, key or empty value shows
// "Error reading <ini path>.  Please make sure ..." and gives an empty text.
QString INIGetSettingString(const QString& iniFile, const QString& section, const QString& key);

// SetPaths: reads [AppPaths] and [AppSettings] of route.ini into the context. A missing or garbled
// file throws zv::Error naming it.
void SetPaths(AppContext& ctx);

// GetMapSoftware: [AppSettings] MAPSoftware into MapWindowTitle.
void GetMapSoftware(AppContext& ctx);

// The file that defines a data-source name, beside route.ini.
QString dataSourcePath(const QString& configDir, const QString& dataSourceName);
// The routing file a data-source name points at (its DBQ), "" when the name is not defined.
QString dataSourceFile(const QString& configDir, const QString& dataSourceName);

// Writes settings files of the folder (route.ini and the data-source names beside it) as one: a kill
// at any point leaves each reader of the suite seeing all of them as they were or all as given. The
// new contents are first kept whole in a journal beside route.ini, which SetPaths and dataSourceFile
// finish when a program stopped before it was done. Throws zv::Error naming the file that could not
// be written; the files are then as they were.
using SettingsFile = std::pair<QString, QByteArray>;  // path, new content
void writeSettingsTogether(const QString& configDir, const std::vector<SettingsFile>& files);
// Finishes a write of writeSettingsTogether that a stopped program left; nothing when there is none.
void finishSettingsWrite(const QString& configDir);

inline constexpr const char* RoutingDataSource = "MS ACCESS ZIVAVID";
inline constexpr const char* WorkingDataSource = "MS Access Zivavid - Working";

}  // namespace zv
