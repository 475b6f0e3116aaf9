#pragma once
// The run suggestion: the map finds the nearest stop within five miles that serves the trip's type
// and is on a run; nothing is written. Its window is the assignment window ("Locating Stop").

#include "students/map/assign_request.h"
#include "students/map/map_wait_window.h"

namespace zv::students {

inline constexpr double SuggestionSearchFeet = 26400.0;

struct RunSuggestion {
    AssignOutcome request;  // the request's status; its lines are only read
    bool everyLineFoundAStop = false;
    QString run;  // of the stop of the last line that named one, for its trip's type

    // LastAssignResult in suggestion mode.
    bool found() const { return request.status == AssignStatus::Assigned && everyLineFoundAStop; }
};

class RunSuggestionWindow final : public MapWaitWindow {
    Q_OBJECT
public:
    explicit RunSuggestionWindow(AppContext& ctx, QWidget* parent = nullptr);
    // `students` and `stops` go to the map as they stand; `trips` (bound) name the trip of each line.
    RunSuggestion run(const db::Sql& students, const db::Sql& stops, const db::Sql& trips);
};

}  // namespace zv::students
