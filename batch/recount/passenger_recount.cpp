/*
 * Matches the query's rows to stop rows through a temporary table, which then drives both updates:
 * the rows in it get their count, the others 0. All of it runs in one transaction.
 */
#include "batch/recount/passenger_recount.h"

namespace zv::batch {

// QString::arg fills both places with the one number: 12 gives "Updating 12 of 12 rows...".
QString recountUpdatingText(qint64 queryRows) {
    return QStringLiteral("Updating %1 of %1 rows...").arg(queryRows);
}

RecountResult recountPassengers(db::Connection& routing, const QString& stamp,
                                const std::function<void(const QString& status, bool resetting)>& progress) {
    RecountResult result;
    db::Transaction tx(routing);
    // The row each query row names: its stop's first row of that trip type. TRIM() drops the columns'
    // NOCASE, so the codes are compared without regard to case again.
    routing.execute("DROP TABLE IF EXISTS temp.RECOUNT");
    routing.execute(
        "CREATE TEMP TABLE RECOUNT AS "
        "SELECT MIN(SR.ID) AS ID, Q.NUMPASSENGERS AS N FROM QRY_NUMPASSENGERS AS Q "
        "JOIN STOP_RIDEKIND AS SR ON SR.INT_STOPID = Q.INT_STOPID AND "
        "TRIM(SR.RIDEKIND) = TRIM(Q.RIDEKIND) COLLATE NOCASE "
        "GROUP BY Q.INT_STOPID, TRIM(Q.RIDEKIND) COLLATE NOCASE");
    // Each group yields one row of one stop and type, so no ID comes twice; both updates look rows
    // up by it.
    routing.execute("CREATE UNIQUE INDEX temp.RECOUNT_ID ON RECOUNT (ID)");
    result.queryRows = routing.scalar("SELECT COUNT(*) FROM QRY_NUMPASSENGERS").toLongLong();
    if (progress) {
        progress(recountUpdatingText(result.queryRows), false);
    }
    result.matched = routing.execute(db::Sql(
        "UPDATE STOP_RIDEKIND SET NUM_STUDENTS = R.N, CHANGEDBY = 'Halvex', CHANGEDDT = ? FROM RECOUNT AS R "
        "WHERE STOP_RIDEKIND.ID = R.ID",
        {stamp}));
    if (progress) {
        progress(RecountResettingText, true);
    }
    // IS NOT also catches NULL counts, which <> would pass over. Rows already at 0 are left out of
    // the returned number.
    result.reset = routing.execute(
        "UPDATE STOP_RIDEKIND SET NUM_STUDENTS = 0 WHERE NUM_STUDENTS IS NOT 0 AND ID NOT IN (SELECT ID FROM "
        "RECOUNT)");
    routing.execute("DROP TABLE temp.RECOUNT");
    tx.commit();
    return result;
}

}  // namespace zv::batch
