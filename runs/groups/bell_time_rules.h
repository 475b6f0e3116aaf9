#pragma once
// Bell time change: runs grouped by school and bell time, the new bell times the user enters, and where
// each run's times are anchored when its bell moves. No widget and no SQL here.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "runs/rules/stop_times.h"

namespace zv::runs {

// One run of the selection, as the groups are built from it.
struct BellSelectionRun {
    QString run;
    QString school;
    std::optional<int> bellTime;  // seconds since midnight
};

// One row of the grid: the runs of one school with one bell time.
struct BellGroup {
    QString school;    // a single blank when the runs have none
    QString bellText;  // "8:00:00 AM", a single blank when the runs have no bell time
    std::optional<int> bellTime;
    QStringList runs;  // in the order of the selection
};

// The selection comes ordered by school, then bell time; a run whose school or bell differs from the run
// before it starts a new group.
std::vector<BellGroup> buildBellGroups(const std::vector<BellSelectionRun>& selection);

// The minutes of "Add / Subtract": a whole number, 0 when the text is empty or not one.
int minutesToAdd(const QString& text);

// "Add / Subtract" for one group: its bell time plus the minutes, as a time of day; none for a group
// without a bell time, which keeps its cell.
std::optional<QString> shiftedBellText(const BellGroup& group, int minutes);

enum class BellSpanMethod { SameSpan, FixedMinutes };

struct BellChangeChoices {
    bool changeRunTimes = true;  // "Change Run Time to Honor New Bell Time"
    BellSpanMethod method = BellSpanMethod::SameSpan;
    double fixedMinutes = 5;  // "Number of Fixed Minutes"
    bool fromEnd = false;     // "Time To Calculate From:" reads "End Time"
};

// What the grid and the options hold before "Change Bell Times": every entry is read here, before anything
// is written. A cell that is empty or blank leaves its group alone.
struct BellEntry {
    QString school, currentBellText;
    QString newBellText;  // as typed
};
struct BellChangePlan {
    struct Group {
        int row = 0;  // the grid row
        int newBell = 0;
    };
    std::vector<Group> groups;
    BellChangeChoices choices;
};
// The plan, or the message that refuses the entries (a new bell time or a fixed number of minutes that
// does not read).
struct BellPlanResult {
    std::optional<BellChangePlan> plan;
    QString problem;
};
BellPlanResult planBellChange(const std::vector<BellEntry>& entries, BellChangeChoices choices,
                              const QString& fixedMinutesText);

// A run's times as they stand before the change.
struct BellRunTimes {
    bool pickup = true;
    std::optional<int> bellTime, startTime, endTime;
};

// Where Calc_Times starts: the anchor time and the end of the run it belongs to.
struct BellAnchor {
    int time = 0;  // seconds since midnight
    TimeMode mode = TimeMode::Start;
};

// The same span: the run keeps its distance to the bell, measured for each run, so a run whose bell does not
// change is not moved; a run without a bell time takes a span of one minute. With "Start Time" the start
// moves by the bell's shift; with "End Time" the end keeps its span to the bell in whole minutes.
// Fixed minutes: a pick-up run is anchored that many minutes before the new bell, a drop-off run after it.
BellAnchor bellAnchor(const BellRunTimes& run, int newBell, const BellChangeChoices& choices);

// The RUN times after the change: the anchor on its end, Calc_Times's result on the other (kept as it was
// when the run has no timed stops, so no midnight is stored for it).
struct BellRunResult {
    std::optional<int> startTime, endTime;
};
BellRunResult bellRunResult(const BellRunTimes& run, const BellAnchor& anchor,
                            const std::optional<StopTimes>& calculated);

// "Bell Times Changed.  3 Runs changed."
QString bellChangedText(int runs);

}  // namespace zv::runs
