/*
 * Puts test rows straight into the routing database with SQL and reads them back as short strings
 * and numbers, so that tests can check stored state without the code they test. The keys link the
 * calls: a student's key is needed for its addresses, and both keys for a trip. Adding a trip at a
 * stop does not change the stop's passenger count, so a test sets the two independently.
 */
#include "tests/students/records_desk.h"

namespace zv::test {

RecordsDesk::RecordsDesk() {
    ctx.title = QStringLiteral("Students");
}

qint64 RecordsDesk::addStudent(const QString& eligibility, const QString& school) {
    // The STUID is "T" and the number of students so far, for instance T40 when 40 exist; it stays
    // distinct as long as students are only added.
    db().execute(
        db::Sql("INSERT INTO STUDENT (STUID, LASTNAME, FIRSTNAME, ELIGIBILITY, SCHOOL) VALUES "
                "('T' || (SELECT COUNT(*) FROM STUDENT), 'TESTER', 'TESS', ?, ?)",
                {eligibility, school.isEmpty() ? QVariant() : QVariant(school)}));
    return db().lastInsertId();
}

qint64 RecordsDesk::addAddress(qint64 stuId, const QString& placekind, const QString& addr1,
                               std::optional<double> x, std::optional<double> y,
                               std::optional<qint64> addressId) {
    // The next number is the highest plus one, so 1 and 5 give 6, and a first address gets 1. The
    // query runs even when a number is passed, as value_or evaluates its argument first.
    const qint64 id = addressId.value_or(
        db().scalar(
                db::Sql("SELECT COALESCE(MAX(ADDRESSID), 0) + 1 FROM STU_ADDR WHERE INT_STUID = ?", {stuId}))
            .toLongLong());
    // A null string is stored as Null, while an empty one that is not null is stored as text.
    db().execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, ZIP, XPOS, YPOS) "
                "VALUES (?, ?, ?, ?, '10001', ?, ?)",
                {stuId, id, placekind, addr1.isNull() ? QVariant() : QVariant(addr1),
                 x ? QVariant(*x) : QVariant(), y ? QVariant(*y) : QVariant()}));
    return id;
}

void RecordsDesk::addTrip(qint64 stuId, qint64 addressId, const QString& ridekind, qint64 stopId) {
    db().execute(db::Sql(
        "INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) VALUES (?, ?, ?, ?)",
        {stuId, addressId, ridekind, stopId == 0 ? QVariant() : QVariant(stopId)}));
}

QStringList RecordsDesk::trips(qint64 stuId, qint64 addressId) {
    QStringList result;
    db().forEach(db::Sql("SELECT RIDEKIND, INT_STOPID FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND "
                         "ADDRESSID = ? ORDER BY RIDEKIND",
                         {stuId, addressId}),
                 [&](const db::Row& row) {
                     // A trip whose stop is Null reads as 0, as in "MID@0".
                     result << row.text("RIDEKIND") + u'@' + QString::number(row.integer("INT_STOPID"));
                 });
    return result;
}

qint64 RecordsDesk::count(qint64 stopId, const QString& ridekind) {
    const QVariant value = db().scalar(db::Sql(
        "SELECT NUM_STUDENTS FROM STOP_RIDEKIND WHERE INT_STOPID = ? AND RIDEKIND = ?", {stopId, ridekind}));
    return value.isNull() ? -1 : value.toLongLong();
}

qint64 RecordsDesk::addStop(const QString& ridekind, int students) {
    db().execute(
        db::Sql("INSERT INTO STOP (STOPID, STOPTYPE, ADDR1) VALUES ('TS' || (SELECT COUNT(*) FROM STOP), "
                "'REGULAR', '1 TEST WAY')"));
    // The key must be read before the next insert, which would replace the last inserted id.
    const qint64 stop = db().lastInsertId();
    db().execute(db::Sql("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, NUM_STUDENTS) VALUES (?, ?, ?)",
                         {stop, ridekind, students}));
    return stop;
}

}  // namespace zv::test
