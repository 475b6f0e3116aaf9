/*
 * Turns a search into the cells of the found-students list. One field table per layout drives both
 * the columns that readStudentList selects and the way StudentListCells converts them, while
 * studentListColumns holds the headings in a parallel list. The two must agree in number and
 * order, because cells meet their headings by position alone. Rows are read with a limit, resolved
 * by column name once and by index from then on.
 */
#include "students/search/student_list_layouts.h"

#include <optional>

#include "foundation/small_routines.h"
#include "platform/system/error.h"
#include "runs/stops/stop_search_window.h"

namespace zv::students {

namespace {

// How a field is shown (the list's own words: as stored, no-null text, no-null number, time text).
enum class Shown { AsStored, Text, Number, Time };

// `name` must be what the database calls the column that `source` selects: "STUDENT.ADDR1 AS
// MAIN_ADDR" comes back as MAIN_ADDR. If the two drift apart, StudentListCells throws at the first
// row.
struct Field {
    const char* name;    // the result column
    const char* source;  // what the list's own query selects for it
    Shown shown;
};

// The tables are built at the first call and live until the program ends, so the returned
// reference stays valid. INT_STUID comes last in each of them, because selectedStudent reads the
// id from the last cell. A field added here needs its heading at the same place in
// studentListColumns.
const std::vector<Field>& fieldsOf(StudentListLayout layout) {
    static const Field stuId{"STUID", "STUDENT.STUID", Shown::AsStored};
    static const Field lastName{"LASTNAME", "STUDENT.LASTNAME", Shown::AsStored};
    static const Field firstName{"FIRSTNAME", "STUDENT.FIRSTNAME", Shown::Text};
    static const Field mainAddr{"MAIN_ADDR", "STUDENT.ADDR1 AS MAIN_ADDR", Shown::Text};
    static const Field eligibility{"ELIGIBILITY", "STUDENT.ELIGIBILITY", Shown::Text};
    static const Field school{"SCHOOL", "STUDENT.SCHOOL", Shown::Text};
    static const Field grade{"GRADE", "STUDENT.GRADE", Shown::Text};
    // Shown as a number in the plain and special needs layouts; the trip layout has an entry of
    // its own that shows the same column as text.
    static const Field distance{"DISTSCHOOL", "STUDENT.DISTSCHOOL", Shown::Number};
    static const Field intStuId{"INT_STUID", "STUDENT.INT_STUID", Shown::AsStored};
    static const std::vector<Field> plain = {stuId,  lastName, firstName, mainAddr, eligibility,
                                             school, grade,    distance,  intStuId};
    static const std::vector<Field> specialNeeds = {
        stuId,
        lastName,
        firstName,
        mainAddr,
        eligibility,
        school,
        grade,
        {"CAREFLAG_CODE", "STU_CAREFLAG.CAREFLAG_CODE", Shown::Text},
        {"Comments", "STUDENT.SPECNEEDSCOMMENT AS Comments", Shown::Text},
        distance,
        intStuId};
    // ADDR1 is the trip address's line (STU_ADDR's); the student's own is MAIN_ADDR.
    static const std::vector<Field> tripType = {
        stuId,
        lastName,
        firstName,
        {"ADDR1", "STU_ADDR.ADDR1", Shown::Text},
        eligibility,
        school,
        grade,
        {"RIDEKIND", "STU_ADDR_RIDEKIND.RIDEKIND", Shown::Text},
        {"STOPID", "STOP.STOPID", Shown::Text},
        {"TIME_AT_STOP", "QRY_STOPRUNROUTE.TIME_AT_STOP", Shown::Time},
        {"VEHICLE", "QRY_STOPRUNROUTE.VEHICLE", Shown::Text},
        {"RUN", "QRY_STOPRUNROUTE.RUN", Shown::Text},
        {"DISTSCHOOL", "STUDENT.DISTSCHOOL", Shown::Text},
        intStuId};
    switch (layout) {
        case StudentListLayout::Plain:
            return plain;
        case StudentListLayout::SpecialNeeds:
            return specialNeeds;
        case StudentListLayout::TripType:
            return tripType;
    }
    // Reached only by a value outside the enumeration.
    return plain;
}

// Only AsStored takes the value as it comes, so a null there gives an empty cell; the other kinds
// go through a conversion of their own.
QString cellText(const QVariant& value, Shown shown) {
    switch (shown) {
        case Shown::AsStored:
            return value.toString();
        case Shown::Text:
            return NoNullString(value);
        case Shown::Number:
            return QString::number(NoNullNumber(value));
        case Shown::Time:
            return runs::searchStopTime(value);
    }
    return {};
}

}  // namespace

// Headings do not always follow the field names: the student's own address, MAIN_ADDR, is headed
// "Main Addr" in the plain layout but "Addr1" with special needs, while "Addr1" in the trip layout
// is the trip's address.
ui::ListColumns studentListColumns(StudentListLayout layout) {
    const ui::ListColumn id{"INT_STUID", 0, Qt::AlignLeft, true};
    const auto right = Qt::AlignRight;
    switch (layout) {
        case StudentListLayout::Plain:
            return {{"ID", 1700},
                    {"Last Name", 2550},
                    {"First Name"},
                    {"Main Addr", 3000},
                    {"Eligibility"},
                    {"School"},
                    {"Grade"},
                    {"Dist to School", 0, right},
                    id};
        case StudentListLayout::SpecialNeeds:
            return {{"ID", 1700},
                    {"Last Name", 2550},
                    {"First Name"},
                    {"Addr1", 3000},
                    {"Eligibility"},
                    {"School"},
                    {"Grade"},
                    {"SpecialNeed"},
                    {"Comment"},
                    {"Dist to School", 0, right},
                    id};
        case StudentListLayout::TripType:
            return {{"ID", 900},
                    {"Last Name", 1800},
                    {"First Name", 1200},
                    {"Addr1", 2500},
                    {"Eligibility", 1200},
                    {"School", 900},
                    {"Grade", 600},
                    {"Ridekind", 1850},
                    {"Stop", 900},
                    {"Time", 1000},
                    {"Vehicle", 1000},
                    {"Run"},
                    {"Dist to School", 0, right},
                    id};
    }
    return {};
}

// m_fields[i] is the result position of the layout's i-th field. A missing column is reported by
// name here, before a single cell is made, instead of showing up as a wrong or empty cell.
StudentListCells::StudentListCells(const db::Row& first, StudentListLayout layout) : m_layout(layout) {
    for (const Field& f : fieldsOf(layout)) {
        const QString name = QString::fromLatin1(f.name);
        const int at = first.indexOf(name);
        if (at < 0) {
            throw Error(ErrDatabase, QStringLiteral("The search has no column %1.").arg(name));
        }
        m_fields.push_back(at);
    }
}

// The row must come from the same SELECT as the first one, since the positions found there are
// used without another look at the names.
QStringList StudentListCells::operator()(const db::Row& row) const {
    const std::vector<Field>& fields = fieldsOf(m_layout);
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i) {
        cells << cellText(row.at(m_fields[i]), fields[i].shown);
    }
    return cells;
}

StudentListRows readStudentList(db::Connection& routing, const StudentSearchQuery& query) {
    // Only the columns the list shows, over the search's own FROM part; one row past the limit tells
    // whether the result was cut.
    QStringList sources;
    for (const Field& f : fieldsOf(query.layout)) {
        sources << QString::fromLatin1(f.source);
    }
    // The limit is filled in by a second arg call, which also scans the text already inserted.
    // That works because the FROM part holds no percent markers: typed values, with their
    // wildcards, travel as parameters.
    db::Sql sql(QStringLiteral("SELECT %1 %2 LIMIT %3")
                    .arg(sources.join(QStringLiteral(", ")), query.fromPart.text)
                    .arg(MaxListRows + 1),
                query.fromPart.params);
    StudentListRows out;
    std::optional<StudentListCells> cells;
    routing.forEach(sql, [&](const db::Row& r) {
        // The limit is 32769, so this is met at most once: row 32769 sets the flag and is not
        // kept.
        if (static_cast<int>(out.rows.size()) == MaxListRows) {
            out.cut = true;
            return;
        }
        // Made from the first row, as the column positions are known only then. An empty result
        // never gets here and returns an empty list.
        if (!cells) {
            cells.emplace(r, query.layout);
        }
        out.rows.push_back((*cells)(r));
    });
    return out;
}

QString overflowText(int shown) {
    return QStringLiteral(
               "Sorry, your selection returned too much data.  Only the first %1 rows will be displayed.  "
               "Please narrow your search and try again.")
        .arg(shown);
}

}  // namespace zv::students
