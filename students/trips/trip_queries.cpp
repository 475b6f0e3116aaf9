/*
 * Composes the SQL for a student's trips at one address and for the stops such a trip could take;
 * no statement is run here. Each function starts from a fixed text whose WHERE is already open, so
 * an optional condition can simply be added with AND. Every condition is appended together with
 * its own value, which keeps the question marks and the bound values in the same order.
 */
#include "students/trips/trip_queries.h"

namespace zv::students {

db::Sql studentTripSelection(qint64 intStuId, qint64 addressId, const QString& ridekind) {
    // The inner joins leave out a trip whose student or address row is missing, so every row has
    // both sets of columns.
    db::Sql sql(
        QStringLiteral(
            "SELECT STUDENT.INT_STUID, STUDENT.STUID, STUDENT.LASTNAME, STUDENT.FIRSTNAME, STUDENT.ADDR1 AS "
            "MAIN_ADDR, STUDENT.ZIP AS MAIN_ZIP, STUDENT.ELIGIBILITY, STUDENT.SCHOOL, STUDENT.GRADE, "
            "STUDENT.SPECIAL_NEEDS, STUDENT.HOME_STOP, STUDENT.LEAVE_UNATTENDED, STUDENT.BIRTHDATE, "
            "STUDENT.BUSAIDE_RQD, STUDENT.ACTIVE, STU_ADDR.ADDRESSID, STU_ADDR.ADDR1, STU_ADDR.ZIP, "
            "STU_ADDR.XPOS, STU_ADDR.YPOS, STU_ADDR.PLACEKIND, STU_ADDR_RIDEKIND.RIDEKIND, "
            "STU_ADDR_RIDEKIND.INT_STOPID, STU_ADDR_RIDEKIND.UPDATE_STOP FROM STU_ADDR_RIDEKIND INNER JOIN "
            "STUDENT ON STUDENT.INT_STUID = STU_ADDR_RIDEKIND.INT_STUID INNER JOIN STU_ADDR ON "
            "STU_ADDR.INT_STUID = STU_ADDR_RIDEKIND.INT_STUID AND STU_ADDR.ADDRESSID = "
            "STU_ADDR_RIDEKIND.ADDRESSID WHERE STUDENT.INT_STUID = ? AND STU_ADDR.ADDRESSID = ?"),
        {intStuId, addressId});
    // A trip type of blanks counts as not given: "  " selects all the trips at the address, just
    // like the default.
    if (!ridekind.trimmed().isEmpty()) {
        sql.append(QStringLiteral(" AND STU_ADDR_RIDEKIND.RIDEKIND = ?"), {ridekind.trimmed()});
    }
    // The order has to be appended last, because a condition after ORDER BY would not be valid
    // SQL.
    sql.append(QStringLiteral(" ORDER BY STU_ADDR_RIDEKIND.RIDEKIND"));
    return sql;
}

db::Sql candidateStopSelection(const CandidateStopOptions& options) {
    // Of one school, the stops are found by school ("+" keeps the planner off the trip type's index,
    // which would walk the trip type of every school).
    db::Sql sql(
        QStringLiteral("SELECT STOP.INT_STOPID, STOP.STOPID, STOP.STOPTYPE, STOP.SCHOOL, STOP.XPOS, "
                       "STOP.YPOS, STOP.ACTIVE, STOP_RIDEKIND.RIDEKIND FROM STOP INNER JOIN "
                       "STOP_RIDEKIND ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID WHERE ") +
            (options.schoolOnly ? QStringLiteral("+") : QString()) +
            QStringLiteral("STOP_RIDEKIND.RIDEKIND = ? AND STOP.STOPTYPE = 'REGULAR' AND STOP.ACTIVE = 1"),
        {options.ridekind.trimmed()});
    if (options.schoolOnly) {
        sql.append(QStringLiteral(" AND STOP.SCHOOL = ?"), {options.school.trimmed()});
    }
    // Independent of the school condition, so both can apply at once. A Null run is read as empty
    // and drops the stop too.
    if (options.onRunOnly) {
        // A run of blanks is no run.
        sql.append(QStringLiteral(" AND trim(coalesce(STOP_RIDEKIND.RUN, '')) <> ''"));
    }
    return sql;
}

}  // namespace zv::students
