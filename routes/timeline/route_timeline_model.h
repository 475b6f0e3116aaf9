#pragma once
// What the route time line shows, as plain data over the shared time-line model: the found routes, the
// conflict totals of the two route views, the rows of "Route Summary" (a row a route) and "Route Detail"
// (a heading a route and a row a run), drawn by one routine for a run's bars, and the decision on a
// dropped bar. Nothing here reads the database or touches a widget.
//
//     const ConflictTotals totals = countConflicts(data, routes, RouteView::Summary);
//     chart.setContent(drawRouteView(data, routes, RouteView::Summary, options));

#include <QMetaType>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "runs/timeline/timeline_model.h"

namespace zv::routes {

using runs::timeline::ChartContent;
using runs::timeline::TimeLineData;
using runs::timeline::TimeLineRun;

// A found route, as the route query lists it; a name or vehicle that is none is one blank.
struct TimeLineRoute {
    QString routeId;
    qint64 intRouteId = 0;
    QString vehicle = QStringLiteral(" ");
    QString driver = QStringLiteral(" ");
    QString aide = QStringLiteral(" ");
    qint64 garageStop = 0;
};

enum class RouteView { Summary, Detail };

// What a chart row of a route view stands for: its route and garage, and whether it is a route's
// heading row of the detail view. The drop reads these, never a cell's text.
struct RouteRowData {
    qint64 intRouteId = 0;
    qint64 garageStop = 0;
    bool heading = false;
};

enum class DeadHeadShown { Before, After, None };
enum class BarText { Students, School, None };

struct RouteViewOptions {
    bool colourBySchoolType = true;
    bool showBell = true;
    bool showConflict = false;
    DeadHeadShown deadHead = DeadHeadShown::Before;
    BarText barText = BarText::School;
    bool movable = false;  // the user may move run bars (VJM720)
};

inline const QColor ConflictColour(255, 0, 0);
inline const QColor PlainRunColour(255, 153, 0);
inline const QColor DeadHeadColour(221, 221, 221);

// A pair of neighbouring runs of one route whose occupied times overlap, with the warning row's text.
struct TimeLineConflict {
    qint64 intRouteId = 0;
    QString runId1, runId2;  // trimmed
    QString text;
};

struct ConflictTotals {
    int runConflicts = 0;    // conflicting pairs: a run overlapping both neighbours counts twice
    int routeConflicts = 0;  // the summary view only
    std::vector<qint64> routesWithConflict;
    std::vector<TimeLineConflict> conflicts;  // the summary view only: the warning rows to write
};

// The time a run keeps its vehicle: from the start of the leg before it (unless the route's dead head
// failed) to its end, or to the end of its leg back to the garage. None for a run without a start or
// an end.
struct Occupied {
    int start = 0;
    int end = 0;
};
std::optional<Occupied> occupiedTime(const TimeLineRun& run);

// Tests each run against the next run of its route and sets the runs' conflict flags. The summary view
// takes the routes of `routes`, in their order; the detail view every run of the run table.
ConflictTotals countConflicts(TimeLineData& data, const std::vector<TimeLineRoute>& routes, RouteView view);

// The view's rows, or only those of `onlyRoutes` when it names some: bars of runs carry BarData (kind and
// run id), rows RouteRowData.
ChartContent drawRouteView(const TimeLineData& data, const std::vector<TimeLineRoute>& routes, RouteView view,
                           const RouteViewOptions& options,
                           const std::vector<qint64>& routesWithConflict = {},
                           const std::vector<qint64>& onlyRoutes = {});

// What the colours of a route view stand for, as far as they are in use: school types (or the plain
// run colour), conflicts, dead head, bell markers, runs to trace again.
std::vector<ui::ScheduleLegendEntry> routeLegend(const TimeLineData& data, RouteView view,
                                                 const RouteViewOptions& options);

// The runs of `routes` read anew put in the place of their old ones, and everything recounted; false,
// with nothing changed, when one of them had no runs before (its place in the order is unknown).
bool replaceRouteRuns(TimeLineData& data, const std::vector<qint64>& routes, std::vector<TimeLineRun> fresh);

// A dropped bar as the chart offers it, with the data of the two rows.
struct RouteDrop {
    runs::timeline::BarData bar;
    RouteRowData from, to;
    bool rowChanged = false;
    int startMinute = 0;
    int endMinute = 0;
};

// What to write for an accepted drop: the new times, the route to move the run to, if any, and the
// routes whose dead head to calculate again, the receiving one first.
struct RunMove {
    QString runId;
    int startSeconds = 0;
    int endSeconds = 0;
    std::optional<qint64> toRoute;
    std::vector<qint64> deadHeadRoutes;
};

enum class DropRefusal { NotARun, OnHeading, SameRoute, OutsideTheDay };
// The move, or why the drop is refused: a bell or dead-head bar, a heading row, another row of the
// same route, or a time before midnight or past the end of the day.
std::variant<RunMove, DropRefusal> decideDrop(const TimeLineData& data, const RouteDrop& drop);

}  // namespace zv::routes

Q_DECLARE_METATYPE(zv::routes::RouteRowData)
