/*
 * Runs one of the update's reports from a choice of kind and mode, which selects the layout, the
 * query and the work tables the query needs. Where the mode matters, Proposed sets the download
 * table against the current students, while Changed reads the students as they stand, beside their
 * backup or by a status mark. The query is used only when its work tables exist; otherwise the
 * report comes out with headings alone. Unbound controls are filled by name before the engine
 * runs. Column aliases in the queries have to match the layouts' field names, so the two must
 * change together.
 */
#include "studentimport/update/update_reports.h"

#include <QStringList>

#include "platform/system/texts.h"
#include "reportengine/control_object.h"
#include "reportengine/data_source.h"
#include "reportengine/layout_file.h"
#include "reportengine/report.h"
#include "studentimport/update/update_report_layouts.h"

namespace zv::studentimport {

namespace {

// The database's not-equal, blind to case and trailing blanks; Null is no difference.
QString differs(const QString& column, const QString& n = QStringLiteral("n"),
                const QString& o = QStringLiteral("o")) {
    // The COLLATE after the right operand governs the whole comparison, and NOCASE folds only
    // ASCII letters. With a Null on either side the result is Null, which adds nothing to a chain
    // of ORs. Leading blanks still count.
    return QStringLiteral("RTRIM(%1.%3) <> RTRIM(%2.%3) COLLATE NOCASE").arg(n, o, column);
}
// The layout's marker: the values as they come, letter case counting.
QString marker(const QString& column, bool trimmed = false) {
    // Stricter than differs(): 'Oak' against 'OAK' does not bring a student into the list by
    // itself, but is marked once another difference has. Unless trimmed is set, a trailing blank
    // counts as a change too.
    const QString n = trimmed ? QStringLiteral("TRIM(n.%1)").arg(column) : QStringLiteral("n.%1").arg(column);
    const QString o = trimmed ? QStringLiteral("TRIM(o.%1)").arg(column) : QStringLiteral("o.%1").arg(column);
    return QStringLiteral(
               "CASE WHEN n.%1 IS NULL OR o.%1 IS NULL THEN 0 WHEN %2 <> %3 COLLATE BINARY THEN 1 ELSE 0 "
               "END AS CHG_%1")
        .arg(column, n, o);
}
// Joining Null with || would make the whole name Null, hence the COALESCE. A missing last name
// gives ', Ann', and with both missing only the comma and blank remain.
QString name(const QString& side) {
    return QStringLiteral("TRIM(COALESCE(%1.LASTNAME, '')) || ', ' || TRIM(COALESCE(%1.FIRSTNAME, ''))")
        .arg(side);
}
// With the prefix OLD_ the column ZIP of side o becomes 'o.ZIP AS OLD_ZIP', which keeps it apart
// from the new side's ZIP and gives the name the layout's old block reads.
QString listOf(const QString& side, const QStringList& columns, const QString& prefix = {}) {
    QStringList parts;
    for (const QString& c : columns) {
        parts << QStringLiteral("%1.%2%3").arg(
            side, c, prefix.isEmpty() ? QString() : QStringLiteral(" AS ") + prefix + c);
    }
    return parts.join(QStringLiteral(", "));
}

// The two sides and their join: by the internal id in the "CHANGED" mode, so that students who
// share a number are each shown against their own backup.
QString sides(ReportMode mode) {
    // The test for a blank number keeps download rows without one from pairing with students who
    // have none either. Proposed pairs by number, so two students sharing a number both appear
    // against the same download row.
    return mode == ReportMode::Changed
               ? QStringLiteral("FROM STUDENT n JOIN TEMP_OLDStu o ON o.INT_STUID = n.INT_STUID")
               : QStringLiteral("FROM Conv_UpdStus n JOIN STUDENT o ON o.STUID = n.STUID AND n.STUID <> ''");
}

// The compared columns decide which students are listed, the markers only what is flagged on a
// listed row. Both lists must have at least one entry, or the SELECT or the WHERE would be
// incomplete, and markers must cover each Marked column of the layout.
db::Sql sideBySide(ReportMode mode, const QStringList& compared, const QStringList& markers) {
    const QStringList newColumns = {
        "STUID",        "LASTNAME",  "FIRSTNAME",     "MIDDLENAME", "ADDR1",
        "CITY",         "STATE",     "ZIP",           "PHONE",      "EMAIL",
        "SCHOOL",       "GRADE",     "SPECIAL_NEEDS", "HOME_STOP",  "LEAVE_UNATTENDED",
        "GENDER",       "BIRTHDATE", "BUSAIDE_RQD",   "PARENT",     "EMERGPHONE",
        "EMERGCONTACT", "ETHNICITY"};
    const QStringList oldColumns = {
        "LASTNAME", "FIRSTNAME", "MIDDLENAME", "ADDR1",      "CITY",          "STATE",     "ZIP",
        "PHONE",    "EMAIL",     "SCHOOL",     "GRADE",      "SPECIAL_NEEDS", "HOME_STOP", "LEAVE_UNATTENDED",
        "GENDER",   "BIRTHDATE", "PARENT",     "EMERGPHONE", "EMERGCONTACT",  "ETHNICITY"};
    QStringList where;
    for (const QString& c : compared) {
        where << differs(c);
    }
    QStringList marks;
    for (const QString& c : markers) {
        marks << marker(c);
    }
    return db::Sql(
        QStringLiteral("SELECT %1, %2 AS STUNAME, o.INT_STUID AS OLD_INT_STUID, %3 AS OLD_STUNAME, %4, %5 "
                       "%6 WHERE %7")
            .arg(listOf(QStringLiteral("n"), newColumns), name(QStringLiteral("n")),
                 name(QStringLiteral("o")), listOf(QStringLiteral("o"), oldColumns, QStringLiteral("OLD_")),
                 marks.join(QStringLiteral(", ")), sides(mode), where.join(QStringLiteral(" OR "))));
}

// Changed relies on the status 'C' alone and compares nothing, so a row can appear there with no
// marker set. CITY and STATE are fetched but neither compared nor marked.
db::Sql criticalInfo(ReportMode mode) {
    const QStringList columns = {"ADDR1", "CITY", "STATE", "ZIP", "SCHOOL", "GRADE"};
    QStringList marks = {marker(QStringLiteral("ADDR1"), true), marker(QStringLiteral("ZIP")),
                         marker(QStringLiteral("SCHOOL")), marker(QStringLiteral("GRADE"))};
    const QString select =
        QStringLiteral(
            "SELECT n.STUID, n.LASTNAME, n.FIRSTNAME, %1 AS STUNAME, %2, o.INT_STUID AS OLD_INT_STUID, "
            "%3 AS OLD_STUNAME, o.LASTNAME AS OLD_LASTNAME, o.FIRSTNAME AS OLD_FIRSTNAME, %4, %5 %6 ")
            .arg(name(QStringLiteral("n")), listOf(QStringLiteral("n"), columns), name(QStringLiteral("o")),
                 listOf(QStringLiteral("o"), columns, QStringLiteral("OLD_")),
                 marks.join(QStringLiteral(", ")), sides(mode));
    if (mode == ReportMode::Changed) {
        return db::Sql(select + QStringLiteral("WHERE n.PUPILSYNC_STATUS = 'C'"));
    }
    // Address and school are trimmed at both ends, so a leading blank is no difference here, while
    // ZIP and GRADE go through differs(), where it is one. A Null on either side again counts as
    // no difference.
    return db::Sql(select + QStringLiteral("WHERE UPPER(TRIM(n.ADDR1)) <> UPPER(TRIM(o.ADDR1)) OR ") +
                   differs(QStringLiteral("ZIP")) +
                   QStringLiteral(" OR UPPER(TRIM(n.SCHOOL)) <> UPPER(TRIM(o.SCHOOL)) OR ") +
                   differs(QStringLiteral("GRADE")));
}

db::Sql newStudents(ReportMode mode) {
    if (mode == ReportMode::Changed) {
        return db::Sql(
            QStringLiteral("SELECT STUID, LASTNAME, FIRSTNAME, %1 AS STUNAME, ADDR1, CITY, STATE, ZIP, "
                           "BIRTHDATE, PHONE, EMAIL, "
                           "ELIGIBILITY, SCHOOL, GRADE FROM STUDENT n WHERE PUPILSYNC_STATUS = 'N'")
                .arg(name(QStringLiteral("n"))));
    }
    // Keeps the download rows that found no student. The test for a blank number belongs in the ON
    // clause: there it only prevents a match, so a row without a number is listed as new, whereas
    // in the WHERE clause it would drop the row.
    return db::Sql(
        QStringLiteral("SELECT n.STUID, n.LASTNAME, n.FIRSTNAME, %1 AS STUNAME, n.MIDDLENAME, n.GRADE, "
                       "n.SCHOOL, n.ADDR1, n.CITY, "
                       "n.STATE, n.ZIP, n.PHONE, n.ELIGIBILITY, n.PARENT, n.EMERGCONTACT, n.EMERGPHONE, "
                       "n.GENDER, n.BIRTHDATE, "
                       "n.EMAIL, n.SPECIAL_NEEDS, n.HOME_STOP, n.LEAVE_UNATTENDED, n.BUSAIDE_RQD, "
                       "n.ETHNICITY, s.INT_STUID "
                       "FROM Conv_UpdStus n LEFT JOIN STUDENT s ON s.STUID = n.STUID AND n.STUID <> '' "
                       "WHERE s.INT_STUID IS NULL ORDER BY n.rowid")
            .arg(name(QStringLiteral("n"))));
}

// Takes no mode, since it needs the download table either way. A student whose STUID is Null
// equals no download row and so is listed as missing.
db::Sql missing() {
    // Inactive students first, as the report has always listed them.
    return db::Sql(
        QStringLiteral(
            "SELECT n.INT_STUID, n.STUID, n.LASTNAME, n.FIRSTNAME, %1 AS STUNAME, n.MIDDLENAME, n.SCHOOL, "
            "n.GRADE, "
            "n.ADDR1, n.ZIP, n.ACTIVE, n.UPDATE_STU, n.BIRTHDATE, n.ELIGIBILITY, n.PHONE, n.EMAIL, NULL AS "
            "NEWSTUID "
            "FROM STUDENT n WHERE NOT EXISTS (SELECT 1 FROM Conv_UpdStus c WHERE c.STUID = n.STUID) "
            "ORDER BY n.ACTIVE, n.SCHOOL, n.LASTNAME")
            .arg(name(QStringLiteral("n"))));
}

// Sets the student's stored ELIGIBLE and DOWNLOAD addresses against each other, in both modes. The
// inner joins leave out a student who lacks either, and only ADDR1 is compared, so a different ZIP
// alone lists nobody. Proposed adds the new download address for ActiveReport6 to print, and with
// it the condition that the student is in the download.
db::Sql addressChanged(ReportMode mode) {
    QString sql =
        QStringLiteral(
            "SELECT n.INT_STUID, n.STUID, n.FIRSTNAME, n.LASTNAME, %1 AS STUNAME, n.MIDDLENAME, n.SCHOOL, "
            "n.GRADE, "
            "n.PHONE, n.SPECIAL_NEEDS, n.HOME_STOP, n.ACTIVE, e.ADDR1 AS ELIGADDR1, e.ADDR2 AS ELIGADDR2, "
            "e.CITY AS ELIGCITY, e.STATE AS ELIGSTATE, e.ZIP AS ELIGZIP, w.ADDR1 AS DWNLDADDR1, w.ADDR2 AS "
            "DWNLDADDR2, "
            "w.CITY AS DWNLDCITY, w.STATE AS DWNLDSTATE, w.ZIP AS DWNLDZIP%2 FROM STUDENT n "
            "JOIN STU_ADDR e ON e.INT_STUID = n.INT_STUID AND e.PLACEKIND = 'ELIGIBLE' "
            "JOIN STU_ADDR w ON w.INT_STUID = n.INT_STUID AND w.PLACEKIND = 'DOWNLOAD'%3 "
            "WHERE %4 ORDER BY n.SCHOOL, n.LASTNAME, n.FIRSTNAME")
            .arg(name(QStringLiteral("n")),
                 mode == ReportMode::Proposed
                     ? QStringLiteral(", c.ADDR1 AS ADDR1, c.CITY AS CITY, c.ZIP AS ZIP")
                     : QString(),
                 mode == ReportMode::Proposed ? QStringLiteral(" JOIN Conv_UpdStus c ON c.STUID = n.STUID")
                                              : QString(),
                 differs(QStringLiteral("ADDR1"), QStringLiteral("e"), QStringLiteral("w")));
    return db::Sql(sql);
}

// The view supplies the key values and their count, and the join back to STUDENT turns each group
// into its single students. The keys must be columns of the chosen view.
db::Sql duplicates(const ReportChoice& c) {
    QStringList keys;
    QString view;
    QString order = QStringLiteral("s.LASTNAME, s.FIRSTNAME");
    switch (c.duplicates) {
        case DuplicateKind::FirstLastAddr1:
            keys = {"LASTNAME", "FIRSTNAME", "ADDR1"};
            break;
        case DuplicateKind::FirstLast:
            keys = {"LASTNAME", "FIRSTNAME"};
            break;
        case DuplicateKind::PhoneDOB:
            keys = {"PHONE", "BIRTHDATE"};
            order = QStringLiteral("s.PHONE, s.BIRTHDATE");
            break;
    }
    view = QStringLiteral("Qry_PUPILSYNC_Dup") +
           (c.duplicates == DuplicateKind::FirstLastAddr1 ? QStringLiteral("FirstLastAddr1")
            : c.duplicates == DuplicateKind::FirstLast    ? QStringLiteral("FirstLast")
                                                          : QStringLiteral("PhoneDOB"));
    // Plain equality never matches Null, so a student with a Null in one of the key columns is
    // left out of the list.
    QStringList join;
    QStringList handJoin;
    for (const QString& k : keys) {
        join << QStringLiteral("s.%1 = q.%1").arg(k);
        handJoin << QStringLiteral("h.%1 = q.%1").arg(k);
    }
    QString sql = QStringLiteral(
                      "SELECT q.\"Count\" AS \"Count\", s.STUID, s.LASTNAME, s.FIRSTNAME, s.ADDR1, s.PHONE, "
                      "s.ELIGIBILITY, s.SCHOOL, s.GRADE, s.SPECIAL_NEEDS, s.BIRTHDATE, s.ACTIVE FROM %1 q "
                      "JOIN STUDENT s ON %2 WHERE q.\"Count\" > 1")
                      .arg(view, join.join(QStringLiteral(" AND ")));
    // Tests the group, not the row: one member not created by the import is enough to list all of
    // them, imported ones included. A Null CREATEDBY counts as created by hand, so a pair of one
    // imported record and one with Null is shown whole.
    if (c.onlyHandCreated) {
        sql +=
            QStringLiteral(
                " AND EXISTS (SELECT 1 FROM STUDENT h WHERE %1 AND COALESCE(h.CREATEDBY, '') <> 'Pupilsync')")
                .arg(handJoin.join(QStringLiteral(" AND ")));
    }
    return db::Sql(sql + QStringLiteral(" ORDER BY ") + order);
}

}  // namespace

db::Sql updateReportQuery(const ReportChoice& c) {
    switch (c.kind) {
        case UpdateReportKind::StudentInfo:
            // The first list selects students and the second flags columns. Names, MIDDLENAME and
            // EMAIL are only in the first, so a student can be listed for one of them with no
            // marker set.
            return sideBySide(c.mode,
                              {"LASTNAME", "FIRSTNAME", "MIDDLENAME", "ADDR1", "ZIP", "PHONE", "EMAIL",
                               "SCHOOL", "GRADE", "BIRTHDATE", "PARENT", "EMERGPHONE", "EMERGCONTACT"},
                              {"ADDR1", "ZIP", "SCHOOL", "GRADE", "BIRTHDATE", "PHONE", "PARENT",
                               "EMERGCONTACT", "EMERGPHONE"});
        case UpdateReportKind::ContactInfo:
            // ADDR1 is marked because the layout prints it, but a changed address alone does not
            // bring a student into this report.
            return sideBySide(c.mode, {"PHONE", "PARENT", "EMERGPHONE", "EMERGCONTACT"},
                              {"ADDR1", "PHONE", "PARENT", "EMERGCONTACT", "EMERGPHONE"});
        case UpdateReportKind::CriticalInfo:
            return criticalInfo(c.mode);
        case UpdateReportKind::NewStudents:
            return newStudents(c.mode);
        case UpdateReportKind::AddressChanged:
            return addressChanged(c.mode);
        case UpdateReportKind::Missing:
            return missing();
        case UpdateReportKind::Duplicates:
            return duplicates(c);
    }
    return {};
}

// Names the work tables that the query for the same choice reads, and has to be kept in step with
// updateReportQuery(): a table left out here would let the query run against one that does not
// exist.
QStringList updateReportWorkTables(const ReportChoice& c) {
    switch (c.kind) {
        case UpdateReportKind::StudentInfo:
        case UpdateReportKind::ContactInfo:
        case UpdateReportKind::CriticalInfo:
            return c.mode == ReportMode::Changed ? QStringList{"TEMP_OLDStu"} : QStringList{"Conv_UpdStus"};
        case UpdateReportKind::NewStudents:
        case UpdateReportKind::AddressChanged:
            return c.mode == ReportMode::Changed ? QStringList{} : QStringList{"Conv_UpdStus"};
        case UpdateReportKind::Missing:
            return {"Conv_UpdStus"};
        case UpdateReportKind::Duplicates:
            return {};
    }
    return {};
}

// The names must be those of the layout table, since an unknown one yields empty XML.
QString updateReportLayoutName(const ReportChoice& c) {
    switch (c.kind) {
        case UpdateReportKind::StudentInfo:
            return QStringLiteral("ActiveReport1");
        case UpdateReportKind::CriticalInfo:
            return QStringLiteral("ActiveReport2");
        case UpdateReportKind::ContactInfo:
            return QStringLiteral("ActiveReport3");
        case UpdateReportKind::NewStudents:
            return QStringLiteral("ActiveReport4");
        case UpdateReportKind::Missing:
            return QStringLiteral("ActiveReport5");
        case UpdateReportKind::AddressChanged:
            // The one kind with a layout for each mode: ActiveReport6 has extra columns for the
            // new download address, which the Changed query does not return.
            return c.mode == ReportMode::Changed ? QStringLiteral("ActiveReport7")
                                                 : QStringLiteral("ActiveReport6");
        case UpdateReportKind::Duplicates:
            return QStringLiteral("ActiveReport8");
    }
    return {};
}

QString updateReportTitle(const ReportChoice& c) {
    return layoutTitle(updateReportLayoutName(c));
}

QString duplicateSubtitle(DuplicateKind kind) {
    switch (kind) {
        case DuplicateKind::FirstLastAddr1:
            return QStringLiteral("Same First Name, Last Name, and First Address Line");
        case DuplicateKind::FirstLast:
            return QStringLiteral("Same First and Last Names");
        case DuplicateKind::PhoneDOB:
            return QStringLiteral("Same Phone #'s and DOB");
    }
    return {};
}

// The connection serves only to look for the work tables; the report gets its rows through a data
// source of its own, opened from routingPath.
report::Document runUpdateReport(const QString& routingPath, db::Connection& routing,
                                 const ReportChoice& choice, const QString& districtName,
                                 const QDateTime& now) {
    const QString layoutName = updateReportLayoutName(choice);
    report::Report rpt(
        report::parseLayout(updateReportLayoutXml(layoutName), layoutName + QStringLiteral(".rpx")));
    // Stays true for a choice that needs no work table, such as Duplicates; one table not found is
    // enough to make it false.
    bool ready = true;
    for (const QString& table : updateReportWorkTables(choice)) {
        ready = ready && routing.hasTable(table);
    }
    if (ready) {
        auto source = std::make_shared<report::SqliteDataSource>();
        // The name must equal the dataSource attribute written into the layout XML.
        source->add(QStringLiteral("Routing"), routingPath);
        rpt.setDataSource(source);
        rpt.setSql(updateReportQuery(choice));
    } else {
        rpt.setRows({});  // no update yet: the headings without rows
    }
    rpt.control(QStringLiteral("DistName"))->setText(districtName);
    // ActiveReport2, ActiveReport6 and ActiveReport7 are laid out without a print date, so this
    // control can be absent.
    if (auto* date = rpt.control(QStringLiteral("txtDate"))) {
        date->setText(text::dateTimeText(now));
    }
    if (choice.kind == UpdateReportKind::Duplicates) {
        // Only ActiveReport8 has this control, and only this kind uses that layout; used without a
        // check, it depends on the two staying paired.
        rpt.control(QStringLiteral("SubTitle"))->setText(duplicateSubtitle(choice.duplicates));
    }
    report::Document pages = rpt.run();
    // Set after the run, because the document that carries the title is the run's result.
    pages.title = updateReportTitle(choice);
    return pages;
}

}  // namespace zv::studentimport
