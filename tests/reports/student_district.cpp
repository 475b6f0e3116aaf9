/*
 * Fills the demo district with the runs, stops, pupils and trips that the student report tests
 * print from. The constructor links one run to an existing route and keeps that route's vehicle
 * and driver. It then adds stops before their run entries and pupils before their trips, because
 * the later rows need the ids of the earlier ones. Tests can call the same helpers to add pupils
 * of their own and to turn ids into a selection.
 */
#include "tests/reports/student_district.h"

namespace zv::test {

StudentDistrict::StudentDistrict() : ReportContext(300) {
    addRidekind("AM2", 0);
    addRidekind("XFER", 2);
    const db::Row route = *routing().firstRow(
        "SELECT ROUTE.INT_ROUTEID, ROUTE.VEHICLE, EMPLOYEE.FIRSTNAME, EMPLOYEE.LASTNAME FROM ROUTE JOIN "
        "EMPLOYEE ON EMPLOYEE.EMPNUM = ROUTE.EMPNUM ORDER BY ROUTE.INT_ROUTEID");
    vehicle = route.text("VEHICLE");
    driver = route.text("FIRSTNAME") + " " + route.text("LASTNAME");
    addRun(run, true, "E002");
    routing().execute(
        db::Sql("UPDATE RUN SET INT_ROUTEID = ? WHERE RUN = ?", {route.value("INT_ROUTEID"), run}));
    addRun("ZR2", true, "E002");
    runStop = addStop("ZS1");
    lonelyStop = addStop("ZS2");
    schoolStop = addStop("ZSCH", "SCHOOL", "E002");
    addEntry(run, runStop, "AM", 1);
    addEntry(run, runStop, "XFER", 2);
    // The update goes by stop, so it has to follow both ZS1 entries to give each of them these
    // values.
    routing().execute(db::Sql(
        "UPDATE STOP_RIDEKIND SET CUM_TIME = 12.5, CUM_MILES = 3.25 WHERE INT_STOPID = ?", {runStop}));
    addEntry(run, schoolStop, "AM2", 3);
    addEntry("ZR2", schoolStop, "AM2", 1);

    alpha = addPupil("ALPHA", "Ann", "E002");
    addTrip(alpha, "AM", runStop, "MTWRF");
    addTrip(alpha, "PM", lonelyStop, "TR");
    addTrip(alpha, "XFER", runStop, "M");
    bea = addPupil(QVariant(), "Bea", QVariant());
    addTrip(bea, "AM", 0, "M");
    addTrip(bea, "PM", 999999, "M");
    cid = addPupil("CID", "Cy", "ZZZ");
    addTrip(cid, "AM", runStop, "");
    addTrip(cid, "AM2", schoolStop, "MWF");
}

qint64 StudentDistrict::addPupil(const QVariant& last, const QString& first, const QVariant& school) {
    routing().execute(db::Sql(
        "INSERT INTO STUDENT (STUID, FIRSTNAME, LASTNAME, SCHOOL, GRADE, ADDR1, CITY, STATE, ZIP, PHONE, "
        "BIRTHDATE, ELIGIBILITY, DISTSCHOOL, ACTIVE) VALUES (?, ?, ?, ?, '03', ?, 'LAKEMONT', 'WI', '53190', "
        "'(262) 555-0100', '2016-04-01', 'ELIGIBLE', 1.5, 1)",
        {"Z" + first.toUpper(), " " + first + " ", last, school, "9 " + first + " Rd"}));
    // Read before the address is inserted, since that insert would replace the last inserted id.
    const qint64 id = routing().lastInsertId();
    routing().execute(db::Sql(
        "INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, CITY, STATE, ZIP) VALUES (?, 1, "
        "'ELIGIBLE', ?, 'LAKEMONT', 'WI', '53190')",
        {id, "9 " + first + " Rd"}));
    return id;
}

void StudentDistrict::addTrip(qint64 student, const QString& ridekind, const QVariant& stop,
                              const QString& days) {
    // "TR" gives 0, 1, 0, 1, 0 for Monday to Friday. Saturday is 1 on every trip, even one added
    // with no letters.
    routing().execute(
        db::Sql("INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID, MONDAY, TUESDAY, "
                "WEDNESDAY, "
                "THURSDAY, FRIDAY, SATURDAY) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, 1)",
                {student, ridekind, stop, days.contains('M') ? 1 : 0, days.contains('T') ? 1 : 0,
                 days.contains('W') ? 1 : 0, days.contains('R') ? 1 : 0, days.contains('F') ? 1 : 0}));
}

db::Sql StudentDistrict::selectionOf(std::initializer_list<qint64> ids) {
    QStringList rows;
    QVariantList params;
    // One placeholder per id, in step with params: two ids give two SELECTs joined by UNION ALL,
    // which, unlike UNION, keeps a repeated id.
    for (qint64 id : ids) {
        rows << QStringLiteral("SELECT ? AS INT_STUID");
        params << id;
    }
    return db::Sql(rows.join(QStringLiteral(" UNION ALL ")), params);
}

}  // namespace zv::test
