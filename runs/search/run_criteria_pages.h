#pragma once
// The run criteria that the run search, the route search and the runs of a route share: the trip type and
// school lists with their two stop boxes and the school type, and the three time ranges.

#include <QString>
#include <array>
#include <optional>

#include "runs/search/run_search_query.h"

class QWidget;

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
class MultiColumnList;
class TimeEdit;
}  // namespace zv::ui

namespace zv::runs {

struct TripTypeSchoolControls {
    ui::MultiColumnList* lstRidekind = nullptr;
    ui::CheckBox* searchStopsRidekind = nullptr;  // "Search Stops"
    ui::MultiColumnList* lstSchool = nullptr;
    ui::CheckBox* searchStops = nullptr;  // "Search School Stops"; the two boxes exclude each other
    ui::MultiColumnCombo* cmbCampuskind = nullptr;
};

// Lays the lists and boxes out on `page`, named as the windows name them.
TripTypeSchoolControls buildTripTypeSchoolPage(QWidget* page);

// The selected trip types and schools, the two boxes, the school type and the listed schools of that type.
void readTripTypeSchools(const TripTypeSchoolControls& controls, RunSearchCriteria& criteria);

// Start_BegTime, Start_EndTime, End_BegTime, End_EndTime, Bell_BegTime, Bell_EndTime.
using TimeRangeBoxes = std::array<ui::TimeEdit*, 6>;
// "Run Start Time Range:", "Run End Time Range:" and "Run Bell Time Range:", each with "Start:" and "End:".
TimeRangeBoxes buildTimeRangePage(QWidget* page);

// The six bounds, in the order of the boxes, in seconds since midnight; none for an empty box.
using TimeBounds = std::array<std::optional<int>, 6>;
TimeBounds readTimeRanges(const TimeRangeBoxes& boxes);

// True, with the first box holding text that is not a time brought into sight and focused and the
// "Invalid Time" message given; false when every box is empty or holds a time.
bool refuseInvalidTime(const TimeRangeBoxes& boxes);

}  // namespace zv::runs
