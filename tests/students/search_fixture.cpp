/*
 * Adds students, further addresses and trips to the routing database for the search tests. The
 * student comes first, because its returned key is what the other two inserts need. It already
 * brings address 1, so further addresses must use other numbers.
 */
#include "tests/students/search_fixture.h"

namespace zv::test {

namespace {

// An absent number becomes Null and not 0, so tests can set up both kinds of unlocated address.
QVariant orNull(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant();
}

// Only a null string becomes Null; a blank such as " " is stored as it is, which the update status
// tests need.
QVariant textOrNull(const QString& v) {
    return v.isNull() ? QVariant() : QVariant(v);
}

}  // namespace

qint64 addSearchStudent(db::Connection& routing, const SearchStudent& s) {
    routing.execute(db::Sql(
        "INSERT INTO STUDENT (STUID, LASTNAME, FIRSTNAME, ADDR1, SCHOOL, GRADE, ELIGIBILITY, DISTSCHOOL, "
        "ACTIVE, "
        "USERDT1, PUPILSYNC_STATUS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {s.stuId, s.lastName, s.firstName, s.addr1, s.school, s.grade, s.eligibility, orNull(s.distSchool),
         s.active ? 1 : 0, textOrNull(s.userDate1), textOrNull(s.pupilsyncStatus)}));
    // The key is read before the address insert, which would replace the last inserted id.
    const qint64 id = routing.lastInsertId();
    routing.execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, XPOS, YPOS) VALUES (?, 1, "
                "'ELIGIBLE', ?, ?, ?)",
                {id, s.addr1, orNull(s.x), orNull(s.y)}));
    return id;
}

void addStudentAddress(db::Connection& routing, qint64 intStuId, qint64 addressId, const QString& placekind) {
    routing.execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1) VALUES (?, ?, ?, ?)",
                {intStuId, addressId, placekind, QStringLiteral("%1 OTHER RD").arg(addressId)}));
}

void addStudentTrip(db::Connection& routing, qint64 intStuId, qint64 addressId, const QString& ridekind,
                    std::optional<qint64> intStopId) {
    // A stop of 0 is stored as 0, and only an omitted stop as Null.
    routing.execute(db::Sql(
        "INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) VALUES (?, ?, ?, ?)",
        {intStuId, addressId, ridekind, intStopId ? QVariant(*intStopId) : QVariant()}));
}

}  // namespace zv::test
