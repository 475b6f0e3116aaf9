/*
 * Holds the queries and writes behind the eligibility check, and fills the SelStu table that the
 * batch check selects from. The read functions turn rows into the plain types that the rules work
 * on, and applyEligibilityPlan() writes the resulting plan back. For a batch, fillSelStu() has to
 * run before the selection of batchEligibilitySelection() is used, because that selection only
 * finds students listed in SelStu. The functions keep no state of their own; what they share lies
 * in the database.
 */
#include "students/map/eligibility_store.h"

#include <QRegularExpression>
#include <QSet>

#include "platform/system/texts.h"

namespace zv::students {

std::vector<EligibilityStudent> readEligibilityStudents(db::Connection& routing, const db::Sql& selection) {
    std::vector<EligibilityStudent> students;
    // A selection joined with addresses can return a student more than once. The first row counts
    // and the later ones are ignored.
    QSet<qint64> seen;
    routing.forEach(selection, [&](const db::Row& row) {
        const qint64 id = row.integer(QStringLiteral("INT_STUID"));
        if (seen.contains(id)) {
            return;
        }
        seen.insert(id);
        students.push_back({id, row.text(QStringLiteral("ELIGIBILITY")), row.text(QStringLiteral("SCHOOL"))});
    });
    return students;
}

EligibilityCodes readEligibilityCodes(db::Connection& routing) {
    EligibilityCodes codes;
    routing.forEach(db::Sql("SELECT ELIGIBILITY, UPDATE_ELIGIBILITY FROM ELIGIBILITY"),
                    [&](const db::Row& row) {
                        // The key is trimmed and put in upper case because eligibilityUpdatable()
                        // looks codes up in that form; a key stored otherwise would not be found.
                        codes.insert(row.text(QStringLiteral("ELIGIBILITY")).trimmed().toUpper(),
                                     row.flag(QStringLiteral("UPDATE_ELIGIBILITY")));
                    });
    return codes;
}

void applyEligibilityPlan(db::Connection& routing, const EligibilityPlan& plan, const QDateTime& stamp) {
    const QString when = text::isoStamp(stamp);
    // The commit comes after the last update, so a pass is stored whole. An empty plan runs no
    // update at all.
    db::Transaction tx(routing);
    for (const EligibilityStudent& s : plan.changed) {
        // SCHOOL is written only when the pass assigned it. The other branch leaves the column
        // out, so a school already on record keeps its exact spelling.
        if (s.schoolGiven) {
            routing.execute(db::Sql(
                "UPDATE STUDENT SET ELIGIBILITY = ?, SCHOOL = ?, CHANGEDBY = 'ELIGIBILITYCHK', CHANGEDDT = ? "
                "WHERE INT_STUID = ?",
                {s.eligibility, s.school, when, s.stuId}));
        } else {
            routing.execute(
                db::Sql("UPDATE STUDENT SET ELIGIBILITY = ?, CHANGEDBY = 'ELIGIBILITYCHK', CHANGEDDT = ? "
                        "WHERE INT_STUID = ?",
                        {s.eligibility, when, s.stuId}));
        }
    }
    tx.commit();
}

namespace {

std::optional<BoundaryFiles> filesOf(const std::optional<db::Row>& row) {
    if (!row) {
        return std::nullopt;
    }
    // The file names are passed on as stored, without trimming; prepare() trims them only to test
    // for blanks.
    return BoundaryFiles{row->text(QStringLiteral("AGETIER")).trimmed(),
                         row->text(QStringLiteral("GIS_DISTRICTBNDRYFILENAME")),
                         row->text(QStringLiteral("GIS_WALKBNDRYFILENAME"))};
}

}  // namespace

std::optional<BoundaryFiles> boundaryFilesOfGroup(db::Connection& routing, const QString& agetier) {
    return filesOf(routing.firstRow(db::Sql(
        "SELECT AGETIER, GIS_DISTRICTBNDRYFILENAME, GIS_WALKBNDRYFILENAME FROM AGETIER WHERE AGETIER = ?",
        {agetier.trimmed()})));
}

// The inner join means that a grade without a group, or with a group that has no AGETIER row,
// gives no result, just like an unknown grade.
std::optional<BoundaryFiles> boundaryFilesOfGrade(db::Connection& routing, const QString& grade) {
    return filesOf(routing.firstRow(
        db::Sql("SELECT AGETIER.AGETIER, AGETIER.GIS_DISTRICTBNDRYFILENAME, AGETIER.GIS_WALKBNDRYFILENAME "
                "FROM GRADE INNER JOIN AGETIER ON GRADE.AGETIER = AGETIER.AGETIER WHERE GRADE.GRADE = ?",
                {grade.trimmed()})));
}

// Follows the enrollment rule of eligibilityUpdatable(), where a blank code may be changed, but
// asks the database for one code instead of loading the whole table.
bool eligibilityCodeUpdatable(db::Connection& routing, const QString& code) {
    if (code.trimmed().isEmpty()) {
        return true;
    }
    const auto row = routing.firstRow(
        db::Sql("SELECT UPDATE_ELIGIBILITY FROM ELIGIBILITY WHERE ELIGIBILITY = ?", {code.trimmed()}));
    return row && row->flag(QStringLiteral("UPDATE_ELIGIBILITY"));
}

// Both ids must match the same address row, so an address that belongs to another student selects
// nothing.
db::Sql studentEligibilitySelection(qint64 stuId, qint64 addressId) {
    return db::Sql(
        "SELECT STUDENT.INT_STUID, STUDENT.STUID, STUDENT.LASTNAME, STUDENT.FIRSTNAME, STUDENT.GRADE, "
        "STUDENT.ELIGIBILITY, STUDENT.SCHOOL, STUDENT.CHANGEDBY, STUDENT.CHANGEDDT, STU_ADDR.PLACEKIND, "
        "STU_ADDR.ADDR1, STU_ADDR.ADDR2, STU_ADDR.CITY, STU_ADDR.STATE, STU_ADDR.ZIP, STU_ADDR.XPOS, "
        "STU_ADDR.YPOS FROM STUDENT INNER JOIN STU_ADDR ON STUDENT.INT_STUID = STU_ADDR.INT_STUID "
        "WHERE STUDENT.INT_STUID = ? AND STU_ADDR.ADDRESSID = ?",
        {stuId, addressId});
}

db::Sql batchEligibilitySelection(const QString& grade, const QString& agetier) {
    QString sql = QStringLiteral(
        "SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS FROM STUDENT INNER JOIN STU_ADDR ON "
        "STUDENT.INT_STUID = STU_ADDR.INT_STUID WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND ");
    db::Sql selection;
    // A grade wins over a grade group, as it does in prepare(). With a grade given, agetier is not
    // used.
    if (!grade.trimmed().isEmpty()) {
        sql += QStringLiteral("STUDENT.INT_STUID IN (SELECT INT_STUID FROM SelStu WHERE GRADE = ?)");
        selection.params = {grade.trimmed()};
    } else {
        sql += QStringLiteral(
            "STUDENT.INT_STUID IN (SELECT SelStu.INT_STUID FROM SelStu INNER JOIN GRADE ON SelStu.GRADE = "
            "GRADE.GRADE WHERE GRADE.AGETIER = ?)");
        selection.params = {agetier.trimmed()};
    }
    // A student whose code is NULL fails this IN test and stays out of the batch, although
    // planEnrollment() would accept a blank code.
    sql += QStringLiteral(
        " AND STUDENT.ELIGIBILITY IN (SELECT ELIGIBILITY FROM ELIGIBILITY WHERE UPDATE_ELIGIBILITY = 1)");
    // The placeholders are filled from params by render(), so each branch above must supply
    // exactly one value for its one question mark.
    selection.text = sql;
    // The map reads the text itself: every value goes in as a literal.
    return db::Sql(selection.render());
}

QString fromPart(const QString& searchSql) {
    // The word boundaries keep column names from matching: in "SELECT FROMDATE FROM STUDENT" the
    // result starts at the second word FROM, not inside FROMDATE.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(searchSql);
    return m.hasMatch() ? searchSql.mid(m.capturedStart()) : QString();
}

int fillSelStu(db::Connection& routing, const QString& searchSql, SelStuColumns columns) {
    // The FROM part is placed at the end of a larger statement, so closing semicolons are removed:
    // "FROM STUDENT;;" becomes "FROM STUDENT". It goes in as SQL text without parameters, so its
    // values must already be literals.
    QString rest = fromPart(searchSql).trimmed();
    while (rest.endsWith(u';')) {
        rest.chop(1);
    }
    const bool trips = columns == SelStuColumns::WithTrips;
    db::Transaction tx(routing);
    // Emptying and refilling share one transaction, so the old list is replaced only when the new
    // one is complete.
    routing.execute(db::Sql("DELETE FROM SelStu"));
    // The INSERT and SELECT lists match by position, so a column added to one needs its partner at
    // the same place in the other, and the same holds for the two trip parts. The search must
    // supply STUDENT and STU_ADDR under these names. Missing names become empty text in STUNAME,
    // since joining NULL with || would make the whole name NULL.
    const int n = routing.execute(db::Sql(
        QStringLiteral(
            "INSERT INTO SelStu (INT_STUID, STUID, LASTNAME, FIRSTNAME, MAIN_ADDR, MAIN_ZIP, ELIGIBILITY, "
            "SCHOOL, GRADE, PHONE, BIRTHDATE, SPECIAL_NEEDS, HOME_STOP, LEAVE_UNATTENDED, ACTIVE, "
            "DISTSCHOOL, "
            "ADDRESSID, PLACEKIND, ADDR1, ZIP, XPOS, YPOS, CHANGEDBY, CHANGEDDT, STUNAME, EMAIL") +
        (trips ? QStringLiteral(", AGETIER, RIDEKIND, INT_STOPID, STOPID, TIME_AT_STOP, RUN, DESCRIPTION, "
                                "ROUTEID, ROUTENAME, VEHICLE")
               : QString()) +
        QStringLiteral(
            ") SELECT STUDENT.INT_STUID, STUDENT.STUID, STUDENT.LASTNAME, STUDENT.FIRSTNAME, STUDENT.ADDR1, "
            "STUDENT.ZIP, STUDENT.ELIGIBILITY, STUDENT.SCHOOL, STUDENT.GRADE, STUDENT.PHONE, "
            "STUDENT.BIRTHDATE, "
            "STUDENT.SPECIAL_NEEDS, STUDENT.HOME_STOP, STUDENT.LEAVE_UNATTENDED, STUDENT.ACTIVE, "
            "STUDENT.DISTSCHOOL, STU_ADDR.ADDRESSID, STU_ADDR.PLACEKIND, STU_ADDR.ADDR1, STU_ADDR.ZIP, "
            "STU_ADDR.XPOS, STU_ADDR.YPOS, STU_ADDR.CHANGEDBY, STU_ADDR.CHANGEDDT, "
            "trim(coalesce(STUDENT.LASTNAME, '')) || ', ' || trim(coalesce(STUDENT.FIRSTNAME, '')), "
            "STUDENT.EMAIL") +
        (trips ? QStringLiteral(", GRADE.AGETIER, STU_ADDR_RIDEKIND.RIDEKIND, STU_ADDR_RIDEKIND.INT_STOPID, "
                                "STOP.STOPID, QRY_STOPRUNROUTE.TIME_AT_STOP, QRY_STOPRUNROUTE.RUN, "
                                "QRY_STOPRUNROUTE.DESCRIPTION, QRY_STOPRUNROUTE.ROUTEID, "
                                "QRY_STOPRUNROUTE.ROUTENAME, QRY_STOPRUNROUTE.VEHICLE")
               : QString()) +
        QStringLiteral(" ") + rest));
    tx.commit();
    // This is the count of the INSERT alone; the rows deleted before it are not included.
    return n;
}

}  // namespace zv::students
