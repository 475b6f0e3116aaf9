/*
 * Fills an address with default trips by trying three INSERT ... SELECT statements, from the most
 * specific source to the most general. The caller holds the transaction and has already checked
 * for existing trips, since nothing here looks for duplicates.
 */
#include "students/records/default_trips_store.h"

namespace zv::students {

int insertDefaultTrips(db::Connection& routing, qint64 intStuId, qint64 addressId, const QString& school,
                       const QString& gradeGroup, DefaultFlag flag) {
    // DEFAULT is an SQL keyword, so as a column name it needs the quotes.
    const QString column =
        flag == DefaultFlag::Ordinary ? QStringLiteral("\"DEFAULT\"") : QStringLiteral("SPECNEEDS_DEFAULT");
    const QString insert = QStringLiteral(
        "INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND) SELECT ?, ?, RIDEKIND ");
    // Inactive trip types are given too: the flag alone decides.
    const db::Sql sources[] = {
        db::Sql(insert + QStringLiteral(
                             "FROM SCHOOL_AGETIER_RIDEKIND WHERE SCHOOL = ? AND AGETIER = ? AND %1 <> 0 "
                             "ORDER BY rowid")
                             .arg(column),
                {intStuId, addressId, school.trimmed(), gradeGroup.trimmed()}),
        db::Sql(insert + QStringLiteral("FROM AGETIER_RIDEKIND WHERE AGETIER = ? AND %1 <> 0 ORDER BY rowid")
                             .arg(column),
                {intStuId, addressId, gradeGroup.trimmed()}),
        db::Sql(insert + QStringLiteral("FROM RIDEKIND WHERE %1 <> 0 ORDER BY rowid").arg(column),
                {intStuId, addressId}),
    };
    for (const db::Sql& source : sources) {
        // The count of added rows decides: if the school source adds 0 and the grade group adds 2,
        // the result is 2 and RIDEKIND is never read.
        if (const int added = routing.execute(source); added > 0) {
            return added;
        }
    }
    return 0;
}

}  // namespace zv::students
