#pragma once
// The run suggestion: the map finds the nearest stop within five miles that serves the trip's type
// and is on a run; nothing is written. Its window is the assignment window ("Locating Stop").

#include "students/map/assign_request.h"

class QWidget;

namespace zv::students {

inline constexpr double SuggestionSearchFeet = 26400.0;

struct RunSuggestion {
    AssignOutcome request;  // the request's status; its lines are only read
    bool everyLineFoundAStop = false;
    QString run;  // of the stop of the last line that named one, for its trip's type

    // LastAssignResult in suggestion mode.
    bool found() const { return request.status == AssignStatus::Assigned && everyLineFoundAStop; }
};

// The suggestion's request in the assignment window: `students` and `stops` go to the map as they
// stand; `trips` (bound) name the trip of each line.
RunSuggestion runSuggestionWindow(AppContext& ctx, const db::Sql& students, const db::Sql& stops,
                                  const db::Sql& trips, QWidget* parent = nullptr);

}  // namespace zv::students
