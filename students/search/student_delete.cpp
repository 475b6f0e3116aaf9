/*
 * Reads what still hangs on a student and deletes the student when nothing forbids it. The check
 * is a set of separate queries, so deleteStudent runs it again inside its own transaction and acts
 * on that second result, not on one its caller read earlier.
 */
#include "students/search/student_delete.h"

namespace zv::students {

namespace {

// The table name goes into the SQL text because a name cannot be bound as a parameter; the callers
// pass fixed literals.
bool any(db::Connection& routing, const char* table, qint64 intStuId) {
    return routing
        .firstRow({QStringLiteral("SELECT 1 FROM %1 WHERE INT_STUID = ? LIMIT 1").arg(QLatin1String(table)),
                   {intStuId}})
        .has_value();
}

}  // namespace

StudentDeleteCheck studentDeleteCheck(db::Connection& routing, qint64 intStuId) {
    StudentDeleteCheck c;
    c.exists = any(routing, "STUDENT", intStuId);
    c.hasTrips = any(routing, "STU_ADDR_RIDEKIND", intStuId);
    c.addressCount = static_cast<int>(
        routing.scalar({QStringLiteral("SELECT COUNT(*) FROM STU_ADDR WHERE INT_STUID = ?"), {intStuId}})
            .toLongLong());
    c.hasContacts = any(routing, "STU_CONTACTS", intStuId);
    c.hasSpecialNeeds = any(routing, "STU_CAREFLAG", intStuId);
    return c;
}

bool deleteStudent(db::Connection& routing, qint64 intStuId) {
    db::Transaction tx(routing);
    const StudentDeleteCheck now = studentDeleteCheck(routing, intStuId);
    // addressCount does not block here: asking about additional addresses is left to the caller.
    if (!now.exists || now.hasTrips || now.hasContacts || now.hasSpecialNeeds) {
        return false;
    }
    routing.execute({QStringLiteral("DELETE FROM STU_ADDR WHERE INT_STUID = ?"), {intStuId}});
    routing.execute({QStringLiteral("DELETE FROM STUDENT WHERE INT_STUID = ?"), {intStuId}});
    tx.commit();
    return true;
}

}  // namespace zv::students
