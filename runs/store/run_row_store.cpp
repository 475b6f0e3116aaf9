/*
 * Moves a run between the RUN table and a RunRecord, with a few smaller lookups beside it.
 * Inserting and updating share the column list EverySave and the function that binds its values,
 * so a column added to one needs its value at the same place in the other. Run ids are trimmed
 * before they are bound. Only insertRun() opens a transaction of its own.
 */
#include "runs/store/run_row_store.h"

#include "platform/db/database.h"
#include "platform/system/texts.h"
#include "runs/rules/time_of_day.h"

namespace zv::runs {

namespace {

// Gives a stored ISO time as seconds since midnight: 07:30:00 comes back as 27000. A Null and a
// text that does not parse both give an empty result.
std::optional<int> storedTime(const db::Row& row, const char* column) {
    if (row.isNull(QString::fromLatin1(column))) {
        return std::nullopt;
    }
    const auto t = text::timeFromIso(row.text(QString::fromLatin1(column)));
    if (!t) {
        return std::nullopt;
    }
    return secondsOfDay(*t);
}

// The reverse of storedTime(); an empty optional becomes an invalid QVariant, bound as NULL.
QVariant timeValue(const std::optional<int>& seconds) {
    return seconds ? QVariant(text::isoTime(timeOfDay(*seconds))) : QVariant();
}

std::optional<double> optionalReal(const db::Row& row, const char* column) {
    const QString name = QString::fromLatin1(column);
    if (row.isNull(name)) {
        return std::nullopt;
    }
    return row.real(name);
}

// The columns every save writes, in the order of the bound values below.
const char* const EverySave =
    "DESCRIPTION = ?, SCHOOL = ?, RIDEKIND = ?, LEGCLAN = ?, AREAMARK = ?, FLEETKIND = ?, CAPACITY = ?, "
    "BELLTIME = ?, OVERFILL = ?, PICKUP = ?, TIMETOUSE = ?, STARTTIME = ?, ENDTIME = ?, COMMENT = ?, "
    "TOTAL_STUDENTS = ?, TOTAL_MILES = ?, TOTAL_TIME = ?, TOTAL_STOPS = ?, GIS_CLOSEDSTREETFILENAME = ?, "
    "MONDAY = ?, TUESDAY = ?, WEDNESDAY = ?, THURSDAY = ?, FRIDAY = ?, "
    "REGENERATE = CASE WHEN ? = 1 THEN 1 WHEN ? = 1 THEN 0 ELSE COALESCE(REGENERATE, 0) END, CHANGEDBY = ?, "
    "CHANGEDDT = ?";

// Must match the placeholders of EverySave one for one: 19 plain columns, the weekdays, two flags
// for REGENERATE, then user and time. Callers append the values of their own extra placeholders
// after these.
QVariantList everySaveValues(const RunRecord& r, const QString& userId, const QString& now) {
    QVariantList v{r.description.trimmed(),
                   r.school.trimmed(),
                   r.ridekind.trimmed(),
                   r.legclan.trimmed(),
                   r.areamark.trimmed(),
                   r.fleetkind.trimmed(),
                   r.capacity,
                   timeValue(r.bellTime),
                   r.overfill,
                   r.pickup ? 1 : 0,
                   r.timeToUse,
                   timeValue(r.startTime),
                   timeValue(r.endTime),
                   r.comment.trimmed(),
                   r.totalStudents,
                   r.totalMiles,
                   r.totalTime,
                   r.totalStops,
                   r.closedStreetFile.isEmpty() ? QStringLiteral(" ") : r.closedStreetFile};
    for (bool day : r.weekdays) {
        v << (day ? 1 : 0);
    }
    // Both flags feed the one REGENERATE column. With regenerate set it becomes 1 whatever the
    // second says; with only traceTakenIn set it becomes 0; with neither, the stored value stays
    // and a Null turns to 0.
    v << (r.regenerate ? 1 : 0) << (r.traceTakenIn ? 1 : 0) << userId << now;
    return v;
}

}  // namespace

// An unknown id gives an empty result. The route id, creation data and deadhead times are read
// here, but the saves below do not write them back from the record.
std::optional<RunRecord> readRun(db::Connection& zivavid, const QString& runId) {
    const auto row = zivavid.firstRow(db::Sql("SELECT * FROM RUN WHERE RUN = ?", {runId.trimmed()}));
    if (!row) {
        return std::nullopt;
    }
    RunRecord r;
    r.run = row->text("RUN");
    r.description = row->text("DESCRIPTION").trimmed();
    r.school = row->text("SCHOOL").trimmed();
    r.ridekind = row->text("RIDEKIND").trimmed();
    r.legclan = row->text("LEGCLAN").trimmed();
    r.areamark = row->text("AREAMARK").trimmed();
    r.fleetkind = row->text("FLEETKIND").trimmed();
    r.capacity = row->text("CAPACITY").trimmed();
    r.overfill = static_cast<int>(row->integer("OVERFILL"));
    // Unlike the start and end times, the bell time has no fallback: it stays empty, and a later
    // save writes NULL rather than midnight.
    r.bellTime = storedTime(*row, "BELLTIME");
    // A Null start or end time reads as midnight, a Null time choice as "Start Time".
    r.startTime = storedTime(*row, "STARTTIME").value_or(0);
    r.endTime = storedTime(*row, "ENDTIME").value_or(0);
    r.pickup = row->flag("PICKUP");
    r.timeToUse = row->isNull("TIMETOUSE") || row->text("TIMETOUSE").trimmed().isEmpty()
                      ? QStringLiteral("Start Time")
                      : row->text("TIMETOUSE");
    r.comment = row->text("COMMENT").trimmed();
    r.totalStops = row->integer("TOTAL_STOPS");
    r.totalStudents = row->integer("TOTAL_STUDENTS");
    r.totalMiles = row->real("TOTAL_MILES");
    r.totalTime = row->real("TOTAL_TIME");
    r.closedStreetFile =
        row->isNull("GIS_CLOSEDSTREETFILENAME") || row->text("GIS_CLOSEDSTREETFILENAME").trimmed().isEmpty()
            ? QStringLiteral(" ")
            : row->text("GIS_CLOSEDSTREETFILENAME");
    const char* days[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"};
    for (int i = 0; i < 5; ++i) {
        r.weekdays[static_cast<size_t>(i)] = row->flag(QString::fromLatin1(days[i]));
    }
    r.regenerate = row->flag("REGENERATE");
    r.intRouteId = row->integer("INT_ROUTEID");
    r.active = row->flag("ACTIVE");
    r.statusChangeDate = row->text("STATUSCHGDT");
    r.createdBy = row->text("CREATEDBY");
    r.createdDate = row->text("CREATEDDT");
    r.changedBy = row->text("CHANGEDBY");
    r.changedDate = row->text("CHANGEDDT");
    r.deadheadBefore = optionalReal(*row, "DEADHEAD_BEFORE_TIME");
    r.deadheadAfter = optionalReal(*row, "DEADHEAD_AFTER_TIME");
    return r;
}

// Works in two steps under one transaction: the INSERT creates the row with zeroed totals and its
// creator, then the UPDATE fills in the columns shared with updateRun().
void insertRun(db::Connection& zivavid, const RunRecord& run, const QString& userId, const QString& now) {
    db::Transaction tx(zivavid);
    zivavid.execute(
        db::Sql("INSERT INTO RUN (RUN, REGENERATE, TOTAL_TIME, TOTAL_MILES, TOTAL_STUDENTS, "
                "TOTAL_STOPS, CREATEDBY, CREATEDDT) VALUES (?, 0, 0, 0, 0, 0, ?, ?)",
                {run.run.trimmed(), userId, now}));
    QVariantList values = everySaveValues(run, userId, now);
    values << (run.active ? 1 : 0) << now << run.run.trimmed();
    zivavid.execute(db::Sql(QStringLiteral("UPDATE RUN SET %1, ACTIVE = ?, STATUSCHGDT = ? WHERE RUN = ?")
                                .arg(QString::fromLatin1(EverySave)),
                            values));
    tx.commit();
}

// True only when exactly one row was updated, so an id no longer in RUN gives false.
bool updateRun(db::Connection& zivavid, const RunRecord& run, bool activeDiffersFromOpening,
               const QString& userId, const QString& now) {
    const int active = run.active ? 1 : 0;
    QVariantList values = everySaveValues(run, userId, now);
    // The active flag is bound twice, to be stored and to be compared with the ACTIVE value still
    // in the row. Going from 1 to 0 stamps STATUSCHGDT with now; 1 to 1 keeps the old date unless
    // activeDiffersFromOpening is set, which also decides alone when the stored ACTIVE is Null.
    values << active << active << (activeDiffersFromOpening ? 1 : 0) << now << run.run.trimmed();
    return 1 == zivavid.execute(db::Sql(
                    QStringLiteral("UPDATE RUN SET %1, ACTIVE = ?, STATUSCHGDT = CASE WHEN ACTIVE <> ? "
                                   "OR ? = 1 THEN ? ELSE STATUSCHGDT END WHERE RUN = ?")
                        .arg(QString::fromLatin1(EverySave)),
                    values));
}

// Without a DISTRICT row, or where a column is Null, the defaults of DistrictRunValues stand.
DistrictRunValues readDistrictRunValues(db::Connection& zivavid) {
    DistrictRunValues v;
    const auto row = zivavid.firstRow("SELECT RUNREFRESHTIME, RunCost FROM DISTRICT LIMIT 1");
    if (!row) {
        return v;
    }
    if (!row->isNull("RUNREFRESHTIME")) {
        // Whole seconds, at least one, held in 32 bits.
        const double seconds = row->real("RUNREFRESHTIME");
        // Clamped before the cast, since converting a double too large for int is undefined: 0.4
        // gives 1, 90.7 gives 90, 100000 gives 86400.
        v.refreshSeconds = seconds < 1.0 ? 1 : (seconds > 86400.0 ? 86400 : static_cast<int>(seconds));
    }
    if (!row->isNull("RunCost") && !row->text("RunCost").trimmed().isEmpty()) {
        v.runCost = row->text("RunCost");
    }
    return v;
}

// The caller may pass a null description; it is left untouched when the type is not found. A Null
// figure stays empty instead of reading as zero.
std::optional<VehicleType> readVehicleType(db::Connection& trip, const QString& fleetkind,
                                           QString* description) {
    const auto row =
        trip.firstRow(db::Sql("SELECT * FROM FLEETKIND WHERE FLEETKIND = ?", {fleetkind.trimmed()}));
    if (!row) {
        return std::nullopt;
    }
    auto value = [&](const char* column) -> std::optional<double> {
        const QString name = QString::fromLatin1(column);
        return row->isNull(name) ? std::nullopt : std::optional<double>(row->real(name));
    };
    if (description != nullptr) {
        *description =
            row->text("VTYPDESC").trimmed().isEmpty() ? QStringLiteral(" ") : row->text("VTYPDESC");
    }
    return VehicleType{value("HIGH"),         value("MEDIUM"),         value("LOW"),
                       value("HIGHOVERFILL"), value("MEDIUMOVERFILL"), value("LOWOVERFILL")};
}

bool runHasStops(db::Connection& zivavid, const QString& runId) {
    return zivavid.firstRow(db::Sql("SELECT 1 FROM STOP_RIDEKIND WHERE RUN = ? LIMIT 1", {runId.trimmed()}))
        .has_value();
}

// Removes the RUN row without asking runHasStops(); an id that has no row passes silently.
void deleteRunRow(db::Connection& zivavid, const QString& runId) {
    zivavid.execute(db::Sql("DELETE FROM RUN WHERE RUN = ?", {runId.trimmed()}));
}

}  // namespace zv::runs
