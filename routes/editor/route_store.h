#pragma once
// The SQL of one route: its ROUTE row, its runs as the route windows list them, its warnings, and the
// conflict check's rows.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/db/database.h"
#include "routes/rules/time_overlap.h"
#include "runs/rules/run_checks.h"

namespace zv {
class AppContext;
}

namespace zv::routes {

// A driver's or aide's employee number as the route windows show it: none (Null, blank, no number or
// the 0 that a save without one stores) is an empty text, as no employee has that number.
QString employeeNumberText(const QVariant& stored);

// The ROUTE row as the route editor shows it; texts are no-null (one blank for none), the driver and
// aide empty when there is none.
struct RouteRecord {
    qint64 intRouteId = 0;
    QString routeId, routeName, pathclan, areamark, vehicle, empNum, aidEmpNum, comment;
    qint64 garageStopId = 0;
    bool active = false;
    QString statusChangeDate, createdBy, createDate, changedBy, changeDate;
};

// The route whose ROUTEID is the trimmed id; none when there is none (deleted by another desktop).
std::optional<RouteRecord> readRoute(db::Connection& zivavid, const QString& routeId);
std::optional<RouteRecord> readRouteByKey(db::Connection& zivavid, qint64 intRouteId);

// The values an editor save writes.
struct RouteSave {
    QString routeId;  // trimmed
    QString routeName, pathclan, areamark, vehicle, comment;
    qint64 empNum = 0, aidEmpNum = 0, garageStopId = 0;
    std::optional<bool> active;  // written with STATUSCHGDT when the box differs from the stored value
};

// The first save: the new row with its audit columns; gives INT_ROUTEID.
qint64 insertRoute(db::Connection& zivavid, const RouteSave& route, const QString& userId,
                   const QString& now);
// A later save; false when the row is gone.
bool updateRoute(db::Connection& zivavid, qint64 intRouteId, const RouteSave& route, const QString& userId,
                 const QString& now);
// ACTIVE as stored; none when the row is gone.
std::optional<bool> storedActive(db::Connection& zivavid, qint64 intRouteId);
// The description of another route (not `ownKey`) that already has the id, trimmed; none when no other has.
std::optional<QString> otherRouteWithId(db::Connection& zivavid, const QString& routeId, qint64 ownKey);

// The route list of both route windows: the 13 columns of a run, by STARTTIME, ENDTIME, BELLTIME.
const std::vector<std::pair<QString, int>>& routeRunColumns();
struct ListedRouteRun {
    QStringList cells;            // the 13 cells
    ListedRun run;                // id and times for the conflict check
    bool deadHeadMarked = false;  // a dead-head time of -1, -2 or -3: the row is yellow
};
ListedRouteRun listedRouteRun(const db::Row& row);
std::vector<ListedRouteRun> readRouteRuns(db::Connection& zivavid, qint64 intRouteId);
int countRouteRuns(db::Connection& zivavid, qint64 intRouteId);

// The route's ROUTEWARNING rows, newest first: date and time, type, text.
std::vector<QStringList> readRouteWarnings(db::Connection& zivavid, qint64 intRouteId);

// The conflict check: nothing at all when DISTRICT.CHECKROUTEOVERLAP is off (none); otherwise the route's
// "CONFLICT" rows replaced by one per overlapping pair of the listed runs, in one transaction, and their
// number.
std::optional<int> storeRouteConflicts(db::Connection& zivavid, qint64 intRouteId,
                                       const std::vector<ListedRun>& runs, const QString& now);

// The vehicle type that CheckRun measures a run of the route against: the type of the route's vehicle when
// it names one, else the run's own.
QString routeCheckVehicleType(AppContext& ctx, const QString& runId, const QString& routeVehicle);

// What CheckRun found on one run of a route: the reports that found something, in order.
struct RouteRunCheck {
    QString runId;
    std::vector<runs::CheckReport> reports;
};
// CheckRun of each run, against the route's vehicle, written into the caller's transaction (none open:
// zv::Error): the district's switches, the route's vehicle and each vehicle type are read once for all.
std::vector<RouteRunCheck> checkRouteRunsInTransaction(AppContext& ctx, qint64 intRouteId,
                                                       const QString& routeVehicle, const QStringList& runIds,
                                                       const QString& now);

// The print query of the route's runs (RunSelectionSql and RunSelectionSchoolSql of the run reports).
struct RouteRunSelection {
    db::Sql selection, schoolSelection;
};
RouteRunSelection routeRunSelection(const QString& routeId);

}  // namespace zv::routes
