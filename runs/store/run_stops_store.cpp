/*
 * Reads what the run editor shows of one run (stops, warnings, directions, special needs) and
 * writes back arrival times, warnings and the removal of its stops. The rules themselves sit in
 * calcTimes and runChecks: the functions here load rows into plain structs, hand them over and
 * store what comes back. Both checkRun overloads go through readCheckedRun and checkReadRun and
 * differ in who reads the district and vehicle values and who owns the transaction. Run ids are
 * trimmed before they are bound, since the queries compare RUN with the bound text as it stands.
 */
#include "runs/store/run_stops_store.h"

#include <algorithm>
#include <map>

#include "platform/db/database.h"
#include "platform/system/error.h"
#include "platform/system/texts.h"
#include "runs/rules/capacity.h"
#include "runs/rules/time_of_day.h"
#include "runs/store/run_row_store.h"

namespace zv::runs {

namespace {

// Seconds since midnight from an ISO time text, for example 07:30:00 gives 27000. Null and a text
// that does not parse both give none, so callers see one "no time" case and not a false midnight
// of 0.
std::optional<int> timeAt(const db::Row& row, int column) {
    if (row.isNullAt(column)) {
        return std::nullopt;
    }
    const auto t = text::timeFromIso(row.textAt(column));
    return t ? std::optional<int>(secondsOfDay(*t)) : std::nullopt;
}

// The same by column name, for queries whose rows are read by name; the check query uses timeAt
// with a fixed position instead.
std::optional<int> timeColumn(const db::Row& row, const QString& column) {
    return timeAt(row, row.requireIndex(column));
}

// The run's stop rows that are not directional, in run order. A Null stop type is not directional.
#define RUN_STOPS_FROM                                                                \
    " FROM STOP_RIDEKIND AS SR INNER JOIN STOP ON STOP.INT_STOPID = SR.INT_STOPID "   \
    "WHERE SR.RUN = ? AND UPPER(TRIM(COALESCE(STOP.STOPTYPE, ''))) <> 'DIRECTIONAL' " \
    "ORDER BY SR.RUNSEQ, SR.ID"

// Read by column name, so columns may be reordered here freely. The shared FROM text is joined on
// by literal concatenation, which is why that macro starts with a space. Its inner join leaves out
// rows whose stop has no STOP row, and SR.ID settles the order of rows with equal RUNSEQ.
const char* const RunStopsSql =
    "SELECT STOP.STOPID, STOP.ADDR1, STOP.STOPTYPE, STOP.SCHOOL, STOP.DESCRIPTION, STOP.XPOS, STOP.YPOS, "
    "STOP.RIGHTSIDE, SR.TIME_AT_STOP, SR.NUM_STUDENTS, SR.RIDEKIND, SR.TIME_TOSTOP, SR.DIST_TOSTOP, "
    "SR.LOAD_TIME, SR.CUM_TIME, SR.CUM_MILES, SR.RUN, SR.RUNSEQ, SR.INT_STOPID, SR.ID, "
    "SR.RUN_PICKUP_SIDE" RUN_STOPS_FROM;

// The same rows with only what the checks read: the checks of a batch read every run's stops, and
// each column more is a value more to copy for each of them. Read by position, in this order.
const char* const CheckStopsSql =
    "SELECT STOP.STOPID, STOP.STOPTYPE, STOP.RIGHTSIDE, SR.TIME_AT_STOP, SR.NUM_STUDENTS, SR.LOAD_TIME, "
    "SR.CUM_TIME, SR.INT_STOPID, SR.ID, SR.RUN_PICKUP_SIDE" RUN_STOPS_FROM;
#undef RUN_STOPS_FROM
// Positions in CheckStopsSql's select list, from CsStopId = 0 to CsPickupSide = 9. Both must
// change together: a column added in the middle of the query without its entry here would shift
// each later read by one, with no error from the names.
enum CheckStopsColumn {
    CsStopId,
    CsStopType,
    CsRightSide,
    CsTimeAtStop,
    CsNumStudents,
    CsLoadTime,
    CsCumTime,
    CsIntStopId,
    CsId,
    CsPickupSide
};

}  // namespace

// checkRunBellTimes also takes its stops from here, so a change to the row filter changes which
// stops can get a bell warning.
std::vector<RunStopLine> readRunStops(db::Connection& zivavid, const QString& runId) {
    std::vector<RunStopLine> lines;
    zivavid.forEach(db::Sql(RunStopsSql, {runId.trimmed()}), [&](const db::Row& row) {
        RunStopLine s;
        s.stopId = row.text("STOPID");
        s.address = row.text("ADDR1");
        s.stopType = row.text("STOPTYPE");
        s.school = row.text("SCHOOL");
        s.description = row.text("DESCRIPTION");
        s.ridekind = row.text("RIDEKIND");
        s.run = row.text("RUN");
        s.timeAtStop = timeColumn(row, QStringLiteral("TIME_AT_STOP"));
        s.numStudents = row.optionalInteger("NUM_STUDENTS");
        s.timeToStop = row.real("TIME_TOSTOP");
        s.distToStop = row.real("DIST_TOSTOP");
        s.loadTime = row.real("LOAD_TIME");
        s.cumTime = row.real("CUM_TIME");
        s.cumMiles = row.real("CUM_MILES");
        s.runSeq = row.integer("RUNSEQ");
        s.intStopId = row.integer("INT_STOPID");
        s.id = row.integer("ID");
        // Both coordinates must be 0; a stop with just one of them at 0 counts as placed.
        s.offMap = row.real("XPOS") == 0.0 && row.real("YPOS") == 0.0;
        lines.push_back(std::move(s));
    });
    return lines;
}

// Sums the lines given, without reading the database. Two stops with 4 minutes' drive plus 1 of
// loading and 6 plus 0.5 give a ride time of 11.5. An unset student count adds 0, and one stop off
// the map is enough to set anyOffMap.
RunStopTotals totalsOf(const std::vector<RunStopLine>& stops) {
    RunStopTotals t;
    for (const RunStopLine& s : stops) {
        ++t.stops;
        t.passengers += s.numStudents.value_or(0);
        t.rideTime += s.timeToStop + s.loadTime;
        t.distance += s.distToStop;
        t.anyOffMap = t.anyOffMap || s.offMap;
    }
    return t;
}

std::vector<RunWarningLine> readRunWarnings(db::Connection& zivavid, const QString& runId) {
    std::vector<RunWarningLine> lines;
    // The warnings written by one check share a single time stamp, so rowid breaks the tie and
    // puts the last inserted first.
    zivavid.forEach(
        db::Sql("SELECT WarningDateTime, WarningType, WarningText FROM RUNWARNING WHERE RUN = ? "
                "ORDER BY WarningDateTime DESC, rowid DESC",
                {runId.trimmed()}),
        [&](const db::Row& row) {
            lines.push_back({row.text("WarningDateTime"), row.text("WarningType"), row.text("WarningText")});
        });
    return lines;
}

// Case and outer blanks are ignored. Any other text, an empty one included, gives VeryBrief, the
// shortest list.
DirectionAppearance directionAppearance(const QString& comboText) {
    const QString t = comboText.trimmed();
    if (t.compare(QLatin1String("Detailed"), Qt::CaseInsensitive) == 0) {
        return DirectionAppearance::Detailed;
    }
    if (t.compare(QLatin1String("Brief"), Qt::CaseInsensitive) == 0) {
        return DirectionAppearance::Brief;
    }
    return DirectionAppearance::VeryBrief;
}

// Walks the run's RUNDIR rows in ID order and collects the lines to show; ids of hidden rows are
// gathered on the way and marked after the loop. Calling this can therefore write to the database,
// although it reads as a query.
std::vector<DirectionLine> readDirections(db::Connection& zivavid, const QString& runId,
                                          DirectionAppearance appearance, bool hideRepeatedStarts) {
    QString types;
    // Brief adds the 'Turn Back' lines to those of VeryBrief, and Detailed adds no filter. Rows
    // filtered out here are not seen by the loop, so they are not marked either.
    switch (appearance) {
        case DirectionAppearance::VeryBrief:
            types = QStringLiteral(" AND LineType IN ('Start', 'Direction', 'Stop', 'Total')");
            break;
        case DirectionAppearance::Brief:
            types = QStringLiteral(" AND LineType IN ('Start', 'Turn Back', 'Direction', 'Stop', 'Total')");
            break;
        case DirectionAppearance::Detailed:
            break;
    }
    // The %1 is filled with one of the fixed texts above, while the run id goes in as a bound
    // value.
    const db::Rows rows = zivavid.rows(db::Sql(
        QStringLiteral("SELECT ID, STOPID, LineType, LineText1, LineText2, ShortText, ShortDist FROM RUNDIR "
                       "WHERE RUN = ?%1 ORDER BY ID")
            .arg(types),
        {runId.trimmed()}));
    std::vector<DirectionLine> lines;
    std::vector<qint64> skipped;
    QString rememberedStop;
    bool hiding = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const db::Row& row = rows[i];
        const bool start =
            row.text("LineType").trimmed().compare(QLatin1String("Start"), Qt::CaseInsensitive) == 0;
        // Only a 'Start' line can switch hiding on or off; the lines after it follow its state.
        // With Start A, Direction, Start A, Direction, Start B, the third and fourth rows are
        // hidden and Start B is listed again. The first row has nothing before it to repeat.
        if (start && i > 0 && hideRepeatedStarts) {
            hiding = row.text("STOPID").trimmed() == rememberedStop;
        }
        if (hiding) {
            skipped.push_back(row.integer("ID"));
            continue;
        }
        // Reached by listed rows only, so a hidden section does not change the stop that later
        // starts are compared with.
        if (start) {
            rememberedStop = row.text("STOPID").trimmed();
        }
        if (appearance == DirectionAppearance::VeryBrief) {
            // A blank distance becomes a single space, so the cell text is not empty.
            lines.push_back({row.text("ShortText"), row.text("ShortDist").trimmed().isEmpty()
                                                        ? QStringLiteral(" ")
                                                        : row.text("ShortDist")});
        } else {
            lines.push_back({row.text("LineText1"), row.text("LineText2").trimmed().isEmpty()
                                                        ? QStringLiteral(" ")
                                                        : row.text("LineText2")});
        }
    }
    // The transaction is opened only when something is to be marked, so a run without repeated
    // starts is read without a write.
    if (!skipped.empty()) {
        db::Transaction tx(zivavid);
        for (qint64 id : skipped) {
            zivavid.execute(db::Sql("UPDATE RUNDIR SET LineText2 = 'SKIP' WHERE ID = ?", {id}));
        }
        tx.commit();
    }
    return lines;
}

// Counts, for each need, the students whose address assignment points to a stop and trip type on
// this run. The count is of joined rows: a student with assignments at two of the run's stops adds
// 2. A code without a CAREFLAG row is not listed, and a blank description becomes a single space.
std::vector<NeedLine> readRunNeeds(db::Connection& zivavid, const QString& runId) {
    std::vector<NeedLine> lines;
    zivavid.forEach(
        db::Sql("SELECT SC.CAREFLAG_CODE, CAREFLAG.DESCRIPTION, COUNT(SC.INT_STUID) AS N FROM CAREFLAG "
                "INNER JOIN STU_CAREFLAG AS SC ON SC.CAREFLAG_CODE = CAREFLAG.CAREFLAG_CODE "
                "INNER JOIN STU_ADDR_RIDEKIND AS A ON A.INT_STUID = SC.INT_STUID "
                "INNER JOIN STOP_RIDEKIND AS SR ON SR.INT_STOPID = A.INT_STOPID AND SR.RIDEKIND = A.RIDEKIND "
                "WHERE SR.RUN = ? GROUP BY SC.CAREFLAG_CODE, CAREFLAG.DESCRIPTION",
                {runId.trimmed()}),
        [&](const db::Row& row) {
            lines.push_back(
                {row.text("CAREFLAG_CODE"),
                 row.text("DESCRIPTION").trimmed().isEmpty() ? QStringLiteral(" ") : row.text("DESCRIPTION"),
                 row.integer("N")});
        });
    return lines;
}

// The transaction is opened before the read, so the times are worked out and stored on the same
// state of the rows. The left join keeps rows whose stop is missing, and directional rows are read
// too, unlike in readRunStops, because their drive and load minutes may count towards later
// arrivals.
std::optional<StopTimes> calcRunTimes(db::Connection& zivavid, const QString& runId, TimeMode mode, int time,
                                      std::optional<long long> anchorId) {
    db::Transaction tx(zivavid);
    std::vector<TimedStop> stops;
    zivavid.forEach(
        db::Sql("SELECT SR.ID, SR.INT_STOPID, SR.RUNSEQ, SR.LOAD_TIME, SR.TIME_TOSTOP, SR.UPDATE_TIME, "
                "STOP.STOPTYPE, SR.TIME_AT_STOP FROM STOP_RIDEKIND AS SR LEFT JOIN STOP ON STOP.INT_STOPID = "
                "SR.INT_STOPID WHERE SR.RUN = ? ORDER BY SR.RUNSEQ, SR.ID",
                {runId.trimmed()}),
        [&](const db::Row& row) {
            TimedStop s;
            s.id = row.integer("ID");
            s.intStopId = static_cast<int>(row.integer("INT_STOPID"));
            s.runSeq = static_cast<int>(row.integer("RUNSEQ"));
            // A Null load or drive time leaves the field at its default instead of storing a 0, so
            // calcTimes receives the difference.
            if (!row.isNull("LOAD_TIME")) {
                s.loadMinutes = row.real("LOAD_TIME");
            }
            if (!row.isNull("TIME_TOSTOP")) {
                s.driveMinutes = row.real("TIME_TOSTOP");
            }
            s.updateTime = row.flag("UPDATE_TIME");
            s.stopType = row.text("STOPTYPE");
            s.time = timeColumn(row, QStringLiteral("TIME_AT_STOP"));
            stops.push_back(std::move(s));
        });
    auto result = calcTimes(std::move(stops), mode, time, anchorId);
    // Leaves without the commit, and no row has been updated at this point.
    if (!result) {
        return std::nullopt;
    }
    for (const StopTimeWrite& w : result->writes) {
        zivavid.execute(db::Sql("UPDATE STOP_RIDEKIND SET TIME_AT_STOP = ? WHERE ID = ?",
                                {text::isoTime(timeOfDay(w.time)), static_cast<qint64>(w.id)}));
    }
    tx.commit();
    return result;
}

// Warnings are strict: with a bell time of 28800 (08:00), a pick-up stop at 28800 passes and one
// at 28860 is warned; on a drop-off run 28740 is warned. `bellText` is only put into the message,
// so the caller must pass the text that belongs to `bellTime`.
QString checkRunBellTimes(db::Connection& zivavid, const QString& runId, bool dropOff, int bellTime,
                          const QString& bellText, const QString& now) {
    const QString run = runId.trimmed();
    const QString type = dropOff ? QStringLiteral("EARLY BELL") : QStringLiteral("LATE BELL");
    const QString side = dropOff ? QStringLiteral("earlier") : QStringLiteral("later");
    QString result;
    db::Transaction tx(zivavid);
    // Both bell types are deleted, not just the one about to be written, so a run changed from
    // pick-up to drop-off keeps no warning of its former direction.
    zivavid.execute(db::Sql(
        "DELETE FROM RUNWARNING WHERE RUN = ? AND UPPER(TRIM(WarningType)) IN ('LATE BELL', 'EARLY BELL')",
        {run}));
    for (const RunStopLine& stop : readRunStops(zivavid, run)) {
        if (!stop.timeAtStop) {
            continue;
        }
        const int arrival = *stop.timeAtStop;
        if (dropOff ? arrival >= bellTime : arrival <= bellTime) {
            continue;
        }
        // One arg call with four values fills the placeholders in a single pass, so a stop id that
        // contains a percent sign and digit is not filled again.
        const QString warning =
            QStringLiteral(
                "StopID: %1 has an arrival time that is %2 than the bell time you have told the run to "
                "honor.  The stop's arrival time is: %3.  The bell time is: %4.")
                .arg(stop.stopId.trimmed(), side, timeOfDayText(arrival).trimmed(), bellText);
        // Trimming the text so far keeps the gap between messages at seven blanks: one warning
        // gives the blanks, "*** " and its text, while after a second the result starts directly
        // with "*** ".
        result = result.trimmed() + QStringLiteral("       *** ") + warning.trimmed();
        zivavid.execute(db::Sql(
            "INSERT INTO RUNWARNING (RUN, WarningType, WarningDateTime, WarningText) VALUES (?, ?, ?, ?)",
            {stop.run, type, now, warning}));
    }
    tx.commit();
    return result;
}

RunCheckDistrict readRunCheckDistrict(db::Connection& zivavid) {
    RunCheckDistrict district;
    if (const auto d = zivavid.firstRow("SELECT * FROM DISTRICT LIMIT 1")) {
        // Filled by position, so this order must match the members of CheckSwitches; a swap would
        // compile and switch the wrong check. Without a DISTRICT row the defaults stay.
        district.switches = {d->flag("CHECKRUNNUMPASS"),   d->flag("CHECKRUNRIGHT"),
                             d->flag("CHECKRUNEARLYBELL"), d->flag("CHECKRUNLATEBELL"),
                             d->flag("CHECKRUNRIDETIME"),  d->flag("CHECKRUNSPECIAL"),
                             d->flag("CHECKSTOPOVERLAP")};
        district.maxRideTime = d->real("MAXRIDETIME");
    }
    return district;
}

// The type comes from the trip database and its needs from the other connection, so a type missing
// in FLEETKIND can still have needs. A Null capacity is stored as a present 0.0, not as an unset
// value.
RunCheckVehicle readRunCheckVehicle(db::Connection& zivavid, db::Connection& trip,
                                    const QString& vehicleType) {
    RunCheckVehicle vehicle;
    vehicle.type = readVehicleType(trip, vehicleType.trimmed(), nullptr);
    zivavid.forEach(
        db::Sql("SELECT CAREFLAG_CODE, CAPACITY FROM FLEETKIND_CAREFLAG WHERE FLEETKIND = ?",
                {vehicleType.trimmed()}),
        [&](const db::Row& row) {
            vehicle.needs.push_back({row.text("CAREFLAG_CODE"),
                                     row.isNull("CAPACITY") ? std::optional<double>(0.0)
                                                            : std::optional<double>(row.real("CAPACITY"))});
        });
    return vehicle;
}

namespace {

// Expects an id that is already trimmed. Just the columns that checkReadRun turns into RunFacts
// are read.
std::optional<db::Row> readCheckedRun(db::Connection& zivavid, const QString& run) {
    return zivavid.firstRow(
        db::Sql("SELECT PICKUP, BELLTIME, CAPACITY, OVERFILL FROM RUN WHERE RUN = ?", {run}));
}

// Does the work of both checkRun overloads: builds the facts and stops, runs the selected checks,
// replaces the warnings and stores the student total. It opens no transaction, so one must be
// open, or a failure between delete and insert would lose the old warnings.
std::vector<CheckReport> checkReadRun(db::Connection& zivavid, const QString& run, const db::Row& runRow,
                                      const QString& vehicleType, const RunCheckDistrict& district,
                                      const RunCheckVehicle& vehicle, const QString& mask, const QString& now,
                                      qint64 routeId) {
    RunFacts facts;
    facts.vehicleType = vehicleType.trimmed();
    facts.pickup = runRow.flag("PICKUP");
    facts.bellTime = timeColumn(runRow, QStringLiteral("BELLTIME"));
    facts.maxRideTime = district.maxRideTime;
    facts.sideRule = SideRule::NotServedFromRight;
    facts.capacity = runCapacity(vehicle.type, runRow.text("CAPACITY"), runRow.real("OVERFILL"));
    facts.vehicleNeeds = vehicle.needs;

    std::vector<CheckStop> stops;
    // From STOP_RIDEKIND.ID to the index in `stops`, used below to attach the needs. An index
    // stays valid while the vector grows; a pointer or reference would not.
    std::map<qint64, size_t> byRow;
    zivavid.forEach(db::Sql(CheckStopsSql, {run}), [&](const db::Row& row) {
        CheckStop s;
        s.stopId = row.textAt(CsStopId);
        s.intStopId = static_cast<int>(row.integerAt(CsIntStopId));
        s.stopType = row.textAt(CsStopType).trimmed().toUpper();
        s.numStudents = static_cast<int>(row.integerAt(CsNumStudents));
        s.loadMinutes = row.realAt(CsLoadTime);
        s.cumTime = row.realAt(CsCumTime);
        s.arrival = timeAt(row, CsTimeAtStop);
        s.pickupSide = row.textAt(CsPickupSide);
        s.rightSideOnly = row.flagAt(CsRightSide);
        byRow[row.integerAt(CsId)] = stops.size();
        stops.push_back(std::move(s));
    });
    const std::vector<RunCheck> checks = checkRunSelection(mask, district.switches, facts.pickup);
    // The stops' needs serve only the special-needs check.
    if (std::find(checks.begin(), checks.end(), RunCheck::SpecialNeeds) != checks.end()) {
        zivavid.forEach(
            db::Sql("SELECT SR.ID, SC.CAREFLAG_CODE, COUNT(*) AS N FROM STOP_RIDEKIND AS SR "
                    "INNER JOIN STU_ADDR_RIDEKIND AS A ON A.INT_STOPID = SR.INT_STOPID AND A.RIDEKIND = "
                    "SR.RIDEKIND INNER JOIN STU_CAREFLAG AS SC ON SC.INT_STUID = A.INT_STUID "
                    "WHERE SR.RUN = ? GROUP BY SR.ID, SC.CAREFLAG_CODE ORDER BY SR.ID, SC.CAREFLAG_CODE",
                    {run}),
            [&](const db::Row& row) {  // by position: ID, CAREFLAG_CODE, N
                const auto it = byRow.find(row.integerAt(0));
                // The needs query does not filter on the stop type, so it can return rows of
                // directional stops, which are not in `stops`; these are passed over.
                if (it != byRow.end()) {
                    stops[it->second].needs.push_back({row.textAt(1), static_cast<int>(row.integerAt(2))});
                }
            });
    }

    const auto reports = runChecks(checks, stops, facts);
    std::vector<CheckReport> found;
    for (const CheckReport& report : reports) {
        // Decided for each report, so one call with a route id can write some checks to
        // ROUTEWARNING and others to RUNWARNING. Deletes and inserts below share the choice, so
        // that a warning is replaced in the table it is written to.
        const bool routeRows = goesToRouteWarning(report.check, static_cast<int>(routeId));
        // Runs for a report without warnings too, which is how a problem that has been solved
        // loses its old warning. The type is upper-cased to match the UPPER(TRIM()) in the query.
        for (const QString& type : replacedWarningTypes(report.check)) {
            zivavid.execute(
                routeRows ? db::Sql("DELETE FROM ROUTEWARNING WHERE INT_ROUTEID = ? AND RUNID1 = ? AND "
                                    "UPPER(TRIM(WARNINGTYPE)) = ?",
                                    {routeId, run, type.toUpper()})
                          : db::Sql("DELETE FROM RUNWARNING WHERE RUN = ? AND UPPER(TRIM(WarningType)) = ?",
                                    {run, type.toUpper()}));
        }
        for (const RunWarning& w : report.warnings) {
            zivavid.execute(
                routeRows
                    ? db::Sql("INSERT INTO ROUTEWARNING (INT_ROUTEID, WARNINGTYPE, WARNINGDATETIME, RUNID1, "
                              "WARNINGTEXT) VALUES (?, ?, ?, ?, ?)",
                              {routeId, w.type, now, run, w.text})
                    : db::Sql("INSERT INTO RUNWARNING (RUN, WarningType, WarningDateTime, WarningText) "
                              "VALUES (?, ?, ?, ?)",
                              {run, w.type, now, w.text}));
        }
        if (report.found()) {
            found.push_back(report);
        }
    }
    // Written whichever checks were selected, even when the mask leaves none.
    zivavid.execute(db::Sql("UPDATE RUN SET TOTAL_STUDENTS = ? WHERE RUN = ?", {totalStudents(stops), run}));
    return found;
}

}  // namespace

std::vector<CheckReport> checkRun(db::Connection& zivavid, db::Connection& trip, const QString& runId,
                                  const QString& vehicleType, const QString& mask, const QString& now,
                                  qint64 routeId) {
    const QString run = runId.trimmed();
    const auto runRow = readCheckedRun(zivavid, run);
    // A run that is gone gives the same empty result as a run without findings; nothing is
    // written.
    if (!runRow) {
        return {};
    }
    db::Transaction tx(zivavid);
    auto found = checkReadRun(zivavid, run, *runRow, vehicleType, readRunCheckDistrict(zivavid),
                              readRunCheckVehicle(zivavid, trip, vehicleType), mask, now, routeId);
    tx.commit();
    return found;
}

std::vector<CheckReport> checkRun(db::Connection& zivavid, const QString& runId, const QString& vehicleType,
                                  const RunCheckDistrict& district, const RunCheckVehicle& vehicle,
                                  const QString& mask, const QString& now, qint64 routeId) {
    // Tested before any read, so a caller that forgot its transaction fails at once instead of
    // having each statement stored on its own. Committing is left to that caller.
    if (zivavid.transactionDepth() == 0) {
        throw Error(ErrDatabase,
                    QStringLiteral("The run checks of %1 need the caller's transaction").arg(runId));
    }
    const QString run = runId.trimmed();
    const auto runRow = readCheckedRun(zivavid, run);
    if (!runRow) {
        return {};
    }
    return checkReadRun(zivavid, run, *runRow, vehicleType, district, vehicle, mask, now, routeId);
}

// The order matters: the last UPDATE on STOP_RIDEKIND clears RUN, the column by which the rows are
// found, so the school and garage rows must be deleted before it.
void removeAllStops(db::Connection& zivavid, const QString& runId, const QString& userId,
                    const QString& now) {
    const QString run = runId.trimmed();
    db::Transaction tx(zivavid);
    zivavid.execute(db::Sql("DELETE FROM RUNWARNING WHERE RUN = ?", {run}));
    zivavid.execute(db::Sql("DELETE FROM RUNDIR WHERE RUN = ?", {run}));
    const char* const SchoolOrGarage =
        "INT_STOPID IN (SELECT INT_STOPID FROM STOP WHERE UPPER(TRIM(STOPTYPE)) IN ('GARAGE', 'SCHOOL'))";
    zivavid.execute(db::Sql(QStringLiteral("DELETE FROM STOP_RIDEKIND WHERE RUN = ? AND %1")
                                .arg(QString::fromLatin1(SchoolOrGarage)),
                            {run}));
    // These rows keep their stop, trip type, student count and load time; what depended on the
    // place in the run is reset, and RUN becomes Null so that they belong to no run.
    zivavid.execute(
        db::Sql("UPDATE STOP_RIDEKIND SET RUN = NULL, RUNSEQ = 0, TIME_AT_STOP = NULL, TIME_TOSTOP = 0, "
                "DIST_TOSTOP = 0, CUM_TIME = 0, CUM_MILES = 0 WHERE RUN = ?",
                {run}));
    zivavid.execute(
        db::Sql("INSERT INTO RUNLOG (RUNID, LOGDATE, \"USER\", ACTIVITYCODE, DESCRIPTION) "
                "VALUES (?, ?, ?, 4, ?)",
                {run, now, userId, QStringLiteral("All the stops were removed from run: %1.").arg(run)}));
    tx.commit();
}

}  // namespace zv::runs
