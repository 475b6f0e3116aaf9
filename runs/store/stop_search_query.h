#pragma once
// The stop search as one bound statement: the criteria of the stop search and the work-with-stops
// windows, and the shape each window asks for. Typed texts are trimmed and match from their start
// (with % and _ taken literally); chosen codes match exactly; conditions join by AND, and the
// school and garage widenings join what came before, in parentheses, by OR.

#include <QStringList>

#include "platform/db/database.h"

namespace zv::runs {

struct StopCriteria {
    QString stopId, description, address, zip;
    bool entireAddress = false;  // the address anywhere, not only from its start
    QString areamark;            // location
    QStringList schools;         // in list order
    QString stopType;
    bool activeOnly = true, inactiveOnly = false;
    bool onMap = false, notOnMap = false;
    QStringList ridekinds;  // in list order
    int ridekindsBox = 0;   // chkRIDEKINDS: 1 ticked; 2 (grayed) does not count
    QString run;
    bool noRun = false, noStudents = false;
    bool allSchoolStops = false, allGarageStops = false;
};

struct StopQueryShape {
    // The work-with-stops window: always the trip-type form, always "on no run", the row's ID, no
    // run and route joins, in no particular order (RUNSEQ order is only for a run's own list).
    bool workWithStops = false;
};

// True when the search yields one row per stop and trip type.
bool isTripTypeForm(const StopCriteria& criteria, const StopQueryShape& shape);

db::Sql buildStopSearch(const StopCriteria& criteria, const StopQueryShape& shape);

// The pattern of a begins-with (or contains) match, with LIKE's own characters escaped by "\".
QString likePattern(const QString& typed, bool anywhere = false);

}  // namespace zv::runs
