#pragma once
// What the run and route time lines show, as plain data: the time zones, the code lists, the runs
// with their minutes, the counters of the summaries, and the chart rows each view is drawn from.
// Nothing here reads the database or touches a widget; the store fills it and the windows show it.
//
//     TimeLineData data = loadTimeLineCodes(db);           // zones and code lists
//     for (TimeLineRun run : readRuns(db, sql)) addRun(data, std::move(run));
//     chart.setContent(drawSummary(data, Summary::School, hideNoZone));

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/ui/schedule_chart.h"

namespace zv::runs::timeline {

inline const QString NoTimeZone = QStringLiteral("NO TIME ZONE ");
// The heading colour of group rows.
inline const QColor HeadingColour(153, 153, 255);
inline const QColor RegenerateColour(255, 51, 51);
inline const QColor BellColour(255, 0, 0);
// A school type without a colour of its own, and the catch-all school type.
inline const QColor DefaultSchoolTypeColour(0, 0, 255);

struct Zone {
    QString name;
    int startSeconds = 0;
    int endSeconds = 0;
    QColor colour;
    int runCount = 0;
    bool timed = false;  // some run of the zone has a start and an end
    int earliest = 0;    // minutes
    int latest = 0;
};

// A code list, each entry once, in order of its code, and last the catch-all entry whose key is a
// single blank (what an empty column takes).
struct CodeEntry {
    QString key;
    QString campuskind;  // of a school
    QColor colour;       // of a school type
};
struct CodeList {
    std::vector<CodeEntry> entries;
    // The entry of a code, compared trimmed and case-blind; an empty code finds the catch-all.
    std::optional<int> find(const QString& code) const;
    int catchAll() const { return static_cast<int>(entries.size()) - 1; }
};

// The runs of one group in one zone.
struct Cell {
    int count = 0;
    bool timed = false;
    int earliest = 0;
    int latest = 0;
    void add(std::optional<int> start, std::optional<int> end);
};
struct GroupCounters {
    std::vector<int> total;                // runs of a group over all zones
    std::vector<std::vector<Cell>> cells;  // [group][zone]
};

enum class BarKind { Run, Bell, DeadHead, Summary };

struct TimeLineRun {
    QString runId;
    QString school;      // " " when none
    QString campuskind;  // of the school, " " when none
    QString ridekind;
    QString areamark;
    QString vehicle;  // of the route, " " when none
    QString routeId;  // "NOT FOUND" when on no route
    qint64 intRouteId = 0;
    qint64 garageStop = 0;
    bool regenerate = false;
    bool deadError = false;
    std::optional<int> startMinute;
    std::optional<int> endMinute;
    std::optional<int> bellMinute;
    std::optional<int> startSeconds;  // the times of day, whole seconds kept: the zone and the
    std::optional<int> endSeconds;    // conflict test read them
    int totalStudents = 0;
    // Dead head, as the dead-head calculation stored it: minutes, and when each leg starts or ends.
    double deadBeforeMinutes = 0;
    double deadAfterMinutes = 0;
    std::optional<int> deadStartMinute;
    std::optional<int> deadEndMinute;
    std::optional<int> deadStartSeconds;
    std::optional<int> deadEndSeconds;
    std::optional<int> bellSeconds;
    bool showBothBeg = false;
    bool showBothEnd = false;
    int zone = 0;
    bool conflict = false;
};

struct TimeLineData {
    std::vector<Zone> zones;  // in end-time order; the last is "NO TIME ZONE "
    CodeList schools;
    CodeList campuskinds;
    CodeList ridekinds;
    CodeList locations;
    std::vector<TimeLineRun> runs;
    GroupCounters bySchool;
    GroupCounters byCampuskind;
    GroupCounters byRidekind;
    GroupCounters byLocation;
};

// One zone a row of the zone table, ordered by end then start, then the catch-all zone from the
// last zone's end to 23:59:59 in the button-face colour.
std::vector<Zone> zonesWithCatchAll(std::vector<Zone> zones, QColor catchAllColour);
// The first zone, in order, whose end is at or after the run's end; a run with no end goes to the
// catch-all zone.
int zoneOfRun(const std::vector<Zone>& zones, std::optional<int> endSeconds);

// Empties the runs and every counter; the zones and code lists stay.
void clearRuns(TimeLineData& data);
// Places a run in its zone and counts it in the zone and in its school, school type, trip type and
// location; a code that is in no list is not counted for that kind.
void addRun(TimeLineData& data, TimeLineRun run);

enum class Summary { TimeZone, School, SchoolType, SchoolBySchoolType, Ridekind, Location };

struct ChartContent {
    std::vector<std::pair<QString, int>> columns;  // title, width in twips
    std::vector<ui::ScheduleRow> rows;
};

// One of the six summaries: a row a group and a bar a zone that holds runs of the group.
ChartContent drawSummary(const TimeLineData& data, Summary summary, bool hideNoZone);

// The run time line's detail view, grouped by school or by route under heading rows that count them.
enum class GroupBy { School, Route };
ChartContent drawRunDetail(const TimeLineData& data, GroupBy groupBy);

// The time-zone bands: every zone but the catch-all.
std::vector<ui::ScheduleBand> zoneBands(const TimeLineData& data);

// The bar colour of a school type: its own, else the catch-all's; invalid when it is in no list.
QColor schoolTypeColour(const TimeLineData& data, const QString& campuskind);

// The run that a bar of a drawn view stands for (a summary bar stands for none), by its id: a view
// whose rows are partly drawn anew keeps its other bars right.
struct BarData {
    BarKind kind = BarKind::Summary;
    QString runId;
};
BarData barData(const ui::ScheduleBar& bar);
QVariant barValue(BarKind kind, const QString& runId = {});
// The index of the run in data.runs; none when it is not there.
std::optional<int> runIndex(const TimeLineData& data, const QString& runId);

// Recounts every zone and group from the runs as they stand (after some were replaced).
void recountRuns(TimeLineData& data);

// What the colours of the views stand for, for the chart's legend: the school types of the runs, in
// list order; the zones that hold runs (the summaries' bars), the catch-all only when shown; the zones
// as bands; and the whole legend of the run time line's detail view.
std::vector<ui::ScheduleLegendEntry> schoolTypeLegend(const TimeLineData& data);
std::vector<ui::ScheduleLegendEntry> zoneLegend(const TimeLineData& data, bool hideNoZone);
std::vector<ui::ScheduleLegendEntry> bandLegend(const TimeLineData& data);
std::vector<ui::ScheduleLegendEntry> runDetailLegend(const TimeLineData& data);

}  // namespace zv::runs::timeline

Q_DECLARE_METATYPE(zv::runs::timeline::BarData)
