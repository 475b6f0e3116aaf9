/*
 * Reads trips, stops and counts straight from the tables, so that tests can compare what the
 * program stored with what they expect. Every query runs on the connection of the desk that the
 * fixture owns, the same one the tests write through. Whole-table looks come back as lists of
 * text, which a test can take before and after a call and compare. Clearing a stop is the one
 * change made here, and it goes through setTripStop so that the stop's count follows the trip.
 */
#include "tests/students/trips_fixture.h"

namespace zv::test {

// desk is declared before routing in the class, so its connection exists when the reference is
// bound.
TripsOnTheMap::TripsOnTheMap() : routing(desk.routing()) {}

// A missing count and a missing passenger row both read as 0, so an unused stop is no drift. A
// stored 2 with one trip at stop 90001 gives "90001/AM: 2 for 1 trips".
QStringList TripsOnTheMap::countDrift() {
    QStringList drift;
    routing.forEach(
        db::Sql("SELECT SR.INT_STOPID, SR.RIDEKIND, coalesce(SR.NUM_STUDENTS, 0) AS N, "
                "coalesce(Q.NUMPASSENGERS, 0) AS P FROM STOP_RIDEKIND AS SR LEFT JOIN QRY_NUMPASSENGERS "
                "AS Q ON Q.INT_STOPID = SR.INT_STOPID AND Q.RIDEKIND = SR.RIDEKIND "
                "WHERE coalesce(SR.NUM_STUDENTS, 0) <> coalesce(Q.NUMPASSENGERS, 0)"),
        [&](const db::Row& row) {
            drift << QStringLiteral("%1/%2: %3 for %4 trips")
                         .arg(row.text("INT_STOPID"), row.text("RIDEKIND"), row.text("N"), row.text("P"));
        });
    return drift;
}

// The coalesce turns a NULL stop into 0, so -1 is left for a trip with no row.
qint64 TripsOnTheMap::stopOf(const students::TripKey& trip) {
    const auto row =
        routing.firstRow(db::Sql("SELECT coalesce(INT_STOPID, 0) AS S FROM STU_ADDR_RIDEKIND WHERE INT_STUID "
                                 "= ? AND ADDRESSID = ? AND "
                                 "RIDEKIND = ?",
                                 {trip.stuId, trip.addressId, trip.ridekind}));
    return row ? row->integer("S") : -1;
}

// With no match MIN gives NULL, which is read as 0. Taking the lowest id makes repeated calls name
// the same student.
qint64 TripsOnTheMap::rider(const QString& school) {
    return routing
        .scalar(db::Sql("SELECT MIN(S.INT_STUID) FROM STUDENT AS S INNER JOIN STU_ADDR_RIDEKIND AS T ON "
                        "T.INT_STUID = S.INT_STUID WHERE T.RIDEKIND = 'AM' AND (? = '' OR S.SCHOOL = ?)",
                        {school, school}))
        .toLongLong();
}

QString TripsOnTheMap::schoolOf(qint64 stuId) {
    return routing.scalar(db::Sql("SELECT SCHOOL FROM STUDENT WHERE INT_STUID = ?", {stuId})).toString();
}

int TripsOnTheMap::countAt(qint64 stop, const QString& ridekind) {
    return routing
        .scalar(db::Sql(
            "SELECT coalesce(NUM_STUDENTS, 0) FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = ? "
            "ORDER BY ID LIMIT 1",
            {stop, ridekind}))
        .toInt();
}

void TripsOnTheMap::clearStop(const students::TripKey& trip) {
    students::setTripStop(routing, trip, std::nullopt, QStringLiteral("2025-09-01 07:00:00"));
}

// The fixed sort order makes two calls comparable. A change in a column not selected here goes
// unnoticed.
QStringList TripsOnTheMap::allTrips() {
    QStringList rows;
    routing.forEach(
        db::Sql("SELECT INT_STUID, ADDRESSID, RIDEKIND, coalesce(INT_STOPID, 0) AS S, UPDATE_STOP, "
                "MONDAY, FRIDAY, COMMENT, STARTDT, ENDDT FROM STU_ADDR_RIDEKIND ORDER BY INT_STUID, "
                "ADDRESSID, RIDEKIND"),
        [&](const db::Row& row) {
            QStringList cells;
            for (int i = 0; i < row.size(); ++i) {
                cells << row.at(i).toString();
            }
            rows << cells.join(u'|');
        });
    return rows;
}

// The student as the student window hands it to the trip window and the home stop.
students::StudentOnWindow studentOnWindow(db::Connection& routing, qint64 stuId) {
    students::StudentOnWindow s;
    s.intStuId = stuId;
    // For an unknown id only intStuId is filled in.
    if (const auto r = routing.firstRow(db::Sql("SELECT * FROM STUDENT WHERE INT_STUID = ?", {stuId}))) {
        s.stuId = r->text("STUID");
        s.lastName = r->text("LASTNAME");
        s.firstName = r->text("FIRSTNAME");
        s.addr1 = r->text("ADDR1");
        s.city = r->text("CITY");
        s.state = r->text("STATE");
        s.zip = r->text("ZIP");
        s.school = r->text("SCHOOL");
        s.grade = r->text("GRADE");
    }
    return s;
}

}  // namespace zv::test
