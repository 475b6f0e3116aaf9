/*
 * Reads and writes the trips of a student, each found by student, address and trip type. Reading
 * fills in a default where a flag or weekday is Null, and saving writes all the flags and weekdays
 * back. The trip's stop is never part of the UPDATE here: it goes through setTripStop in the same
 * transaction. The trip list and stopTripType both take the STOP_RIDEKIND row with the lowest ID,
 * so they agree on the run when a stop has several rows for one trip type.
 */
#include "students/trips/trip_store.h"

#include "foundation/small_routines.h"
#include "platform/system/texts.h"
#include "students/trips/student_trips.h"

namespace zv::students {

namespace {

// In the order of Weekdays, Monday at index 0: readTrip uses one index for both, so the two must
// keep the same order.
const char* const WeekdayColumns[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"};

QVariant dateValue(const std::optional<QDate>& date) {
    return date ? QVariant(text::isoDate(*date)) : QVariant();
}

// Turns a text of blanks into an empty string, so a missing time looks the same in the trip list
// and in stopTripType.
QString shownTime(const QVariant& stored) {
    const QString t = NoNullTime(stored);
    return t.trimmed().isEmpty() ? QString() : t;
}

}  // namespace

// All the joins are left joins, so a trip is listed even when its stop, run, route or address row
// is missing; the fields from those rows then have no stored value.
std::vector<StudentTripRow> studentTripRows(db::Connection& routing, qint64 intStuId) {
    std::vector<StudentTripRow> rows;
    // The stop's row for the trip type is the first by ID, as the passenger counts take it.
    routing.forEach(
        db::Sql("SELECT T.RIDEKIND, T.ADDRESSID, coalesce(T.INT_STOPID, 0) AS TRIPSTOP, STOP.STOPID, "
                "STOP.DESCRIPTION, STOP.ADDR1 AS STOPADDR, SR.TIME_AT_STOP, SR.RUN, ROUTE.ROUTEID, "
                "ROUTE.VEHICLE, A.ADDR1, A.PLACEKIND FROM STU_ADDR_RIDEKIND AS T LEFT JOIN STOP ON "
                "STOP.INT_STOPID = T.INT_STOPID LEFT JOIN STOP_RIDEKIND AS SR ON SR.ID = (SELECT MIN(S2.ID) "
                "FROM STOP_RIDEKIND AS S2 WHERE S2.INT_STOPID = T.INT_STOPID AND S2.RIDEKIND = T.RIDEKIND) "
                "LEFT JOIN RUN ON RUN.RUN = SR.RUN LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID "
                "LEFT JOIN STU_ADDR AS A ON A.INT_STUID = T.INT_STUID AND A.ADDRESSID = T.ADDRESSID "
                "WHERE T.INT_STUID = ? ORDER BY T.ADDRESSID, T.RIDEKIND",
                {intStuId}),
        [&](const db::Row& r) {
            StudentTripRow row;
            row.ridekind = r.text("RIDEKIND");
            // Tests the joined STOP row, not the trip's own number. A trip holding stop 57 whose
            // STOP row is gone gets a blank stopId, while intStopId still says 57.
            const bool hasStop = !r.isNull("STOPID");
            row.stopId = hasStop ? r.text("STOPID").trimmed() : QString();
            row.stopDesc = r.text("DESCRIPTION");
            row.stopAddr = r.text("STOPADDR");
            row.stopTime = shownTime(r.value("TIME_AT_STOP"));
            row.run = r.text("RUN").trimmed();
            row.route = r.text("ROUTEID");
            row.bus = r.text("VEHICLE");
            row.stuAddr = r.text("ADDR1");
            row.addrType = r.text("PLACEKIND");
            row.addressId = r.integer("ADDRESSID");
            row.intStopId = r.integer("TRIPSTOP");
            rows.push_back(std::move(row));
        });
    return rows;
}

std::optional<StoredTrip> readTrip(db::Connection& routing, const TripKey& key) {
    const auto r = routing.firstRow(
        db::Sql("SELECT * FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND ADDRESSID = ? AND RIDEKIND = ?",
                {key.stuId, key.addressId, key.ridekind}));
    if (!r) {
        return std::nullopt;
    }
    StoredTrip trip;
    // The key takes the trip type as it is stored, not the text the caller passed.
    trip.key = {key.stuId, key.addressId, r->text("RIDEKIND")};
    trip.stop = r->integer("INT_STOPID");
    // Null counts as open to updates; only a stored false closes the trip.
    trip.updateStop = r->isNull("UPDATE_STOP") || r->flag("UPDATE_STOP");
    for (std::size_t i = 0; i < trip.weekdays.size(); ++i) {
        // A day that is not stored runs.
        trip.weekdays[i] = r->isNull(WeekdayColumns[i]) || r->flag(WeekdayColumns[i]);
    }
    trip.comment = r->text("COMMENT");
    trip.startDate = text::parseDate(r->text("STARTDT"));
    trip.endDate = text::parseDate(r->text("ENDDT"));
    return trip;
}

TripStopChange saveTrip(db::Connection& routing, const TripEdit& edit, bool isNew, const QString& now) {
    db::Transaction tx(routing);
    // The INSERT writes the key alone. The UPDATE below fills in the rest, so new and existing
    // trips share one path for their values.
    if (isNew) {
        routing.execute(
            db::Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND) VALUES (?, ?, ?)",
                    {edit.key.stuId, edit.key.addressId, edit.key.ridekind}));
    }
    db::Sql update(
        QStringLiteral("UPDATE STU_ADDR_RIDEKIND SET UPDATE_STOP = ?, MONDAY = ?, TUESDAY = ?, "
                       "WEDNESDAY = ?, THURSDAY = ?, FRIDAY = ?, COMMENT = ?"),
        {edit.updateStop ? 1 : 0, edit.weekdays[0] ? 1 : 0, edit.weekdays[1] ? 1 : 0,
         edit.weekdays[2] ? 1 : 0, edit.weekdays[3] ? 1 : 0, edit.weekdays[4] ? 1 : 0, edit.comment});
    // An unchanged date is left out of the statement and keeps its stored value. With only the end
    // date changed, the text ends in ", ENDDT = ?" as the eighth value, and the three key values
    // follow. Both dates must be appended before the WHERE.
    if (edit.startDate.changed) {
        update.append(QStringLiteral(", STARTDT = ?"), {dateValue(edit.startDate.date)});
    }
    if (edit.endDate.changed) {
        update.append(QStringLiteral(", ENDDT = ?"), {dateValue(edit.endDate.date)});
    }
    // The key appears only in the WHERE, so saving never moves a trip to another address or trip
    // type.
    update.append(QStringLiteral(" WHERE INT_STUID = ? AND ADDRESSID = ? AND RIDEKIND = ?"),
                  {edit.key.stuId, edit.key.addressId, edit.key.ridekind});
    routing.execute(update);
    // Must follow the INSERT, since a new trip has no row to hold a stop before it. Stop 0 is
    // passed as std::nullopt, meaning no stop.
    const TripStopChange change =
        setTripStop(routing, edit.key, edit.stop == 0 ? std::nullopt : std::optional<qint64>(edit.stop), now);
    tx.commit();
    return change;
}

std::optional<StopTripType> stopTripType(db::Connection& routing, qint64 stop, const QString& ridekind) {
    const auto r = routing.firstRow(db::Sql(
        "SELECT RUN, TIME_AT_STOP FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = ? ORDER BY ID "
        "LIMIT 1",
        {stop, ridekind.trimmed()}));
    // No row means that the stop does not serve the trip type. A row with a Null run still returns
    // a value, with both texts empty, so callers can tell the two cases apart.
    if (!r) {
        return std::nullopt;
    }
    StopTripType t;
    if (!r->isNull("RUN")) {
        t.run = r->text("RUN").trimmed();
        t.timeAtStop = shownTime(r->value("TIME_AT_STOP"));
    }
    return t;
}

}  // namespace zv::students
