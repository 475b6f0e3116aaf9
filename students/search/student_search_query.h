#pragma once
// Find Now of the student search: the criteria of the five tabs as plain values, turned into one
// SELECT on the routing database with every value bound. The select list and the FROM part (FROM,
// WHERE, ORDER BY and their values) are kept apart, because the batch actions put a select list of
// their own in front of the FROM part.
//
//     const auto built = buildStudentSearch(criteria);
//     if (const auto* refusal = std::get_if<StudentSearchRefusal>(&built)) { tell, focus; return; }
//     const StudentSearchQuery& q = std::get<StudentSearchQuery>(built);
//     routing.forEach(q.sql(), ...);           // the list
//     distToSchool(ctx, link, q.sql().render());   // a batch that reads it as text

#include <QString>
#include <QStringList>
#include <array>
#include <variant>

#include "platform/db/database.h"

namespace zv::students {

// The three shapes of a result and of the list that shows it.
enum class StudentListLayout {
    Plain,         // one row per student and ELIGIBLE address
    SpecialNeeds,  // one row per student, ELIGIBLE address and special-needs code
    TripType,      // one row per student trip, of any address
};

// One sort level: the sort field of a row of the sort choices ("STUDENT.LASTNAME"), empty for none.
// Only a TABLE.COLUMN name is taken, and a trip field only in a trip-type search; anything else ends
// the ORDER BY as an empty level does.
struct StudentSortLevel {
    QString field;
    bool descending = false;
};

struct StudentSearchCriteria {
    // General
    QString stuId, lastName, firstName, address;
    bool entireAddress = false;  // the address anywhere in the main address line, not only at its start
    QString zip;
    QString grade, agetier, eligibility;
    QStringList schools;
    bool onMap = false, notOnMap = false;
    // Special Needs
    bool specialNeeds = false;  // "Students Marked as Having Special Needs"
    bool homeStop = false;      // "Students Transported Curb-to-Curb"
    bool specialNeedsMode = false;
    QStringList careflags;
    // Trip Types
    bool tripTypeMode = false;
    QStringList ridekinds;
    QString stopId;
    bool withoutStop = false;
    bool stopAtDifferentSchool = false;
    QString run, vehicle;  // the vehicle as the combo shows it: "12: Blue bus", or a typed number
    // Other
    bool activeOnly = false, inactiveOnly = false;
    std::array<QString, 5> user;
    std::array<QString, 2> userDate;   // as typed: "9/2/2025" or "2025-09-02"
    QString distanceFrom, distanceTo;  // miles, as typed
    QString updateStatus;              // "ALL", "CHANGED", "NEW"
    // Sorting
    std::array<StudentSortLevel, 3> sort;
};

struct StudentSearchQuery {
    QString selectList;  // "SELECT …", up to the FROM part
    db::Sql fromPart;    // "FROM … WHERE … ORDER BY …" with every value of the search
    StudentListLayout layout = StudentListLayout::Plain;

    // The whole statement.
    db::Sql sql() const;
};

// Why no query was built; each names the control to put the focus on.
enum class StudentSearchRefusal {
    DifferentSchoolNeedsOneSchool,
    DistanceFromNotANumber,
    DistanceToNotANumber,
    UserDate1NotADate,
    UserDate2NotADate,
};

std::variant<StudentSearchQuery, StudentSearchRefusal> buildStudentSearch(
    const StudentSearchCriteria& criteria);

// The layout the criteria ask for (the trip-type layout also for any trip-type criterion alone).
StudentListLayout layoutOf(const StudentSearchCriteria& criteria);

// The message and title of a refusal.
struct RefusalMessage {
    QString text;
    QString title;
};
RefusalMessage refusalMessage(StudentSearchRefusal refusal);

// The vehicle number of the vehicle combo's text: before the first ":", trimmed.
QString vehicleNumber(const QString& comboText);

}  // namespace zv::students
