#pragma once
// Find Now of the run search: the criteria of the four tabs as plain values, turned into one query on the
// routing database with every value bound. The selection is kept as db::Sql for the other windows and the
// reports, which render it only where SQL text must leave the program.

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "platform/db/database.h"

namespace zv::runs {

struct RunSearchCriteria {
    QString runId, runDesc, legclan, areamark;  // begins with (id, description); equals (the codes)
    bool needResolve = false;
    QStringList ridekinds;             // the selected trip types
    bool searchStopsRidekind = false;  // "Search Stops": runs carrying a stop of the trip types
    QStringList schools;               // the selected schools
    bool searchSchoolStops = false;    // "Search School Stops"
    QString campuskind;                // the school type
    QStringList schoolsOfCampuskind;   // every listed school of that type
    std::optional<int> startFrom, startTo, endFrom, endTo, bellFrom, bellTo;  // seconds since midnight
    bool useRoute = false;
    QString employee, vehicle, aid, route;
    bool notOnRoute = false;
};

struct RunSearchQuery {
    db::Sql selection;        // RunSelectionSql: no ORDER BY
    db::Sql schoolSelection;  // RunSelectionSchoolSql
};

// Why no query was built.
enum class RunSearchRefusal {
    SchoolTypeWithoutSchools,  // the window resets and shows "0"
    DriverNotANumber,
    AidNotANumber,
};

std::variant<RunSearchQuery, RunSearchRefusal> buildRunSearch(const RunSearchCriteria& criteria);

// The conditions of the criteria on RUN, joined with AND, without "WHERE" (empty when none is set); the
// stop subquery comes first. A driver or aide that is not a number adds no condition: buildRunSearch
// refuses it first.
db::Sql runSearchConditions(const RunSearchCriteria& criteria);

// A begins-with value for "LIKE ? ESCAPE '\\'": the text trimmed, its own wildcards escaped, then "%".
QString beginsWith(const QString& text);

// "LAST, FIRST" of the EMPLOYEE row joined as `alias` (each part trimmed), one blank when there is none.
QString employeeNameSql(const QString& alias);

// The message for a refused driver or aide number.
QString refusalText(RunSearchRefusal refusal);

}  // namespace zv::runs
