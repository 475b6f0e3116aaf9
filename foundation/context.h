#pragma once
// The program-wide values of one program of the suite: its folders, its switches, its database
// connections, its error handler and the signed-on user. main() makes one and hands it down.

#include <QString>
#include <functional>
#include <memory>

#include "platform/db/database.h"
#include "platform/maplink/map_link.h"

namespace zv {

class cErrorHandler;
class Rights;

// The folders of the installation, each ending in "/", as `route.ini` names them.
struct Paths {
    QString configDir;    // the folder of route.ini and the data-source names
    QString iniFile;      // configDir + "route.ini"
    QString dataPath;     // zivavid.mdb, QORRpt.mdb, DEADCROSS.mdb
    QString progPath;     // RouteWrk.mdb, Error.txt, log.txt and every exchange file with the map
    QString productPath;  // trip.mdb, VOSTREL.mdb
    QString reportPath;   // dataPath + "RouteRpts"
    QString mapDataPath;  // the street and boundary files
};

// The connections a program opens at start, always in this order.
enum class Database { Zivavid, Work, Trip, Report, DeadHead, Security };

struct Databases {
    bool zivavid = false, work = false, trip = false, report = false, deadHead = false, security = false;
    static Databases none() { return {}; }
    static Databases firstThree() { return {true, true, true}; }
    static Databases firstFour() { return {true, true, true, true}; }
    static Databases firstFive() { return {true, true, true, true, true}; }
    static Databases all() { return {true, true, true, true, true, true}; }
};

class AppContext {
public:
    AppContext();
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    QString title;        // the program's title, as the error messages show it
    QString programName;  // "Legdesk"
    Paths paths;
    bool errorHandlingOn = true;
    QString mapWindowTitle;
    int mapTimeoutMs =
        maplink::MapLink::DefaultTimeoutMs;  // the bound of a map request, [AppSettings] MapTimeout
    QString userId;                          // the signed-on user, "" when the program takes none
    // [AppSettings] ReportPageLimit and ReportQuerySeconds: the bounds of one report run.
    int reportPageLimit = 10000;
    int reportQuerySeconds = 120;

    std::unique_ptr<db::Connection> zivavid;   // ZivavidConnection
    std::unique_ptr<db::Connection> work;      // WorkConnection
    std::unique_ptr<db::Connection> trip;      // TripConnection
    std::unique_ptr<db::Connection> report;    // ReportConnection
    std::unique_ptr<db::Connection> deadHead;  // DeadHeadConnection
    std::unique_ptr<db::Connection> security;  // SecurityConnection

    std::unique_ptr<cErrorHandler> errorHandler;
    std::unique_ptr<Rights> rights;

    // The SQL of the current selection, kept for the other windows and the reports.
    db::Sql runSelectionSql;

    // The connection for a database, which must be open.
    db::Connection& connection(Database which);

    // Ends the process; tests replace it so that a shut-down can be seen without ending the test.
    std::function<void(int exitCode)> endProcess;
};

}  // namespace zv
