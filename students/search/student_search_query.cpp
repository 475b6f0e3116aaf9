/*
 * Turns the criteria of the search window into one SQL query, or into a refusal when an entry
 * cannot be used. The layout is settled first, since it decides which tables are joined; then
 * numbers and dates are checked, and only after that are conditions collected and the query put
 * together. Typed values are bound as parameters in the order of their question marks. The FROM
 * part, with conditions and sorting, stays apart from the select list, so that the list can put
 * its own columns before the same search.
 */
#include "students/search/student_search_query.h"

#include <QRegularExpression>

#include "platform/system/texts.h"

namespace zv::students {

namespace {

bool given(const QString& text) {
    return !text.trimmed().isEmpty();
}

// The student's address, city and zip get MAIN_ names because STU_ADDR has columns of the same
// names in this result, and rows are read by column name. In STUNAME, coalesce keeps one missing
// name from making the whole text null: a student without a first name comes out as the last name
// and a comma.
const char* const SelectList =
    "SELECT STUDENT.INT_STUID, STUDENT.STUID, STUDENT.LASTNAME, STUDENT.FIRSTNAME, STUDENT.ADDR1 AS "
    "MAIN_ADDR, "
    "STUDENT.CITY AS MAIN_CITY, STUDENT.ZIP AS MAIN_ZIP, STUDENT.ELIGIBILITY, STUDENT.SCHOOL, STUDENT.GRADE, "
    "STUDENT.PHONE, STUDENT.BIRTHDATE, STUDENT.PARENT, STUDENT.EMERGCONTACT, STUDENT.EMERGPHONE, "
    "STUDENT.ETHNICITY, STUDENT.GENDER, STUDENT.SPECIAL_NEEDS, STUDENT.HOME_STOP, STUDENT.LEAVE_UNATTENDED, "
    "STUDENT.ACTIVE, STUDENT.DISTSCHOOL, STUDENT.PUPILSYNC_STATUS, STUDENT.USER1, STUDENT.USER2, "
    "STUDENT.USER3, "
    "STUDENT.USER4, STUDENT.USER5, STUDENT.USERDT1, STUDENT.USERDT2, STU_ADDR.ADDRESSID, STU_ADDR.PLACEKIND, "
    "STU_ADDR.ADDR1, STU_ADDR.CITY, STU_ADDR.ZIP, STU_ADDR.XPOS, STU_ADDR.YPOS, STU_ADDR.CHANGEDBY, "
    "STU_ADDR.CHANGEDDT, trim(coalesce(STUDENT.LASTNAME, '')) || ', ' || trim(coalesce(STUDENT.FIRSTNAME, "
    "'')) "
    "AS STUNAME, STUDENT.EMAIL";

// Begins with a comma because it is appended to SelectList. Its columns need the joins of
// TripTypeFrom, so the two are used together.
const char* const TripTypeColumns =
    ", GRADE.AGETIER, STU_ADDR_RIDEKIND.RIDEKIND, STU_ADDR_RIDEKIND.INT_STOPID, STOP.STOPID, "
    "QRY_STOPRUNROUTE.TIME_AT_STOP, QRY_STOPRUNROUTE.RUN, QRY_STOPRUNROUTE.DESCRIPTION, "
    "QRY_STOPRUNROUTE.ROUTEID, "
    "QRY_STOPRUNROUTE.ROUTENAME, QRY_STOPRUNROUTE.VEHICLE";

// The trips with their stop and run, their address, their student and its grade: every join of the
// trip-type search, flattened.
const char* const TripTypeFrom =
    "FROM STUDENT INNER JOIN STU_ADDR ON STUDENT.INT_STUID = STU_ADDR.INT_STUID "
    "INNER JOIN STU_ADDR_RIDEKIND ON STU_ADDR.INT_STUID = STU_ADDR_RIDEKIND.INT_STUID "
    "AND STU_ADDR.ADDRESSID = STU_ADDR_RIDEKIND.ADDRESSID "
    "LEFT JOIN STOP ON STU_ADDR_RIDEKIND.INT_STOPID = STOP.INT_STOPID "
    "LEFT JOIN QRY_STOPRUNROUTE ON STU_ADDR_RIDEKIND.INT_STOPID = QRY_STOPRUNROUTE.INT_STOPID "
    "AND STU_ADDR_RIDEKIND.RIDEKIND = QRY_STOPRUNROUTE.RIDEKIND "
    "INNER JOIN GRADE ON STUDENT.GRADE = GRADE.GRADE";

bool anyTripCriterion(const StudentSearchCriteria& c) {
    return !c.ridekinds.isEmpty() || given(c.stopId) || c.withoutStop || c.stopAtDifferentSchool ||
           !c.run.isEmpty() || !c.vehicle.isEmpty();
}

// Collects conditions with their values. Both are added in one call, which keeps the n-th question
// mark in step with the n-th value; a condition without a question mark brings no value.
class Conditions {
public:
    void add(const QString& condition, const QVariantList& values = {}) {
        m_conditions << condition;
        m_values << values;
    }
    // "(COLUMN = ? OR COLUMN = ?)" with one value per code.
    void anyOf(const QString& column, const QStringList& codes) {
        // Two schools give "(STUDENT.SCHOOL = ? OR STUDENT.SCHOOL = ?)". The parentheses matter
        // because AND binds tighter than OR. An empty list would leave bare parentheses, which is
        // not valid SQL, so callers test for that first.
        QStringList alternatives;
        QVariantList values;
        for (const QString& code : codes) {
            alternatives << column + QStringLiteral(" = ?");
            values << code.trimmed();
        }
        add(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), values);
    }
    // Without conditions the text is empty, so no dangling WHERE is left; otherwise it starts with
    // a blank and can be appended directly.
    QString text() const {
        return m_conditions.isEmpty()
                   ? QString()
                   : QStringLiteral(" WHERE ") + m_conditions.join(QStringLiteral(" AND "));
    }
    const QVariantList& values() const { return m_values; }

private:
    QStringList m_conditions;
    QVariantList m_values;
};

std::optional<double> miles(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The tables only a trip-type search joins.
bool tripTable(const QString& field) {
    // The dot belongs to the prefix, so only the table of exactly that name matches: "STOP." does
    // not catch a table whose name merely starts with STOP.
    for (const char* table : {"STU_ADDR_RIDEKIND.", "STOP.", "QRY_STOPRUNROUTE."}) {
        if (field.startsWith(QLatin1String(table), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// Column names cannot be bound, so a field enters the SQL text only if it has the plain form
// TABLE.COLUMN. Fields of the trip tables are refused outside a trip search, where those tables
// are not joined.
QString orderBy(const std::array<StudentSortLevel, 3>& levels, bool tripType) {
    static const QRegularExpression column(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList parts;
    for (const StudentSortLevel& level : levels) {
        const QString field = level.field.trimmed();
        if (!column.match(field).hasMatch() || (!tripType && tripTable(field))) {
            // The first unusable level ends the sorting: with STUDENT.GRADE, nothing and
            // STUDENT.LASTNAME, only the grade is used.
            break;
        }
        parts << (level.descending ? field + QStringLiteral(" DESC") : field);
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

}  // namespace

// The full search without a row limit; readStudentList sets its own limit on the same FROM part.
db::Sql StudentSearchQuery::sql() const {
    return db::Sql(selectList + QLatin1Char(' ') + fromPart.text, fromPart.params);
}

// Trips go before special needs: one trip criterion, such as a run, is enough for the trip layout
// even when the special needs mode is on.
StudentListLayout layoutOf(const StudentSearchCriteria& c) {
    if (c.tripTypeMode || anyTripCriterion(c)) {
        return StudentListLayout::TripType;
    }
    return c.specialNeedsMode ? StudentListLayout::SpecialNeeds : StudentListLayout::Plain;
}

// Takes the part before the first colon: "12: North" gives "12", and a text without a colon is
// used whole.
QString vehicleNumber(const QString& comboText) {
    const qsizetype colon = comboText.indexOf(u':');
    return (colon < 0 ? comboText : comboText.left(colon)).trimmed();
}

std::variant<StudentSearchQuery, StudentSearchRefusal> buildStudentSearch(const StudentSearchCriteria& c) {
    const StudentListLayout layout = layoutOf(c);
    const bool tripType = layout == StudentListLayout::TripType;
    const bool specialNeeds = layout == StudentListLayout::SpecialNeeds;

    // Besides giving the user a clear message, this guarantees the single school that the stop
    // condition further down takes with front().
    if (tripType && c.stopAtDifferentSchool && c.schools.size() != 1) {
        return StudentSearchRefusal::DifferentSchoolNeedsOneSchool;
    }
    std::optional<double> from, to;
    // The assignment sits inside the test: a blank entry leaves `from` unset, which later means no
    // lower bound, and only a filled entry that is not a number is refused.
    if (given(c.distanceFrom) && !(from = miles(c.distanceFrom))) {
        return StudentSearchRefusal::DistanceFromNotANumber;
    }
    if (given(c.distanceTo) && !(to = miles(c.distanceTo))) {
        return StudentSearchRefusal::DistanceToNotANumber;
    }
    std::array<std::optional<QDate>, 2> userDates;
    for (int i = 0; i < 2; ++i) {
        if (!c.userDate[i].isEmpty() && !(userDates[i] = text::parseDate(c.userDate[i]))) {
            return i == 0 ? StudentSearchRefusal::UserDate1NotADate : StudentSearchRefusal::UserDate2NotADate;
        }
    }

    Conditions where;
    // Outside a trip search the join would give a row for each of the student's addresses, so it
    // is held to the eligible ones. A trip search takes the address that belongs to the trip.
    if (!tripType) {
        where.add(QStringLiteral("STU_ADDR.PLACEKIND = 'ELIGIBLE'"));
    }
    // Typed % and _ act as wildcards in the begins-with criteria, as users have always typed them.
    if (given(c.stuId)) {
        where.add(QStringLiteral("STUDENT.STUID = ?"), {c.stuId.trimmed()});
    }
    if (given(c.lastName)) {
        where.add(QStringLiteral("STUDENT.LASTNAME LIKE ?"), {c.lastName.trimmed() + QLatin1Char('%')});
    }
    if (given(c.firstName)) {
        where.add(QStringLiteral("STUDENT.FIRSTNAME LIKE ?"), {c.firstName.trimmed() + QLatin1Char('%')});
    }
    if (given(c.address)) {
        // Either the text may stand anywhere in the address, so "main" finds "12 MAIN ST", or the
        // address must begin with it. The first form uses instr, which takes % and _ literally.
        if (c.entireAddress) {
            where.add(QStringLiteral("instr(upper(STUDENT.ADDR1), upper(?)) > 0"), {c.address.trimmed()});
        } else {
            where.add(QStringLiteral("STUDENT.ADDR1 LIKE ?"), {c.address.trimmed() + QLatin1Char('%')});
        }
    }
    if (given(c.zip)) {
        where.add(QStringLiteral("STUDENT.ZIP = ?"), {c.zip.trimmed()});
    }
    if (!c.grade.isEmpty()) {
        where.add(QStringLiteral("STUDENT.GRADE = ?"), {c.grade.trimmed()});
    }
    // Remembered because it also decides on the GRADE join below; the condition names that table
    // and would fail without it.
    const bool byGradeGroup = !c.agetier.isEmpty();
    if (byGradeGroup) {
        where.add(QStringLiteral("GRADE.AGETIER = ?"), {c.agetier.trimmed()});
    }
    if (!c.schools.isEmpty()) {
        where.anyOf(QStringLiteral("STUDENT.SCHOOL"), c.schools);
    }
    if (!c.eligibility.isEmpty()) {
        where.add(QStringLiteral("STUDENT.ELIGIBILITY = ?"), {c.eligibility.trimmed()});
    }
    if (c.homeStop) {
        where.add(QStringLiteral("STUDENT.HOME_STOP = 1"));
    }
    if (c.specialNeeds) {
        where.add(QStringLiteral("STUDENT.SPECIAL_NEEDS = 1"));
    }
    // A zero coordinate counts as missing just like null, and one missing coordinate is enough.
    if (c.notOnMap) {
        where.add(QStringLiteral(
            "(STU_ADDR.XPOS IS NULL OR STU_ADDR.XPOS = 0 OR STU_ADDR.YPOS IS NULL OR STU_ADDR.YPOS = 0)"));
    }
    if (c.onMap) {
        // Only the x coordinate is tested.
        where.add(QStringLiteral("(STU_ADDR.XPOS IS NOT NULL AND STU_ADDR.XPOS <> 0)"));
    }
    if (c.activeOnly) {
        where.add(QStringLiteral("STUDENT.ACTIVE = 1"));
    }
    if (c.inactiveOnly) {
        where.add(QStringLiteral("STUDENT.ACTIVE = 0"));
    }
    // The array counts from 0 and the columns from 1: user[4] is compared with USER5.
    for (int i = 0; i < 5; ++i) {
        if (!c.user[i].isEmpty()) {
            where.add(QStringLiteral("STUDENT.USER%1 = ?").arg(i + 1), {c.user[i].trimmed()});
        }
    }
    // date() drops a time of day stored with the value, so the comparison is by calendar day.
    for (int i = 0; i < 2; ++i) {
        if (userDates[i]) {
            where.add(QStringLiteral("date(STUDENT.USERDT%1) = ?").arg(i + 1),
                      {text::isoDate(*userDates[i])});
        }
    }
    // Both bounds are inclusive: 1.5 to 3 finds students at exactly 1.5 and at exactly 3. A
    // student without a distance matches none of these conditions.
    if (from && to) {
        where.add(QStringLiteral("(STUDENT.DISTSCHOOL >= ? AND STUDENT.DISTSCHOOL <= ?)"), {*from, *to});
    } else if (from) {
        where.add(QStringLiteral("STUDENT.DISTSCHOOL >= ?"), {*from});
    } else if (to) {
        where.add(QStringLiteral("STUDENT.DISTSCHOOL <= ?"), {*to});
    }
    // "ALL" means students with some update status, not all students; those with a blank one are
    // left out. A text other than these three adds no condition.
    const QString status = c.updateStatus.trimmed().toUpper();
    if (status == QLatin1String("ALL")) {
        where.add(QStringLiteral("trim(coalesce(STUDENT.PUPILSYNC_STATUS, '')) <> ''"));
    } else if (status == QLatin1String("CHANGED")) {
        where.add(QStringLiteral("STUDENT.PUPILSYNC_STATUS = 'C'"));
    } else if (status == QLatin1String("NEW")) {
        where.add(QStringLiteral("STUDENT.PUPILSYNC_STATUS = 'N'"));
    }
    // Tests the mode, not the layout, so the condition also holds when a trip criterion has turned
    // the search into a trip search.
    if (c.specialNeedsMode) {
        where.add(QStringLiteral("STUDENT.SPECIAL_NEEDS = 1"));
    }
    // Tests the layout, because STU_CAREFLAG is joined only there. A student with two of the
    // chosen codes appears in two rows.
    if (specialNeeds && !c.careflags.isEmpty()) {
        where.anyOf(QStringLiteral("STU_CAREFLAG.CAREFLAG_CODE"), c.careflags);
    }
    if (tripType) {
        if (!c.ridekinds.isEmpty()) {
            where.anyOf(QStringLiteral("STU_ADDR_RIDEKIND.RIDEKIND"), c.ridekinds);
        }
        if (given(c.stopId)) {
            where.add(QStringLiteral("STOP.STOPID = ?"), {c.stopId.trimmed()});
        }
        // Zero and null both stand for a trip that has no stop.
        if (c.withoutStop) {
            where.add(
                QStringLiteral("(STU_ADDR_RIDEKIND.INT_STOPID = 0 OR STU_ADDR_RIDEKIND.INT_STOPID IS NULL)"));
        }
        // A trip without a stop has a null STOP.SCHOOL here, which the comparison does not match,
        // so such trips drop out.
        if (c.stopAtDifferentSchool) {
            where.add(QStringLiteral("(STOP.SCHOOL <> ?)"), {c.schools.front().trimmed()});
        }
        if (!c.run.isEmpty()) {
            where.add(QStringLiteral("QRY_STOPRUNROUTE.RUN = ?"), {c.run.trimmed()});
        }
        if (!c.vehicle.isEmpty()) {
            where.add(QStringLiteral("QRY_STOPRUNROUTE.VEHICLE = ?"), {vehicleNumber(c.vehicle)});
        }
    }

    StudentSearchQuery q;
    q.layout = layout;
    q.selectList = QString::fromLatin1(SelectList);
    QString fromText;
    // Select list and FROM text grow side by side: each column added to one needs its table joined
    // in the other.
    if (tripType) {
        q.selectList += QString::fromLatin1(TripTypeColumns);
        fromText = QString::fromLatin1(TripTypeFrom);
    } else {
        fromText =
            QStringLiteral("FROM STUDENT INNER JOIN STU_ADDR ON STUDENT.INT_STUID = STU_ADDR.INT_STUID");
        // The trip FROM text already joins GRADE, so the join is added only in this branch.
        if (byGradeGroup) {
            q.selectList += QStringLiteral(", GRADE.AGETIER");
            fromText += QStringLiteral(" INNER JOIN GRADE ON STUDENT.GRADE = GRADE.GRADE");
        }
        if (specialNeeds) {
            q.selectList +=
                QStringLiteral(", STU_CAREFLAG.CAREFLAG_CODE, STUDENT.SPECNEEDSCOMMENT AS Comments");
            // A left join, so students with the special needs mark but no code still appear,
            // unless codes were chosen above.
            fromText +=
                QStringLiteral(" LEFT JOIN STU_CAREFLAG ON STUDENT.INT_STUID = STU_CAREFLAG.INT_STUID");
        }
    }
    // The values come from the conditions alone, as neither the joins nor the sorting contain a
    // question mark.
    q.fromPart = db::Sql(fromText + where.text() + orderBy(c.sort, tripType), where.values());
    return q;
}

// The two distance refusals share one message, and so do the two dates, so the user is told the
// expected form but not which box was meant.
RefusalMessage refusalMessage(StudentSearchRefusal refusal) {
    switch (refusal) {
        case StudentSearchRefusal::DifferentSchoolNeedsOneSchool:
            return {QStringLiteral("Sorry, you must select one school (and one school only) from the List of "
                                   "Schools on the General tab before looking for Students with Stops at a "
                                   "Different School."),
                    QStringLiteral("School Must Be Selected")};
        case StudentSearchRefusal::DistanceFromNotANumber:
        case StudentSearchRefusal::DistanceToNotANumber:
            return {QStringLiteral("Please type the distance to school as a number of miles, such as 1.5."),
                    QStringLiteral("Dist to School")};
        case StudentSearchRefusal::UserDate1NotADate:
        case StudentSearchRefusal::UserDate2NotADate:
            return {QStringLiteral("Please type the date as month/day/year, such as 9/2/2025."),
                    QStringLiteral("Invalid Date")};
    }
    return {};
}

}  // namespace zv::students
