/*
 * Decides whether a school may be saved, recoded or deleted, and words the messages for a refusal.
 * Nothing here opens a window or queries the database itself: what is stored is asked through
 * SchoolFacts or passed in as counts. A check returns the first problem it meets, or nothing when
 * the action may go ahead. A problem carries its text and title and, where one field is to blame,
 * the name of that field.
 */
#include "places/schools/school_rules.h"

namespace zv::places {

std::array<QString, 6> defaultBellDescriptions() {
    return {QStringLiteral("AM Bell"),
            QStringLiteral("PM Bell"),
            QStringLiteral("AM Kindergarten Release"),
            QStringLiteral("PM Kindergarten Start"),
            QString(),
            QString()};
}

// A zero in either coordinate counts as no position, so (0, 41.5) is not located. The presence
// tests come first because an empty optional must not be dereferenced.
bool isLocated(const std::optional<double>& x, const std::optional<double>& y) {
    return x && y && *x != 0 && *y != 0;
}

// The comparison is exact: a different case or a trailing blank already counts as a change.
bool codeChanged(const QString& typed, const QString& storedCode) {
    return typed != storedCode;
}

// A new school always writes its flag; a stored one only when the flag differs from the last save,
// so active before and active now writes nothing.
bool writesActive(bool isNew, bool active, bool lastSavedActive) {
    return isNew || active != lastSavedActive;
}

std::optional<SchoolProblem> checkSchoolCode(const QString& code, const SchoolFacts& facts) {
    if (code.trimmed().isEmpty()) {
        return SchoolProblem{QStringLiteral("Please enter the school code."),
                             QStringLiteral("School Code is Required"), QStringLiteral("txtSchool")};
    }
    // Looks up the trimmed code, so " 12 " collides with a stored "12".
    if (facts.codeExists(code.trimmed())) {
        return SchoolProblem{
            QStringLiteral("Oops, the school code you entered is not unique.  Please enter a unique code."),
            QStringLiteral("School Code is not Unique"), QStringLiteral("txtSchool")};
    }
    return std::nullopt;
}

// Stops at the first problem, in the order address, code, dependants, name. With both address and
// name empty, the user hears about the address first and about the name on the next try.
std::optional<SchoolProblem> checkSchool(const SchoolRecord& school, const QString& storedCode,
                                         const SchoolFacts& facts) {
    if (school.addr1.trimmed().isEmpty()) {
        return SchoolProblem{QStringLiteral("Please enter the school's eligibility street address."),
                             QStringLiteral("First Line of Address is Required"), QStringLiteral("txtADDR1")};
    }
    const bool isNew = storedCode.isEmpty();
    // An unchanged code is not looked up, because the school would find its own stored code and be
    // reported as not unique.
    if (isNew || codeChanged(school.school, storedCode)) {
        if (auto problem = checkSchoolCode(school.school, facts)) {
            return problem;
        }
    }
    // Students and stops are counted under the stored code, the one they still refer to. A new
    // school has none to lose and skips this.
    if (!isNew && codeChanged(school.school, storedCode)) {
        const QString title = QStringLiteral("UNABLE TO CHANGE SCHOOL CODE");
        if (const int students = facts.studentsOf(storedCode); students > 0) {
            // The count fills %1 first and the code goes in last, so a percent sign within the
            // code is not taken for a placeholder.
            return SchoolProblem{
                QStringLiteral("Sorry, you can not change the school code if students are assigned "
                               "to it.  There are %1 students still assigned to %2.")
                    .arg(students)
                    .arg(storedCode),
                title, QStringLiteral("txtSchool"), true};
        }
        if (const int stops = facts.stopsOf(storedCode); stops > 0) {
            return SchoolProblem{
                QStringLiteral("Sorry, you can not change the school code if stops are assigned to "
                               "it.  There are %1 stops still assigned to %2.")
                    .arg(stops)
                    .arg(storedCode),
                title, QStringLiteral("txtSchool"), true};
        }
    }
    if (school.name.trimmed().isEmpty()) {
        return SchoolProblem{QStringLiteral("Please enter the school's name."),
                             QStringLiteral("School Name is Required"), QStringLiteral("txtSchoolName")};
    }
    return std::nullopt;
}

namespace {

// `thing` goes into both text and title: "Trip Type" gives the title "Trip Type Not Found". The
// field name stays empty, as no input is at fault.
SchoolProblem deletedMeanwhile(const QString& thing) {
    return SchoolProblem{QStringLiteral("Oops, this %1 is no longer in the database; another user may have "
                                        "deleted it.  Nothing was saved.")
                             .arg(thing),
                         QStringLiteral("%1 Not Found").arg(thing), QString()};
}

}  // namespace

SchoolProblem gradeGroupGone() {
    return deletedMeanwhile(QStringLiteral("Grade Group"));
}

// Unlike gradeGroupGone, this is for a group that may still exist but has lost its link to the
// school.
SchoolProblem gradeGroupOffSchool() {
    return SchoolProblem{QStringLiteral("Oops, this Grade Group is no longer assigned to the school; another "
                                        "user may have removed it.  Nothing was saved."),
                         QStringLiteral("Grade Group Not Assigned"), QString()};
}

SchoolProblem tripTypeGone() {
    return deletedMeanwhile(QStringLiteral("Trip Type"));
}

// The caller supplies the counts. Students are reported before stops, so with 3 students and 2
// stops the message speaks only of the 3 students; the stops come up once no students are left.
std::optional<SchoolProblem> checkSchoolDelete(const QString& code, int students, int stops) {
    const QString title = QStringLiteral("UNABLE TO DELETE");
    if (students > 0) {
        return SchoolProblem{
            QStringLiteral("Sorry, you can not delete a school if students are still assigned to "
                           "it.  There are %1 students still assigned to %2.")
                .arg(students)
                .arg(code),
            title, QString()};
    }
    if (stops > 0) {
        return SchoolProblem{
            QStringLiteral("Sorry, you can not delete a school if stops are still assigned to it.  "
                           "There are %1 stops still assigned to %2.")
                .arg(stops)
                .arg(code),
            title, QString()};
    }
    return std::nullopt;
}

}  // namespace zv::places
