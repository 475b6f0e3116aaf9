/*
 * Copies students and their trips from the routing database into three tables of the work
 * database, for the reports or for the export. Static column tables steer it: insert statements
 * and value lists are built by walking the same table, so names and values stay in step. The
 * report path reduces a selection to distinct ids, then reads students and trips in chunks and
 * writes them student by student. The export path writes the found students in chunks, then
 * streams the trips of all students. Either path clears and refills the tables in one transaction.
 */
#include "reports/students/student_work_tables.h"

#include <QHash>
#include <QSet>
#include <array>
#include <functional>
#include <vector>

#include "foundation/small_routines.h"
#include "reports/preparation/run_preparation.h"

namespace zv::reports {

namespace {

// Students are read and their trips queried this many at a time.
constexpr size_t ChunkSize = 500;

const QColor RetrievingColour{0xff, 0xff, 0x00};

// A column of the trip tables: the trip query's column, the table's column after the prefix ("do",
// "pu"; none for the shared ones), and whether the export writes it too.
struct TripColumn {
    // Looked up by name in the trip row, so it must be a column name or alias that
    // studentTripQuery() selects; STOP.ADDR1, for example, is found as STOPADDR1.
    const char* query;
    const char* table;
    // With this set, "Time" becomes doTime in StuStopTimes_do and puTime in StuStopTimes_pu;
    // INT_STUID and CATEGORY have the same name in both tables.
    bool prefixed;
    bool exported;
};

// A row added here reaches the insert and the bound values together, but the work tables must
// already have the column, under both prefixes if it is prefixed.
constexpr TripColumn TripColumns[] = {
    {"INT_STOPID", "INT_STOPID", true, true},
    {"INT_STUID", "INT_STUID", false, true},
    {"ADDRESSID", "Addressid", true, true},
    {"RIDEKIND", "Ridekind", true, true},
    {"ID", "ID", true, true},
    {"TIME_AT_STOP", "Time", true, true},
    {"RUN", "RUN", true, true},
    {"VEHICLE", "VEHICLE", true, true},
    {"STOPID", "STOPID", true, true},
    {"STOPADDR1", "STOPADDR1", true, true},
    {"STOPCITY", "STOPCITY", true, true},
    {"STOPSTATE", "STOPSTATE", true, true},
    {"STOPZIP", "STOPZIP", true, true},
    {"DESCRIPTION", "STOPDESC", true, true},
    {"CUM_TIME", "CUMTIME", true, false},
    {"CUM_MILES", "CUMMILES", true, false},
    {"CATEGORY", "CATEGORY", false, true},
    {"PLACEKIND", "Placekind", true, true},
    {"STUADDR1", "STUADDR1", true, true},
    {"STUADDR2", "STUADDR2", true, true},
    {"STUCITY", "STUCITY", true, true},
    {"STUSTATE", "STUSTATE", true, true},
    {"STUZIP", "STUZIP", true, true},
    {"RUNDESC", "RUNDESC", true, false},
    {"LEGCLAN", "LEGCLAN", true, false},
    {"RUNAREAMARK", "RUNAREAMARK", true, false},
    {"RUNCOMMENT", "RUNCOMMENT", true, false},
    {"ROUTEID", "ROUTEID", true, false},
    {"ROUTENAME", "ROUTENAME", true, false},
    {"PATHCLAN", "PATHCLAN", true, false},
    {"ROUTEAREAMARK", "ROUTEAREAMARK", true, false},
    {"ROUTECOMMENT", "ROUTECOMMENT", true, false},
    {"DRIVERLASTNAME", "DRIVERLASTNAME", true, false},
    {"DRIVERFIRSTNAME", "DRIVERFIRSTNAME", true, false},
    {"DRIVERRPTNAME", "DRIVERRPTNAME", true, false},
};

// These names serve for the query's columns and the tables' columns alike, without prefix. They
// stand apart from TripColumns because their values are turned into 1 or 0 before they are
// written.
constexpr std::array<const char*, 5> Weekdays = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"};

// The columns of TempSelStus, in the table's order: each with the column of the STUDENT row (read
// with the school's name) that fills it, nullptr for the display name "Last, First", and whether the
// export writes it too.
struct StudentColumn {
    const char* table;
    const char* source;
    bool exported;
};

constexpr StudentColumn StudentColumns[] = {
    {"INT_STUID", "INT_STUID", true},
    {"StuID", "StuID", true},
    {"LastName", "LastName", true},
    {"FirstName", "FirstName", true},
    {"MIDDLENAME", "MIDDLENAME", true},
    {"StuName", nullptr, false},
    {"ADDR1", "ADDR1", true},
    {"ADDR2", "ADDR2", true},
    {"CITY", "CITY", true},
    {"state", "state", true},
    {"ZIP", "ZIP", true},
    {"Phone", "Phone", true},
    {"EMAIL", "EMAIL", true},
    {"Eligibility", "Eligibility", true},
    {"School", "School", true},
    {"SchoolName", "zvSCHOOLNAME", false},
    {"GRADE", "GRADE", true},
    {"SPECIAL_NEEDS", "SPECIAL_NEEDS", true},
    {"HOME_STOP", "HOME_STOP", true},
    {"Leave_UnAttended", "Leave_UnAttended", true},
    {"gender", "gender", true},
    {"BIRTHDATE", "BIRTHDATE", true},
    {"USER1", "USER1", true},
    {"USER2", "USER2", true},
    {"USER3", "USER3", true},
    {"USER4", "USER4", true},
    {"USER5", "USER5", true},
    {"USERDT1", "USERDT1", true},
    {"USERDT2", "USERDT2", true},
    {"COMMENT", "COMMENT", true},
    {"SPECNEEDSCOMMENT", "SPECNEEDSCOMMENT", true},
    {"Parent", "Parent", true},
    {"EMERGCONTACT", "EMERGCONTACT", true},
    {"EMERGPHONE", "EMERGPHONE", true},
    {"ethnicity", "ethnicity", true},
    {"ACTIVE", "ACTIVE", true},
    {"DISTSCHOOL", "DISTSCHOOL", false},
};

// One mark for each value to bind: 3 gives "?, ?, ?". A count of 0 gives an empty string, so a
// caller building IN (...) needs at least one id; forEachChunk() never hands out an empty chunk.
QString placeholders(size_t count) {
    QStringList marks;
    for (size_t i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Table and column names go into the text as they stand and must come from the constants above;
// only the values are bound. Table T with columns A and B gives INSERT INTO T (A, B) VALUES (?,
// ?).
QString insertStatement(const QString& table, const QStringList& columns) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), placeholders(size_t(columns.size())));
}

// The insert of one trip table and the row values for it, from a trip query row.
class TripWriter {
public:
    // The column list is settled here once, and write() must add its values in exactly this order:
    // the chosen TripColumns, the five weekdays, then the frequency. Both sides apply the same
    // exported test, so the counts match for either value of report.
    TripWriter(int category, bool report) : m_report(report) {
        const QString prefix = category == DropoffCategory ? QStringLiteral("do") : QStringLiteral("pu");
        m_table = QStringLiteral("StuStopTimes_") + prefix;
        QStringList columns;
        for (const TripColumn& column : TripColumns) {
            if (!report && !column.exported)
                continue;
            columns << (column.prefixed ? prefix : QString()) + QLatin1String(column.table);
        }
        for (const char* day : Weekdays)
            columns << QLatin1String(day);
        columns << prefix + QStringLiteral("FREQUENCY");
        m_insert = insertStatement(m_table, columns);
    }

    const QString& table() const { return m_table; }

    void write(db::Connection& work, const db::Row& trip) const {
        QVariantList values;
        for (const TripColumn& column : TripColumns) {
            if (m_report || column.exported)
                values << trip.value(QLatin1String(column.query));
        }
        // A weekday the trip does not run on keeps the column's default.
        for (const char* day : Weekdays)
            values << (isSet(trip.value(QLatin1String(day))) ? 1 : 0);
        values << studentTripFrequency(trip.value("MONDAY"), trip.value("TUESDAY"), trip.value("WEDNESDAY"),
                                       trip.value("THURSDAY"), trip.value("FRIDAY"));
        work.execute(db::Sql(m_insert, values));
    }

    // Null and 0 are not set and any other number is, so -1 counts like 1. Text that is not a
    // number converts to 0 and is not set either. Public because studentTripFrequency() uses it
    // from outside the class.
    static bool isSet(const QVariant& flag) { return !flag.isNull() && flag.toLongLong() != 0; }

private:
    bool m_report;
    QString m_table;
    QString m_insert;
};

// Must run inside the caller's open transaction: otherwise a failure while refilling would leave
// the old rows gone.
void emptyTables(db::Connection& work) {
    work.execute("DELETE FROM TempSelStus");
    work.execute("DELETE FROM StuStopTimes_do");
    work.execute("DELETE FROM StuStopTimes_pu");
}

// The distinct students of a selection, in the order of their first row.
std::vector<qint64> selectionStudents(AppContext& ctx, const db::Sql& selection) {
    std::vector<qint64> students;
    if (selection.text.trimmed().isEmpty())
        return students;
    QSet<qint64> seen;
    ctx.connection(Database::Zivavid).forEach(selection, [&](const db::Row& row) {
        const qint64 id = NoNullInteger(row.value("INT_STUID"));
        // Id 0 is dropped along with the repeats: rows with 7, 3, 7, 0 give 7, 3.
        if (id != 0 && !seen.contains(id)) {
            seen.insert(id);
            students.push_back(id);
        }
    });
    return students;
}

QVariantList idList(std::span<const qint64> ids) {
    QVariantList list;
    list.reserve(qsizetype(ids.size()));
    for (qint64 id : ids)
        list << id;
    return list;
}

// The STUDENT rows of a chunk of ids, with the school's name or "NOT FOUND" (no school of that
// code, or none at all), by key.
QHash<qint64, db::Row> studentRows(AppContext& ctx, std::span<const qint64> chunk) {
    QHash<qint64, db::Row> rows;
    // The CASE tests SCHOOL.SCHOOL, the key, and not the name: a school that exists but has a Null
    // name gives Null here, not 'NOT FOUND'. The hash loses the order of the ids, so callers walk
    // the chunk and look each row up.
    ctx.connection(Database::Zivavid)
        .forEach(
            db::Sql(QStringLiteral("SELECT STUDENT.*, CASE WHEN SCHOOL.SCHOOL IS NULL THEN 'NOT FOUND' "
                                   "ELSE SCHOOL.SCHOOLNAME END AS zvSCHOOLNAME FROM STUDENT LEFT JOIN "
                                   "SCHOOL ON SCHOOL.SCHOOL = STUDENT.SCHOOL WHERE STUDENT.INT_STUID IN (%1)")
                        .arg(placeholders(chunk.size())),
                    idList(chunk)),
            [&](const db::Row& row) { rows.insert(row.integer("INT_STUID"), row); });
    return rows;
}

// The trips of one category of a chunk of ids, by student.
QHash<qint64, db::Rows> studentTrips(AppContext& ctx, int category, std::span<const qint64> chunk) {
    // Rows arrive ordered by address, trip type and entry within a student, and push_back keeps
    // that order. A student without trips has no key at all, and value(id) then gives the caller
    // an empty list.
    QHash<qint64, db::Rows> trips;
    ctx.connection(Database::Zivavid)
        .forEach(
            db::Sql(studentTripQuery(category, QStringLiteral("IN (%1)").arg(placeholders(chunk.size()))),
                    idList(chunk)),
            [&](const db::Row& row) { trips[row.integer("INT_STUID")].push_back(row); });
    return trips;
}

// The ids a chunk at a time, so that a large selection is read in a few queries and never held whole.
void forEachChunk(std::span<const qint64> ids, const std::function<void(std::span<const qint64>)>& visit) {
    // 1200 ids are visited as 500, 500 and 200. The last chunk is cut to what is left, and no ids
    // means no visit at all.
    for (size_t start = 0; start < ids.size(); start += ChunkSize)
        visit(ids.subspan(start, std::min(ChunkSize, ids.size() - start)));
}

// The columns of TempSelStus that the report preparation (all) or the export fills.
QStringList studentColumnNames(bool report) {
    QStringList names;
    for (const StudentColumn& column : StudentColumns) {
        if (report || column.exported)
            names << QLatin1String(column.table);
    }
    return names;
}

// Must pass over the same columns as studentColumnNames() for the same report flag, since the
// insert matches values to names by position alone.
QVariantList studentValues(const db::Row& student, bool report) {
    QVariantList values;
    for (const StudentColumn& column : StudentColumns) {
        if (!report && !column.exported)
            continue;
        // The display name joins the trimmed parts, " Smith " and "Ann" giving "Smith, Ann"; the
        // comma is written even when a part is empty.
        if (column.source)
            values << student.value(QLatin1String(column.source));
        else
            values << NoNullString(student.value("LASTNAME")).trimmed() + QStringLiteral(", ") +
                          NoNullString(student.value("FIRSTNAME")).trimmed();
    }
    return values;
}

}  // namespace

// Answers from the fixed list and not from the database, and counts the columns the export leaves
// out, StuName among them.
bool isTempSelStusColumn(const QString& column) {
    for (const StudentColumn& known : StudentColumns) {
        if (column.compare(QLatin1String(known.table), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An inner join drops a trip whose address, trip type or stop is missing; the left joins keep it
// when only the stop's entry, run, route or driver is, with Null in those columns. A stop with
// entries on two runs for the trip type gives two rows. The ifnull calls matter because joining
// text with Null gives Null in SQL.
QString studentTripQuery(int category, const QString& studentCondition) {
    QString sql = QStringLiteral(
        "SELECT STU_ADDR_RIDEKIND.INT_STOPID, STU_ADDR_RIDEKIND.INT_STUID, STU_ADDR_RIDEKIND.ADDRESSID, "
        "STU_ADDR_RIDEKIND.RIDEKIND, STOP_RIDEKIND.ID, STOP_RIDEKIND.TIME_AT_STOP, STOP_RIDEKIND.RUN, "
        "STOP_RIDEKIND.CUM_TIME, STOP_RIDEKIND.CUM_MILES, ROUTE.VEHICLE, STOP.STOPID, STOP.DESCRIPTION, "
        "STOP.ADDR1 AS STOPADDR1, STOP.CITY AS STOPCITY, STOP.STATE AS STOPSTATE, STOP.ZIP AS STOPZIP, "
        "RIDEKIND.CATEGORY, STU_ADDR.PLACEKIND, STU_ADDR.ADDR1 AS STUADDR1, STU_ADDR.ADDR2 AS STUADDR2, "
        "STU_ADDR.CITY AS STUCITY, STU_ADDR.STATE AS STUSTATE, STU_ADDR.ZIP AS STUZIP, "
        "STU_ADDR_RIDEKIND.MONDAY, STU_ADDR_RIDEKIND.TUESDAY, STU_ADDR_RIDEKIND.WEDNESDAY, "
        "STU_ADDR_RIDEKIND.THURSDAY, STU_ADDR_RIDEKIND.FRIDAY, RUN.DESCRIPTION AS RUNDESC, RUN.LEGCLAN, "
        "RUN.AREAMARK AS RUNAREAMARK, RUN.COMMENT AS RUNCOMMENT, ROUTE.ROUTEID, ROUTE.ROUTENAME, "
        "ROUTE.PATHCLAN, ROUTE.AREAMARK AS ROUTEAREAMARK, ROUTE.COMMENT AS ROUTECOMMENT, "
        "EMPLOYEE.LASTNAME AS DRIVERLASTNAME, EMPLOYEE.FIRSTNAME AS DRIVERFIRSTNAME, "
        "ifnull(EMPLOYEE.FIRSTNAME, '') || ' ' || ifnull(EMPLOYEE.LASTNAME, '') AS DRIVERRPTNAME "
        "FROM STU_ADDR_RIDEKIND "
        "INNER JOIN STU_ADDR ON STU_ADDR.INT_STUID = STU_ADDR_RIDEKIND.INT_STUID "
        "AND STU_ADDR.ADDRESSID = STU_ADDR_RIDEKIND.ADDRESSID "
        "INNER JOIN RIDEKIND ON RIDEKIND.RIDEKIND = STU_ADDR_RIDEKIND.RIDEKIND "
        "INNER JOIN STOP ON STOP.INT_STOPID = STU_ADDR_RIDEKIND.INT_STOPID "
        "LEFT JOIN STOP_RIDEKIND ON STOP_RIDEKIND.INT_STOPID = STU_ADDR_RIDEKIND.INT_STOPID "
        "AND STOP_RIDEKIND.RIDEKIND = STU_ADDR_RIDEKIND.RIDEKIND "
        "LEFT JOIN RUN ON RUN.RUN = STOP_RIDEKIND.RUN "
        "LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID "
        "LEFT JOIN EMPLOYEE ON EMPLOYEE.EMPNUM = ROUTE.EMPNUM "
        "WHERE ifnull(STU_ADDR_RIDEKIND.INT_STOPID, 0) <> 0 AND RIDEKIND.CATEGORY = ");
    sql += QString::number(category);
    // The condition is joined on unchanged, so callers pass fixed text with marks and bind the
    // ids: category 1 and "= ?" end the WHERE with CATEGORY = 1 AND STU_ADDR_RIDEKIND.INT_STUID =
    // ?. Those marks are the query's only parameters.
    if (!studentCondition.trimmed().isEmpty())
        sql += QStringLiteral(" AND STU_ADDR_RIDEKIND.INT_STUID ") + studentCondition;
    sql += QStringLiteral(
        " ORDER BY STU_ADDR_RIDEKIND.INT_STUID, STU_ADDR_RIDEKIND.ADDRESSID, STU_ADDR_RIDEKIND.RIDEKIND, "
        "STOP_RIDEKIND.ID");
    return sql;
}

QString studentTripFrequency(const QVariant& monday, const QVariant& tuesday, const QVariant& wednesday,
                             const QVariant& thursday, const QVariant& friday) {
    const bool days[5] = {TripWriter::isSet(monday), TripWriter::isSet(tuesday), TripWriter::isSet(wednesday),
                          TripWriter::isSet(thursday), TripWriter::isSet(friday)};
    return weekdayLetters(days);
}

void Prep_TempSelStus(AppContext& ctx, const db::Sql& selection, StatusWindow* status) {
    if (status) {
        status->setStatusText(QStringLiteral("Retrieving Student Information for Report..."),
                              RetrievingColour);
        status->setOverallProgress(0);
        status->setStepProgress(0);
    }
    // The ids are read before the transaction opens and before anything is deleted, so a selection
    // that fails to run leaves the tables untouched.
    const std::vector<qint64> ids = selectionStudents(ctx, selection);

    const QString insertStudent = insertStatement(QStringLiteral("TempSelStus"), studentColumnNames(true));
    const TripWriter dropoffWriter(DropoffCategory, true);
    const TripWriter pickupWriter(PickupCategory, true);

    db::Connection& work = ctx.connection(Database::Work);
    db::Transaction transaction(work);
    emptyTables(work);
    // total counts the ids selected, n the students found. With 200 selected and 3 of them deleted
    // meanwhile, the last text reads 197 of 200 and the overall progress ends at 98.5.
    const qint64 total = qint64(ids.size());
    qint64 n = 0;
    forEachChunk(ids, [&](std::span<const qint64> chunk) {
        // Three queries serve a whole chunk, so 500 students cost three reads and not 1500; the
        // loop below only looks up by id.
        const QHash<qint64, db::Row> students = studentRows(ctx, chunk);
        const QHash<qint64, db::Rows> dropoffs = studentTrips(ctx, DropoffCategory, chunk);
        const QHash<qint64, db::Rows> pickups = studentTrips(ctx, PickupCategory, chunk);
        for (qint64 id : chunk) {
            const auto found = students.constFind(id);
            if (found == students.constEnd())
                continue;  // deleted since the selection was made
            const db::Row& student = *found;
            ++n;
            if (status)
                status->setStepProgress(0);
            work.execute(db::Sql(insertStudent, studentValues(student, true)));
            if (status) {
                status->setOverallProgress(double(n) / double(total) * 100.0);
                status->setStatusText(QStringLiteral("Retrieving Student Information for Report...Processing "
                                                     "Student #:  %1 of  %2 selected.")
                                          .arg(n)
                                          .arg(total));
            }
            for (const db::Row& trip : dropoffs.value(id))
                dropoffWriter.write(work, trip);
            if (status)
                status->setStepProgress(50);
            for (const db::Row& trip : pickups.value(id))
                pickupWriter.write(work, trip);
            if (status)
                status->setStepProgress(100);
        }
    });
    transaction.commit();
}

void exportStudentTables(AppContext& ctx, std::span<const qint64> foundStudents) {
    // Returns before emptyTables(), which is what keeps the tables' present rows when the search
    // found nobody.
    if (foundStudents.empty())
        return;
    std::vector<qint64> ids;
    QSet<qint64> seen;
    for (qint64 id : foundStudents) {
        if (id != 0 && !seen.contains(id)) {
            seen.insert(id);
            ids.push_back(id);
        }
    }
    const QString insertStudent = insertStatement(QStringLiteral("TempSelStus"), studentColumnNames(false));

    db::Connection& routing = ctx.connection(Database::Zivavid);
    db::Connection& work = ctx.connection(Database::Work);
    db::Transaction transaction(work);
    emptyTables(work);
    forEachChunk(ids, [&](std::span<const qint64> chunk) {
        const QHash<qint64, db::Row> students = studentRows(ctx, chunk);
        for (qint64 id : chunk) {
            const auto found = students.constFind(id);
            if (found != students.constEnd())  // a student deleted since the search is left out
                work.execute(db::Sql(insertStudent, studentValues(*found, false)));
        }
    });
    // Every student's trips, as the export always wrote them.
    for (int category : {DropoffCategory, PickupCategory}) {
        const TripWriter writer(category, false);
        // No condition, so no values to bind, and the rows go from one connection straight to the
        // other without being collected. The trips include those of students who are not in
        // TempSelStus.
        routing.forEach(db::Sql(studentTripQuery(category)),
                        [&](const db::Row& trip) { writer.write(work, trip); });
    }
    transaction.commit();
}

}  // namespace zv::reports
