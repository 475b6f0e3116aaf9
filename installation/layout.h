#pragma once
// Where an installation keeps its files. The configuration folder DIR holds route.ini and the two
// data-source names; beneath it lie data/, prog/, product/ and map/.

#include <QString>
#include <span>

namespace zv::install {

enum class Folder { Data, Program, Product, Map };

enum class DatabaseFile { Routing, Work, Trip, ReportCatalogue, Deadhead, Users, StudentUpdate };

struct DatabaseFileInfo {
    DatabaseFile file;
    const char* fileName;  // "zivavid.mdb"
    Folder folder;
};

// The seven files in the order the programs open them.
std::span<const DatabaseFileInfo> databaseFiles();
const DatabaseFileInfo& databaseFileInfo(DatabaseFile file);

// The schema script of a file: its tables, indexes, installed rows and saved queries.
QString schemaScript(DatabaseFile file);

// The schema version each script sets (PRAGMA user_version).
inline constexpr int SchemaVersion = 1;

inline constexpr const char* RoutingDataSource = "MS ACCESS ZIVAVID";
inline constexpr const char* WorkDataSource = "MS Access Zivavid - Working";

class Layout {
public:
    // `root` is made absolute; it need not exist yet.
    explicit Layout(const QString& root);

    const QString& root() const { return m_root; }
    // Folders end with "/", as route.ini writes them.
    QString folder(Folder folder) const;
    QString database(DatabaseFile file) const;
    QString settingsFile() const;  // DIR/route.ini
    QString dataSourceFile(const char* dataSource) const;
    QString reportsFolder() const;  // data/RouteRpts/
    QString demoSignOnFile() const;

private:
    QString m_root;  // absolute, without a trailing separator
};

}  // namespace zv::install
