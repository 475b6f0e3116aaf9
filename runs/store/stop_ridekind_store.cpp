/*
 * Loads, edits and saves one STOP_RIDEKIND row, a stop's entry for one trip type, together with
 * the students assigned to it. Those students are not linked to the row's ID: they are the
 * STU_ADDR_RIDEKIND rows with the same INT_STOPID and trip type, compared trimmed and without
 * regard to case. The list from loadPassengers is what removePassengers takes to clear assignments
 * and lower the stored count. Each of the two writing functions runs in one transaction and stamps
 * the row's change columns.
 */
#include "runs/store/stop_ridekind_store.h"

#include "foundation/small_routines.h"
#include "platform/system/error.h"
#include "platform/system/texts.h"
#include "runs/rules/time_of_day.h"

namespace zv::runs {

// The left joins let a row load even when its stop, run or route is missing. The run is matched
// trimmed and case-insensitively, and a blank RUN is kept from matching a blank run id. The
// aliases STOPDESC and RUNDESC keep the two DESCRIPTION columns apart.
std::optional<StopRidekindRecord> loadStopRidekind(db::Connection& db, qint64 id) {
    const auto row = db.firstRow(
        {QStringLiteral("SELECT SR.*, STOP.STOPID, STOP.DESCRIPTION AS STOPDESC, STOP.ADDR1, "
                        "RUN.DESCRIPTION AS RUNDESC, ROUTE.ROUTEID, ROUTE.VEHICLE "
                        "FROM STOP_RIDEKIND AS SR LEFT JOIN STOP ON STOP.INT_STOPID = SR.INT_STOPID "
                        "LEFT JOIN RUN ON TRIM(RUN.RUN) = TRIM(SR.RUN) COLLATE NOCASE AND TRIM(SR.RUN) <> '' "
                        "LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID WHERE SR.ID = ?"),
         {id}});
    if (!row) {
        return std::nullopt;
    }
    StopRidekindRecord r;
    r.id = row->integer("ID");
    r.intStopId = row->integer("INT_STOPID");
    r.stopId = row->text("STOPID").trimmed();
    r.description = NoNullString(row->value("STOPDESC"));
    r.addr1 = NoNullString(row->value("ADDR1"));
    r.ridekind = row->text("RIDEKIND");
    r.run = NoNullString(row->value("RUN"));
    r.runDescription = NoNullString(row->value("RUNDESC"));
    r.routeId = NoNullString(row->value("ROUTEID"));
    r.vehicle = NoNullString(row->value("VEHICLE"));
    r.runSeq = row->integer("RUNSEQ");
    r.loadTime = row->real("LOAD_TIME");
    // A Null or unreadable time leaves timeAtStop unset, so it is not mistaken for midnight, which
    // is 0.
    if (!row->isNull("TIME_AT_STOP")) {
        if (const auto t = text::timeFromIso(row->text("TIME_AT_STOP"))) {
            r.timeAtStop = secondsOfDay(*t);
        }
    }
    r.numStudents = row->integer("NUM_STUDENTS");
    r.cumTime = row->real("CUM_TIME");
    r.cumMiles = row->real("CUM_MILES");
    r.updateTime = row->flag("UPDATE_TIME");
    r.active = row->flag("ACTIVE");
    r.statusChgDt = row->text("STATUSCHGDT");
    r.createdBy = row->text("CREATEDBY");
    r.createdDt = row->text("CREATEDDT");
    r.changedBy = row->text("CHANGEDBY");
    r.changedDt = row->text("CHANGEDDT");
    return r;
}

// An assignment is listed only when both its student and its address row exist. INT_STUID fixes
// the order of students with the same name.
std::vector<PassengerLine> loadPassengers(db::Connection& db, qint64 intStopId, const QString& ridekind) {
    std::vector<PassengerLine> out;
    db.forEach(
        {QStringLiteral(
             "SELECT T.INT_STUID, T.ADDRESSID, STUDENT.STUID, STUDENT.FIRSTNAME, "
             "STUDENT.LASTNAME, STU_ADDR.ADDR1 FROM STU_ADDR_RIDEKIND AS T "
             "JOIN STU_ADDR ON STU_ADDR.INT_STUID = T.INT_STUID AND STU_ADDR.ADDRESSID = "
             "T.ADDRESSID JOIN STUDENT ON STUDENT.INT_STUID = T.INT_STUID "
             "WHERE T.INT_STOPID = ? AND TRIM(T.RIDEKIND) = ? COLLATE NOCASE ORDER BY STUDENT.LASTNAME, "
             "STUDENT.FIRSTNAME, T.INT_STUID"),
         {intStopId, ridekind.trimmed()}},
        [&](const db::Row& r) {
            out.push_back({r.integer("INT_STUID"), r.integer("ADDRESSID"), r.text("STUID"),
                           r.text("FIRSTNAME"), r.text("LASTNAME"), r.text("ADDR1")});
        });
    return out;
}

// Returns the student count as stored afterwards. Clearing an assignment sets INT_STOPID to 0 and
// keeps the row.
qint64 removePassengers(db::Connection& db, qint64 stopRidekindId, qint64 intStopId, const QString& ridekind,
                        const std::vector<PassengerLine>& passengers, const QDateTime& now) {
    db::Transaction tx(db);
    int cleared = 0;
    for (const PassengerLine& p : passengers) {
        // INT_STOPID is tested again, so a student moved to another stop since the list was loaded
        // stays there. `cleared` adds up the rows really changed: of three passengers with one
        // moved meanwhile it is 2, and a count of 10 becomes 8.
        cleared += db.execute(
            {QStringLiteral("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = 0 WHERE INT_STUID = ? AND "
                            "ADDRESSID = ? AND TRIM(RIDEKIND) = ? COLLATE NOCASE AND INT_STOPID = ?"),
             {p.intStuId, p.addressId, ridekind.trimmed(), intStopId}});
    }
    // When no assignment was cleared, the count and the change stamp stay as they are. MAX holds
    // the count at 0 or above, for example when 1 was stored and 2 were cleared.
    if (cleared > 0) {
        db.execute(
            {QStringLiteral("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = MAX(0, COALESCE(NUM_STUDENTS, 0) - ?), "
                            "CHANGEDBY = 'USER', CHANGEDDT = ? WHERE ID = ?"),
             {cleared, text::isoStamp(now), stopRidekindId}});
    }
    const qint64 count =
        db.scalar({QStringLiteral("SELECT COALESCE(NUM_STUDENTS, 0) FROM STOP_RIDEKIND WHERE ID = ?"),
                   {stopRidekindId}})
            .toLongLong();
    tx.commit();
    return count;
}

// An id of 0 adds a row; any other id updates that row. The return value is the row's id, which a
// caller needs after adding. Unset optional fields leave their columns alone: an edit with just
// `active` set writes ACTIVE, STATUSCHGDT and the change columns.
qint64 saveStopRidekind(db::Connection& db, const StopRidekindEdit& e, const QDateTime& now) {
    const QString stamp = text::isoStamp(now);
    db::Transaction tx(db);
    qint64 id = e.id;
    // Another desktop may have deleted the stop or the row while the window was open.
    const bool onRecord =
        id == 0 ? db.firstRow({QStringLiteral("SELECT 1 FROM STOP WHERE INT_STOPID = ?"), {e.intStopId}})
                      .has_value()
                : db.firstRow({QStringLiteral("SELECT 1 FROM STOP_RIDEKIND WHERE ID = ?"), {id}}).has_value();
    // Without this test an UPDATE on a deleted row would change nothing and raise no error, and
    // the user would take the edit as saved.
    if (!onRecord) {
        throw Error(ErrDatabase, id == 0
                                     ? QStringLiteral("The stop is no longer on record; another user may "
                                                      "have deleted it.  Nothing was saved.")
                                     : QStringLiteral("The stop's trip type is no longer on record; another "
                                                      "user may have deleted it.  Nothing was saved."));
    }
    if (id == 0) {
        db.execute(
            {QStringLiteral("INSERT INTO STOP_RIDEKIND (INT_STOPID, NUM_STUDENTS, RIDEKIND, CREATEDBY, "
                            "CREATEDDT) VALUES (?, 0, ?, ?, ?)"),
             {e.intStopId, e.ridekind.trimmed(), e.user, stamp}});
        // Must directly follow the insert, as the updates below find the new row by this id.
        id = db.lastInsertId();
    }
    if (e.loadTime) {
        db.execute(
            {QStringLiteral("UPDATE STOP_RIDEKIND SET LOAD_TIME = ? WHERE ID = ?"), {*e.loadTime, id}});
    }
    if (e.timeAtStop) {
        db.execute({QStringLiteral("UPDATE STOP_RIDEKIND SET TIME_AT_STOP = ? WHERE ID = ?"),
                    {text::isoTime(timeOfDay(*e.timeAtStop)), id}});
    }
    // The stored flag is not compared, so setting `active` to the value already stored also renews
    // STATUSCHGDT.
    if (e.active) {
        db.execute({QStringLiteral("UPDATE STOP_RIDEKIND SET ACTIVE = ?, STATUSCHGDT = ? WHERE ID = ?"),
                    {*e.active ? 1 : 0, stamp, id}});
    }
    if (e.updateTime) {
        db.execute({QStringLiteral("UPDATE STOP_RIDEKIND SET UPDATE_TIME = ? WHERE ID = ?"),
                    {*e.updateTime ? 1 : 0, id}});
    }
    // Runs for a new row as well, which therefore starts with the same user and stamp in its
    // creation and change columns.
    db.execute({QStringLiteral("UPDATE STOP_RIDEKIND SET CHANGEDBY = ?, CHANGEDDT = ? WHERE ID = ?"),
                {e.user, stamp, id}});
    tx.commit();
    return id;
}

}  // namespace zv::runs
