/*
 * Reads and writes the stops of a home stop through the connection it is given, without asking the
 * user anything. The caller first looks up the stops at the address, decides whether to reuse one,
 * and passes that decision with the trip types to the write. The write then settles on one stop id
 * and uses it for the trip types and the trips alike.
 */
#include "students/trips/home_stop_store.h"

#include "students/map/stop_counts.h"

namespace zv::students {

// The address is trimmed on both sides. NOCASE in SQLite folds ASCII letters only, so "12 OAK ST"
// finds "12 Oak St", but accented letters must match exactly.
std::vector<StopAtAddress> stopsAtAddress(db::Connection& routing, const QString& addr1) {
    std::vector<StopAtAddress> stops;
    routing.forEach(
        db::Sql("SELECT INT_STOPID, SCHOOL FROM STOP WHERE ACTIVE = 1 AND trim(ADDR1) = ? COLLATE "
                "NOCASE ORDER BY ADDR1, INT_STOPID",
                {addr1.trimmed()}),
        [&](const db::Row& row) {
            stops.push_back({row.integer("INT_STOPID"), row.text("SCHOOL").trimmed()});
        });
    return stops;
}

QString homeStopDescription(const QString& lastName, const QString& firstName, const QString& stuId) {
    return lastName.trimmed() + QStringLiteral(", ") + firstName.trimmed() + QStringLiteral(" ID#") +
           stuId.trimmed();
}

// Throws out before the commit if a statement fails, so a stop is not committed without its trip
// types and trips.
qint64 writeHomeStop(db::Connection& routing, const HomeStopWrite& w) {
    db::Transaction tx(routing);
    qint64 stop = w.reuse.value_or(0);
    if (!w.reuse) {
        const NewHomeStop& s = w.stop;
        routing.execute(
            db::Sql("INSERT INTO STOP (STOPID, STOPTYPE, SCHOOL, DESCRIPTION, ADDR1, ADDR2, CITY, STATE, "
                    "ZIP, COUNTRY, XPOS, "
                    "YPOS, CREATEDBY, CREATEDDT, CHANGEDBY, CHANGEDDT) VALUES ('HALVEX', 'REGULAR', ?, ?, ?, "
                    "?, ?, ?, ?, ?, "
                    "?, ?, 'USER', ?, 'USER', ?)",
                    {s.school, s.description, s.addr1, s.addr2, s.city, s.state, s.zip, s.country, s.xpos,
                     s.ypos, w.now, w.now}));
        // The id exists only after the insert, so STOPID gets a temporary text first and is then
        // replaced: id 812 gives STOPID "812". Read it before any other insert on this connection.
        stop = routing.lastInsertId();
        routing.execute(
            db::Sql("UPDATE STOP SET STOPID = ? WHERE INT_STOPID = ?", {QString::number(stop), stop}));
    }
    for (const QString& kind : w.ridekinds) {
        // Keeps a reused stop's existing row, with its load time and student count, and makes a
        // repeated trip type harmless.
        const bool served =
            routing
                .firstRow(db::Sql("SELECT 1 FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = ?",
                                  {stop, kind}))
                .has_value();
        if (!served) {
            routing.execute(db::Sql(
                "INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, LOAD_TIME, NUM_STUDENTS, CREATEDBY, "
                "CREATEDDT, CHANGEDBY, CHANGEDDT) VALUES (?, ?, ?, 0, 'USER', ?, 'USER', ?)",
                {stop, kind, w.loadTime, w.now, w.now}));
        }
        // Runs after the trip type's row is sure to exist; a new row starts with a count of 0.
        setTripStop(routing, {w.intStuId, w.addressId, kind}, stop, w.now);
    }
    tx.commit();
    return stop;
}

}  // namespace zv::students
