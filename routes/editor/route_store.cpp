/*
 * Reads and writes the ROUTE row behind the route editor, lists a route's runs and warnings, and
 * stores the results of its conflict check. Rows come back as plain records or cell texts, with
 * nulls already replaced, so callers handle no database values. The functions keep no state of
 * their own: each works on the connection or context it is given. The run checks settle a vehicle
 * type for each run from the run and the route's vehicle, then hand it with shared district and
 * vehicle data to the run rules.
 */
#include "routes/editor/route_store.h"

#include <map>
#include <variant>

#include "foundation/context.h"
#include "foundation/lookups/getters.h"
#include "foundation/small_routines.h"
#include "platform/system/texts.h"
#include "runs/rules/capacity.h"
#include "runs/search/run_search_query.h"
#include "runs/store/run_stops_store.h"

namespace zv::routes {

namespace {

QString noNull(const db::Row& row, const char* column) {
    return NoNullString(row.value(QString::fromLatin1(column)));
}

RouteRecord routeRecord(const db::Row& row) {
    RouteRecord r;
    r.intRouteId = row.integer(QStringLiteral("INT_ROUTEID"));
    r.routeId = noNull(row, "ROUTEID");
    r.routeName = noNull(row, "ROUTENAME");
    r.pathclan = noNull(row, "PATHCLAN");
    r.areamark = noNull(row, "AREAMARK");
    r.vehicle = noNull(row, "VEHICLE");
    r.empNum = employeeNumberText(row.value(QStringLiteral("EMPNUM")));
    r.aidEmpNum = employeeNumberText(row.value(QStringLiteral("AID_EMPNUM")));
    r.comment = noNull(row, "COMMENT");
    r.garageStopId = row.integer(QStringLiteral("GARAGE_STOPID"));
    r.active = row.flag(QStringLiteral("ACTIVE"));
    r.statusChangeDate = noNull(row, "STATUSCHGDT");
    r.createdBy = noNull(row, "CREATEDBY");
    r.createDate = noNull(row, "CREATEDDT");
    r.changedBy = noNull(row, "CHANGEDBY");
    r.changeDate = noNull(row, "CHANGEDDT");
    return r;
}

// Has no blank case for zero, unlike employeeNumberText, so a total of zero goes through the same
// formatting as other totals.
QString number(const QVariant& value) {
    return text::singleText(NoNullNumber(value));
}

// True for exactly -1, -2 or -3 in the column. A null is tested first and counts as unmarked, and
// so does any other number: 0, 12 and -4 all give false.
bool deadHeadMark(const db::Row& row, const char* column) {
    const QString name = QString::fromLatin1(column);
    if (row.isNull(name)) {
        return false;
    }
    const double v = row.real(name);
    return v == -1.0 || v == -2.0 || v == -3.0;
}

}  // namespace

// Zero stands for "no employee" and becomes an empty text, so the editor's driver and aide fields
// show blank rather than 0.
QString employeeNumberText(const QVariant& stored) {
    const double number = NoNullNumber(stored);
    return number == 0.0 ? QString() : text::doubleText(number);
}

// Trims only the id passed in, not the stored column. An empty result means that no route has this
// id; the editor needs that case for a route deleted meanwhile.
std::optional<RouteRecord> readRoute(db::Connection& zivavid, const QString& routeId) {
    const auto row = zivavid.firstRow(db::Sql("SELECT * FROM ROUTE WHERE ROUTEID = ?", {routeId.trimmed()}));
    return row ? std::optional<RouteRecord>(routeRecord(*row)) : std::nullopt;
}

std::optional<RouteRecord> readRouteByKey(db::Connection& zivavid, qint64 intRouteId) {
    const auto row = zivavid.firstRow(db::Sql("SELECT * FROM ROUTE WHERE INT_ROUTEID = ?", {intRouteId}));
    return row ? std::optional<RouteRecord>(routeRecord(*row)) : std::nullopt;
}

// Returns the key the database gave the new row, which must be read on the same connection right
// after the insert. An unset active flag is stored as inactive. STATUSCHGDT gets the time only for
// a route that starts active and stays null otherwise. Created and changed stamps start out equal.
qint64 insertRoute(db::Connection& zivavid, const RouteSave& r, const QString& userId, const QString& now) {
    const bool active = r.active.value_or(false);
    zivavid.execute(db::Sql(
        "INSERT INTO ROUTE (ROUTEID, ROUTENAME, PATHCLAN, AREAMARK, EMPNUM, VEHICLE, AID_EMPNUM, COMMENT, "
        "GARAGE_STOPID, ACTIVE, STATUSCHGDT, CREATEDBY, CREATEDDT, CHANGEDBY, CHANGEDDT) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {r.routeId, r.routeName, r.pathclan, r.areamark, r.empNum, r.vehicle, r.aidEmpNum, r.comment,
         r.garageStopId, active ? 1 : 0, active ? QVariant(now) : QVariant(), userId, now, userId, now}));
    return zivavid.lastInsertId();
}

// False means that no row has this key, for instance because the route was deleted while it was
// being edited. CREATEDBY and CREATEDDT are left as they are.
bool updateRoute(db::Connection& zivavid, qint64 intRouteId, const RouteSave& r, const QString& userId,
                 const QString& now) {
    db::Sql sql(
        "UPDATE ROUTE SET ROUTEID = ?, ROUTENAME = ?, PATHCLAN = ?, AREAMARK = ?, EMPNUM = ?, VEHICLE = ?, "
        "AID_EMPNUM = ?, COMMENT = ?, GARAGE_STOPID = ?, CHANGEDBY = ?, CHANGEDDT = ?",
        {r.routeId, r.routeName, r.pathclan, r.areamark, r.empNum, r.vehicle, r.aidEmpNum, r.comment,
         r.garageStopId, userId, now});
    // An unset flag means the active state is not being saved: ACTIVE and STATUSCHGDT then keep
    // their stored values. A set flag always moves the status date, even if it equals the stored
    // one, so the caller decides whether it is a change.
    if (r.active) {
        sql.append(QStringLiteral(", ACTIVE = ?, STATUSCHGDT = ?"), {*r.active ? 1 : 0, now});
    }
    // Has to be appended last: the values are bound in the order of the question marks, and the
    // optional SET columns must come before WHERE.
    sql.append(QStringLiteral(" WHERE INT_ROUTEID = ?"), {intRouteId});
    return zivavid.execute(sql) > 0;
}

// A null ACTIVE gives an empty result rather than false, so that a caller can tell "not known"
// from "inactive".
std::optional<bool> storedActive(db::Connection& zivavid, qint64 intRouteId) {
    const QVariant v =
        zivavid.scalar(db::Sql("SELECT ACTIVE FROM ROUTE WHERE INT_ROUTEID = ?", {intRouteId}));
    return v.isNull() ? std::nullopt : std::optional<bool>(v.toLongLong() != 0);
}

// Leaves out the route's own key, so saving a route under its unchanged id finds no clash. Test
// whether the result is set, not its text: a clashing route without a name still gives a set,
// empty text.
std::optional<QString> otherRouteWithId(db::Connection& zivavid, const QString& routeId, qint64 ownKey) {
    const auto row = zivavid.firstRow(db::Sql(
        "SELECT ROUTENAME FROM ROUTE WHERE ROUTEID = ? AND INT_ROUTEID <> ?", {routeId.trimmed(), ownKey}));
    return row ? std::optional<QString>(row->text(QStringLiteral("ROUTENAME")).trimmed()) : std::nullopt;
}

// The order must match the cells filled in listedRouteRun, since the two are paired by position
// only. The list is built once, on first use, and the reference stays valid afterwards.
const std::vector<std::pair<QString, int>>& routeRunColumns() {
    static const std::vector<std::pair<QString, int>> columns = {
        {QStringLiteral("Run ID"), 0},          {QStringLiteral("Description"), 4200},
        {QStringLiteral("Start Time"), 1200},   {QStringLiteral("End Time"), 1200},
        {QStringLiteral("Bell Time"), 1200},    {QStringLiteral("School"), 0},
        {QStringLiteral("Trip Type"), 0},       {QStringLiteral("Location"), 0},
        {QStringLiteral("Run Family"), 0},      {QStringLiteral("Total Time"), 0},
        {QStringLiteral("Total Miles"), 0},     {QStringLiteral("Total Stops"), 0},
        {QStringLiteral("Total Passengers"), 0}};
    return columns;
}

ListedRouteRun listedRouteRun(const db::Row& row) {
    ListedRouteRun r;
    const QString start = NoNullTime(row.value(QStringLiteral("STARTTIME")));
    const QString end = NoNullTime(row.value(QStringLiteral("ENDTIME")));
    r.cells = {row.text(QStringLiteral("RUN")),
               noNull(row, "DESCRIPTION"),
               start,
               end,
               NoNullTime(row.value(QStringLiteral("BELLTIME"))),
               noNull(row, "SCHOOL"),
               noNull(row, "RIDEKIND"),
               noNull(row, "AREAMARK"),
               noNull(row, "LEGCLAN"),
               number(row.value(QStringLiteral("TOTAL_TIME"))),
               number(row.value(QStringLiteral("TOTAL_MILES"))),
               number(row.value(QStringLiteral("TOTAL_STOPS"))),
               number(row.value(QStringLiteral("TOTAL_STUDENTS")))};
    // The interval is taken from the same start and end texts that the list shows, so the conflict
    // check works on what the user sees.
    r.run = {r.cells[0], start, end, intervalOf(start, end)};
    // One mark, before or after the run, is enough to flag the row.
    r.deadHeadMarked = deadHeadMark(row, "DEADHEAD_BEFORE_TIME") || deadHeadMark(row, "DEADHEAD_AFTER_TIME");
    return r;
}

std::vector<ListedRouteRun> readRouteRuns(db::Connection& zivavid, qint64 intRouteId) {
    std::vector<ListedRouteRun> runs;
    // time() reads a stored time with or without a date part alike.
    zivavid.forEach(
        db::Sql("SELECT * FROM RUN WHERE INT_ROUTEID = ? ORDER BY time(STARTTIME), time(ENDTIME), "
                "time(BELLTIME), RUN",
                {intRouteId}),
        [&](const db::Row& row) { runs.push_back(listedRouteRun(row)); });
    return runs;
}

// Uses the same condition as readRouteRuns, so the count agrees with the length of that list when
// nothing changes in between.
int countRouteRuns(db::Connection& zivavid, qint64 intRouteId) {
    return static_cast<int>(
        zivavid.scalar(db::Sql("SELECT COUNT(*) FROM RUN WHERE INT_ROUTEID = ?", {intRouteId})).toLongLong());
}

// Newest warnings come first; of those with the same time, the higher ID comes first. The cells
// follow the three columns of the warning list: time, type, text.
std::vector<QStringList> readRouteWarnings(db::Connection& zivavid, qint64 intRouteId) {
    std::vector<QStringList> rows;
    zivavid.forEach(db::Sql("SELECT WARNINGDATETIME, WARNINGTYPE, WARNINGTEXT FROM ROUTEWARNING WHERE "
                            "INT_ROUTEID = ? ORDER BY WARNINGDATETIME DESC, ID DESC",
                            {intRouteId}),
                    [&](const db::Row& row) {
                        rows.push_back({text::stampText(noNull(row, "WARNINGDATETIME")),
                                        noNull(row, "WARNINGTYPE"), noNull(row, "WARNINGTEXT")});
                    });
    return rows;
}

// An empty result means the district has the check switched off, and warnings stored earlier then
// stay. Zero means the check ran and found nothing, and the old conflicts are gone.
std::optional<int> storeRouteConflicts(db::Connection& zivavid, qint64 intRouteId,
                                       const std::vector<ListedRun>& runs, const QString& now) {
    const QVariant on = zivavid.scalar("SELECT CHECKROUTEOVERLAP FROM DISTRICT LIMIT 1");
    if (on.isNull() || on.toLongLong() == 0) {
        return std::nullopt;
    }
    const std::vector<RouteConflict> conflicts = routeConflicts(runs);
    db::Transaction tx(zivavid);
    // Clears only this route's conflict warnings, so other warning types survive. Deleting before
    // inserting keeps a repeated check from piling up duplicates, and the single commit makes old
    // and new rows change together.
    zivavid.execute(
        db::Sql("DELETE FROM ROUTEWARNING WHERE INT_ROUTEID = ? AND UPPER(TRIM(WARNINGTYPE)) = 'CONFLICT'",
                {intRouteId}));
    for (const RouteConflict& c : conflicts) {
        zivavid.execute(
            db::Sql("INSERT INTO ROUTEWARNING (INT_ROUTEID, WARNINGTYPE, WARNINGDATETIME, RUNID1, RUNID2, "
                    "WARNINGTEXT) VALUES (?, 'CONFLICT', ?, ?, ?, ?)",
                    {intRouteId, now, c.runId1, c.runId2, c.text}));
    }
    tx.commit();
    return static_cast<int>(conflicts.size());
}

namespace {

// The type of the route's vehicle, when it names one on record.
std::optional<QString> routeVehicleType(AppContext& ctx, const QString& routeVehicle) {
    if (routeVehicle.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const QString type = lookups::GetVehicle_Fleetkind(ctx, routeVehicle);
    // The lookup's "not found" text is turned into an empty result here, so it can't be mistaken
    // for the name of a vehicle type.
    return type == lookups::NotFound ? std::nullopt : std::optional<QString>(type);
}

QString runVehicleType(AppContext& ctx, const QString& runId) {
    return ctx.zivavid->scalar(db::Sql("SELECT FLEETKIND FROM RUN WHERE RUN = ?", {runId.trimmed()}))
        .toString();
}

}  // namespace

QString routeCheckVehicleType(AppContext& ctx, const QString& runId, const QString& routeVehicle) {
    return runs::checkedVehicleType(runVehicleType(ctx, runId), routeVehicleType(ctx, routeVehicle));
}

// Opens no transaction itself; the caller holds it around the call. Results come in the order of
// runIds, one for each entry, so a run listed twice is checked twice. District settings and the
// route's vehicle type are read once, before the loop, and apply to all runs.
std::vector<RouteRunCheck> checkRouteRunsInTransaction(AppContext& ctx, qint64 intRouteId,
                                                       const QString& routeVehicle, const QStringList& runIds,
                                                       const QString& now) {
    std::vector<RouteRunCheck> checked;
    if (runIds.isEmpty()) {
        return checked;
    }
    const runs::RunCheckDistrict district = runs::readRunCheckDistrict(*ctx.zivavid);
    const std::optional<QString> routeType = routeVehicleType(ctx, routeVehicle);
    std::map<QString, runs::RunCheckVehicle> vehicles;  // by vehicle type, each read once
    for (const QString& run : runIds) {
        const QString type = runs::checkedVehicleType(runVehicleType(ctx, run), routeType);
        // The key is the trimmed type, so "BUS" and "BUS " share one entry and the vehicle data is
        // read once: three runs of two types cause two reads.
        auto vehicle = vehicles.find(type.trimmed());
        if (vehicle == vehicles.end()) {
            vehicle =
                vehicles.emplace(type.trimmed(), runs::readRunCheckVehicle(*ctx.zivavid, *ctx.trip, type))
                    .first;
        }
        checked.push_back({run, runs::checkRun(*ctx.zivavid, run, type, district, vehicle->second,
                                               QStringLiteral("YYYYYYYY"), now, intRouteId)});
    }
    return checked;
}

RouteRunSelection routeRunSelection(const QString& routeId) {
    runs::RunSearchCriteria c;
    c.useRoute = true;
    c.route = routeId.trimmed();
    const auto built = runs::buildRunSearch(c);
    // Relies on the search builder accepting a search by route alone; with any other alternative
    // in the variant, std::get throws.
    const auto& q = std::get<runs::RunSearchQuery>(built);
    return {q.selection, q.schoolSelection};
}

}  // namespace zv::routes
