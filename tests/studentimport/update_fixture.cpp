/*
 * Seeds a temporary installation with a small district and offers the steps a test chains: add
 * students, write a download, run the update, query what is left. Students go in through one
 * connection to the routing database and the download through a second one to the update database,
 * while the update gets the path of that file and opens its own way in. The query helpers read the
 * routing database, where the update's results are looked for.
 */
#include "tests/studentimport/update_fixture.h"

#include "tests/support/queries.h"

namespace zv::test {

UpdateFixture::UpdateFixture() {
    routing = db::Connection::open(inst.path(install::DatabaseFile::Routing));
    pupilsync = inst.path(install::DatabaseFile::StudentUpdate);
    input = db::Connection::open(pupilsync);
    // ELEM has AM and PM as defaults and SNAM as its special-needs default; HIGH has HAM alone.
    // The two sets share no trip type, so a move from grade 1 to 9 replaces the defaults
    // completely.
    routing->executeScript(QStringLiteral(
        "INSERT INTO AGETIER (AGETIER, DESCRIPTION) VALUES ('ELEM', 'Elementary'), ('HIGH', 'High');"
        "INSERT INTO GRADE (GRADE, AGETIER) VALUES ('1', 'ELEM'), ('9', 'HIGH');"
        "INSERT INTO AGETIER_RIDEKIND (AGETIER, RIDEKIND, \"DEFAULT\", SPECNEEDS_DEFAULT) VALUES "
        "('ELEM', 'AM', 1, 0), ('ELEM', 'PM', 1, 0), ('ELEM', 'SNAM', 0, 1), ('HIGH', 'HAM', 1, 0);"));
}

qint64 UpdateFixture::addStudent(const StudentSpec& s) {
    routing->execute(
        db::Sql("INSERT INTO STUDENT (STUID, LASTNAME, FIRSTNAME, SCHOOL, GRADE, ADDR1, SPECIAL_NEEDS, "
                "UPDATE_STU, CREATEDBY) "
                "VALUES (?, ?, 'Al', ?, ?, ?, ?, ?, ?)",
                {s.stuid, s.last, s.school, s.grade, s.addr1, s.specialNeeds ? 1 : 0, s.updateStu ? 1 : 0,
                 s.createdBy}));
    // Read before the address inserts, which would replace the last insert id with their own.
    const qint64 id = routing->lastInsertId();
    routing->execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, XPOS, YPOS) "
                "VALUES (?, 1, 'ELIGIBLE', ?, 100, 200)",
                {id, s.addr1}));
    if (!s.downloadAddr1.isEmpty()) {
        routing->execute(db::Sql(
            "INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1) VALUES (?, 2, 'DOWNLOAD', ?)",
            {id, s.downloadAddr1}));
    }
    routing->execute(db::Sql(
        "INSERT INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID) VALUES (?, 1, 'AM', 7)",
        {id}));
    return id;
}

void UpdateFixture::download(const std::vector<DownloadRow>& rows) {
    // Each call replaces the previous download, so a second update in one test sees just its own
    // rows.
    input->execute(db::Sql("DELETE FROM PUPILSYNC"));
    for (const DownloadRow& r : rows) {
        input->execute(db::Sql(
            "INSERT INTO PUPILSYNC (STUID, LASTNAME, FIRSTNAME, MIDDLENAME, SCHOOL, GRADE, ADDR1, CITY, "
            "PHONE, "
            "PARENT, EMERGCONTACT, EMERGPHONE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Pat', 'Pat', ?)",
            {r.stuid, r.last, r.first, r.middle, r.school, r.grade, r.addr1, r.city, r.phone, r.phone}));
    }
}

studentimport::UpdateOutcome UpdateFixture::update(const studentimport::UpdateOptions& options) {
    return studentimport::runStudentUpdate(*routing, pupilsync, options, now);
}

QVariant UpdateFixture::value(const QString& sql, const QVariantList& params) {
    return test::value(*routing, sql, params);
}
qint64 UpdateFixture::count(const QString& sql, const QVariantList& params) {
    return test::count(*routing, sql, params);
}
QStringList UpdateFixture::rows(const QString& sql, const QVariantList& params) {
    return test::rowTexts(*routing, sql, params);
}

}  // namespace zv::test
