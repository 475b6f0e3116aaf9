/*
 * Turns a table of runs into the rows, bars, warnings and legend of a route chart, and judges
 * where a dragged bar may land. Data flows one way: the conflict count sets a flag on the runs,
 * and drawing and the legend then read it, so counting has to come first. The summary drawing also
 * needs the list of conflicting routes from that count. The code leans on one order, a route's
 * runs standing together in the run table, because conflicts are sought between neighbours and
 * headings start where the route changes. An accepted drop gives a description of the change, and
 * runs read anew are spliced in at their route's old place.
 */
#include "routes/timeline/route_timeline_model.h"

#include <algorithm>
#include <unordered_map>

#include "platform/system/texts.h"
#include "platform/ui/colours.h"
#include "routes/rules/time_overlap.h"
#include "runs/rules/time_of_day.h"

namespace zv::routes {

namespace {

using runs::timeline::BarKind;
using runs::timeline::barValue;

// The runs of each route, as indexes into the run table in its order.
std::unordered_map<qint64, std::vector<int>> runsByRoute(const TimeLineData& data) {
    // Each index list keeps the order of the run table, which the neighbour test and the drawing
    // of bars rely on. The map itself has no useful order, so callers look routes up in it and
    // never walk through it.
    std::unordered_map<qint64, std::vector<int>> byRoute;
    for (std::size_t i = 0; i < data.runs.size(); ++i) {
        byRoute[data.runs[i].intRouteId].push_back(static_cast<int>(i));
    }
    return byRoute;
}

// Trimmed because the time stands in the middle of a sentence.
QString occupiedText(int seconds) {
    return runs::timeOfDayText(seconds).trimmed();
}

// The times named are the occupied ones that were compared, not the runs' plain start and end,
// hence the wording about dead head. Without it a reader could see two runs whose own times do not
// touch and wonder at the warning.
QString conflictText(const TimeLineRun& a, Occupied oa, const TimeLineRun& b, Occupied ob) {
    const QString start = QStringLiteral(" with a start time (may include dead head) of: ");
    const QString end = QStringLiteral(" and an end time (may include dead head) of: ");
    return (QStringLiteral("Run: ") + a.runId.trimmed() + start + occupiedText(oa.start) + end +
            occupiedText(oa.end) + QStringLiteral(" has a time conflict with run: ") + b.runId.trimmed() +
            start + occupiedText(ob.start) + end + occupiedText(ob.end))
        .trimmed();
}

// Tests run `i` against run `j`, the next of its route; flags both on a conflict.
bool testPair(TimeLineData& data, int i, int j, std::vector<TimeLineConflict>* warnings) {
    TimeLineRun& a = data.runs[static_cast<std::size_t>(i)];
    TimeLineRun& b = data.runs[static_cast<std::size_t>(j)];
    const std::optional<Occupied> oa = occupiedTime(a);
    const std::optional<Occupied> ob = occupiedTime(b);
    // A run lacking a start or an end has no occupied time and so never conflicts with a
    // neighbour.
    if (!oa || !ob || !timeOverlap({oa->start, oa->end}, {ob->start, ob->end})) {
        return false;
    }
    // Flags are set here and never cleared: with runs A, B and C, an overlap of A and B must stay
    // marked on B even when B and C do not overlap. countConflicts clears them all before the
    // first pair.
    a.conflict = b.conflict = true;
    if (warnings != nullptr) {
        warnings->push_back(
            {a.intRouteId, a.runId.trimmed(), b.runId.trimmed(), conflictText(a, *oa, b, *ob)});
    }
    return true;
}

// Conflict beats the other colours, but only while conflicts are shown; the flag may be set with
// the option off. Next comes the plain colour, and the school type is looked up last.
QColor runColour(const TimeLineData& data, const TimeLineRun& run, const RouteViewOptions& options) {
    if (options.showConflict && run.conflict) {
        return ConflictColour;
    }
    if (!options.colourBySchoolType) {
        return PlainRunColour;
    }
    const QColor own = runs::timeline::schoolTypeColour(data, run.campuskind);
    // A school type missing from the list takes the colour of the list's blank entry.
    return own.isValid() ? own : runs::timeline::DefaultSchoolTypeColour;
}

// The leg carries its run's id but the DeadHead kind, by which decideDrop refuses it even though
// the id is found.
ui::ScheduleBar deadHeadLeg(int from, int to, const QString& run) {
    ui::ScheduleBar leg;
    leg.startMinute = from;
    leg.endMinute = to;
    leg.colour = from != to ? DeadHeadColour : QColor();  // a leg of no length: the default colour
    leg.data = barValue(BarKind::DeadHead, run);
    leg.movable = false;
    return leg;
}

// The bars of one run, in drawing order: its dead-head legs by the option, its bar, its bell marker.
void drawRunBars(std::vector<ui::ScheduleBar>& bars, const TimeLineData& data, int index,
                 const RouteViewOptions& options, bool bellText) {
    const TimeLineRun& run = data.runs[static_cast<std::size_t>(index)];
    if (run.startMinute && run.endMinute) {
        // The option picks one side, and the run's own flags can add the other. With Before
        // chosen, a run with showBothBeg also gets its leg after the end; with After chosen,
        // showBothEnd adds the leg before the start. With None neither test can succeed.
        const bool before =
            run.deadStartMinute && (options.deadHead == DeadHeadShown::Before ||
                                    (options.deadHead == DeadHeadShown::After && run.showBothEnd));
        const bool after =
            run.deadEndMinute && (options.deadHead == DeadHeadShown::After ||
                                  (options.deadHead == DeadHeadShown::Before && run.showBothBeg));
        if (before) {
            bars.push_back(deadHeadLeg(*run.deadStartMinute, *run.startMinute, run.runId));
        }
        if (after) {
            bars.push_back(deadHeadLeg(*run.endMinute, *run.deadEndMinute, run.runId));
        }
        ui::ScheduleBar bar;
        bar.startMinute = *run.startMinute;
        bar.endMinute = *run.endMinute;
        bar.colour = runColour(data, run, options);
        // While conflicts are shown, runs without one are hatched, so the conflicting bars stand
        // out as solid.
        bar.hatched = options.showConflict && !run.conflict;
        bar.data = barValue(BarKind::Run, run.runId);
        bar.movable = options.movable;
        bar.toolTip = run.runId;
        switch (options.barText) {
            case BarText::Students:
                bar.text = QString::number(run.totalStudents);
                break;
            case BarText::School:
                bar.text = run.school;
                break;
            case BarText::None:
                break;
        }
        bars.push_back(std::move(bar));
    }
    // Outside the block above on purpose: a run without start or end has no bar but still shows
    // its bell.
    if (options.showBell && run.bellMinute) {
        ui::ScheduleBar bell = ui::ScheduleBar::marker(*run.bellMinute, runs::timeline::BellColour,
                                                       barValue(BarKind::Bell, run.runId));
        const QString time = run.bellSeconds ? runs::timeOfDayText(*run.bellSeconds) : QString();
        bell.toolTip = QStringLiteral("Bell: ") + time;
        if (bellText) {
            bell.text = time;
        }
        bars.push_back(std::move(bell));
    }
}

QVariant rowValue(qint64 route, qint64 garage, bool heading) {
    return QVariant::fromValue(RouteRowData{route, garage, heading});
}

// An empty list contains nothing, while an empty onlyRoutes means no restriction, so callers test
// for empty before they ask here.
bool listed(const std::vector<qint64>& routes, qint64 route) {
    return std::find(routes.begin(), routes.end(), route) != routes.end();
}

ChartContent drawSummary(const TimeLineData& data, const std::vector<TimeLineRoute>& routes,
                         const RouteViewOptions& options, const std::vector<qint64>& routesWithConflict,
                         const std::vector<qint64>& onlyRoutes) {
    // The cells of a row are filled by position and must keep the order of these columns.
    ChartContent content{{{QStringLiteral("Routes"), 200},
                          {QStringLiteral("Vehicles"), 200},
                          {QStringLiteral("Driver"), 200},
                          {QStringLiteral("Aide"), 200},
                          {QStringLiteral("Int_RouteID"), 200},
                          {QStringLiteral("Garage"), 200}},
                         {}};
    const auto byRoute = runsByRoute(data);
    for (const TimeLineRoute& route : routes) {
        const auto found = byRoute.find(route.intRouteId);
        if (found == byRoute.end() || (!onlyRoutes.empty() && !listed(onlyRoutes, route.intRouteId))) {
            continue;  // a route without runs has no row
        }
        ui::ScheduleRow row;
        row.cells = {route.routeId,
                     route.vehicle,
                     route.driver,
                     route.aide,
                     text::numberWithSign(static_cast<double>(route.intRouteId)),
                     text::numberWithSign(static_cast<double>(route.garageStop))};
        row.data = rowValue(route.intRouteId, route.garageStop, false);
        // The row's colour comes from the list the caller passes, the bars' colour from the runs'
        // flags. Both must stem from the same summary count, or row and bars disagree.
        if (options.showConflict && listed(routesWithConflict, route.intRouteId)) {
            row.background = ConflictColour;
            row.text = ui::readableTextOn(ConflictColour);
        }
        // All runs of the route share this one row, in run table order.
        for (int index : found->second) {
            drawRunBars(row.bars, data, index, options, true);
        }
        content.rows.push_back(std::move(row));
    }
    return content;
}

ChartContent drawDetail(const TimeLineData& data, const RouteViewOptions& options,
                        const std::vector<qint64>& onlyRoutes) {
    ChartContent content{
        {{QStringLiteral("Runs"), 100}, {QStringLiteral("Route"), 100}, {QStringLiteral("Garage Stop"), 100}},
        {}};
    for (std::size_t i = 0; i < data.runs.size(); ++i) {
        const TimeLineRun& run = data.runs[i];
        if (!onlyRoutes.empty() && !listed(onlyRoutes, run.intRouteId)) {
            continue;
        }
        // Comparing with the previous run of the whole table still works under onlyRoutes, because
        // the filter drops whole routes: the first run kept of a route is also its first in the
        // table. Runs of one route standing apart would give it a second heading.
        if (i == 0 || data.runs[i - 1].intRouteId != run.intRouteId) {
            ui::ScheduleRow heading;
            heading.cells = {run.routeId};
            heading.heading = true;
            heading.background = runs::timeline::HeadingColour;
            heading.text = ui::readableTextOn(runs::timeline::HeadingColour);
            heading.data = rowValue(run.intRouteId, run.garageStop, true);
            content.rows.push_back(std::move(heading));
        }
        ui::ScheduleRow row;
        row.cells = {run.runId, QString::number(run.intRouteId), QString::number(run.garageStop)};
        row.data = rowValue(run.intRouteId, run.garageStop, false);
        if (run.regenerate) {
            row.text = runs::timeline::RegenerateColour;
        }
        if (run.conflict && options.showConflict) {
            row.background = ConflictColour;
            // The regenerate colour wins over the readable one, so that mark survives on a
            // conflict row.
            row.text = run.regenerate ? runs::timeline::RegenerateColour : ui::readableTextOn(ConflictColour);
        }
        drawRunBars(row.bars, data, static_cast<int>(i), options, false);
        content.rows.push_back(std::move(row));
    }
    return content;
}

}  // namespace

// Example: a run from 28800 to 30600 (8:00 to 8:30) with legs starting at 27900 and ending at
// 31500 occupies 27900 to 30600. With showBothBeg it is 27900 to 31500, and with deadError it
// stays 28800 to 30600, since failed leg times are not used.
std::optional<Occupied> occupiedTime(const TimeLineRun& run) {
    if (!run.startSeconds || !run.endSeconds) {
        return std::nullopt;
    }
    Occupied o{*run.startSeconds, *run.endSeconds};
    if (!run.deadError) {
        if (run.deadStartSeconds) {
            o.start = *run.deadStartSeconds;
        }
        if (run.showBothBeg && run.deadEndSeconds) {
            o.end = *run.deadEndSeconds;
        }
    }
    return o;
}

ConflictTotals countConflicts(TimeLineData& data, const std::vector<TimeLineRoute>& routes, RouteView view) {
    ConflictTotals totals;
    // Clears the flags of the whole table, also for runs whose route is not in the list, so
    // nothing is left from an earlier count.
    for (TimeLineRun& run : data.runs) {
        run.conflict = false;
    }
    if (view == RouteView::Detail) {
        // Written as i + 1 < size because size() - 1 is unsigned and would wrap round on an empty
        // table.
        for (std::size_t i = 0; i + 1 < data.runs.size(); ++i) {
            if (data.runs[i].intRouteId == data.runs[i + 1].intRouteId &&
                testPair(data, static_cast<int>(i), static_cast<int>(i + 1), nullptr)) {
                ++totals.runConflicts;
            }
        }
        return totals;
    }
    const auto byRoute = runsByRoute(data);
    for (const TimeLineRoute& route : routes) {
        const auto found = byRoute.find(route.intRouteId);
        if (found == byRoute.end()) {
            continue;
        }
        bool any = false;
        const std::vector<int>& list = found->second;
        for (std::size_t n = 0; n + 1 < list.size(); ++n) {
            if (testPair(data, list[n], list[n + 1], &totals.conflicts)) {
                ++totals.runConflicts;
                any = true;
            }
        }
        // Three runs overlapping in a chain give two run conflicts but one route conflict. The
        // search in the list keeps a route named twice from being counted twice here.
        if (any && !listed(totals.routesWithConflict, route.intRouteId)) {
            totals.routesWithConflict.push_back(route.intRouteId);
            ++totals.routeConflicts;
        }
    }
    return totals;
}

// The detail view takes its routes from the run table, so routes and routesWithConflict have no
// effect there.
ChartContent drawRouteView(const TimeLineData& data, const std::vector<TimeLineRoute>& routes, RouteView view,
                           const RouteViewOptions& options, const std::vector<qint64>& routesWithConflict,
                           const std::vector<qint64>& onlyRoutes) {
    return view == RouteView::Summary ? drawSummary(data, routes, options, routesWithConflict, onlyRoutes)
                                      : drawDetail(data, options, onlyRoutes);
}

std::vector<ui::ScheduleLegendEntry> routeLegend(const TimeLineData& data, RouteView view,
                                                 const RouteViewOptions& options) {
    using Kind = ui::ScheduleLegendEntry::Kind;
    std::vector<ui::ScheduleLegendEntry> legend;
    if (options.colourBySchoolType) {
        legend = runs::timeline::schoolTypeLegend(data);
    } else if (!data.runs.empty()) {
        legend.push_back({PlainRunColour, QStringLiteral("Run")});
    }
    const auto any = [&](auto test) { return std::any_of(data.runs.begin(), data.runs.end(), test); };
    // Reads the flags set by countConflicts, so a legend built before the count lacks this entry.
    if (options.showConflict && any([](const TimeLineRun& r) { return r.conflict; })) {
        legend.push_back({ConflictColour, QStringLiteral("Conflict")});
    }
    if (options.deadHead != DeadHeadShown::None &&
        any([](const TimeLineRun& r) { return r.deadStartMinute || r.deadEndMinute; })) {
        legend.push_back({DeadHeadColour, QStringLiteral("Dead head")});
    }
    if (options.showBell && any([](const TimeLineRun& r) { return r.bellMinute.has_value(); })) {
        legend.push_back({runs::timeline::BellColour, QStringLiteral("Bell time"), Kind::Marker});
    }
    // The summary view has no row for a single run and never uses this colour.
    if (view == RouteView::Detail && any([](const TimeLineRun& r) { return r.regenerate; })) {
        legend.push_back(
            {runs::timeline::RegenerateColour, QStringLiteral("Must be traced again on the map")});
    }
    return legend;
}

bool replaceRouteRuns(TimeLineData& data, const std::vector<qint64>& routes, std::vector<TimeLineRun> fresh) {
    std::vector<qint64> shown;
    // Collects which of the named routes have runs in the table now. A fresh run of any other
    // route ends the call before the table is touched.
    for (const TimeLineRun& old : data.runs) {
        if (listed(routes, old.intRouteId) && !listed(shown, old.intRouteId)) {
            shown.push_back(old.intRouteId);
        }
    }
    for (const TimeLineRun& run : fresh) {
        if (!listed(shown, run.intRouteId)) {
            return false;  // a route that had no runs: its place among the others is not known here
        }
    }
    std::vector<TimeLineRun> spliced;
    spliced.reserve(data.runs.size() + 1);
    std::vector<qint64> placed;
    for (TimeLineRun& old : data.runs) {
        if (!listed(routes, old.intRouteId)) {
            // At the first old run of a route all its fresh ones are moved in; its later old runs
            // are dropped. Without the placed list, a second old run would insert the already
            // moved-from runs again. A route with no fresh runs simply vanishes from the table.
            spliced.push_back(std::move(old));
        } else if (!listed(placed, old.intRouteId)) {
            // A route's runs stand together: its new ones go where its old ones began.
            placed.push_back(old.intRouteId);
            for (TimeLineRun& run : fresh) {
                if (run.intRouteId == old.intRouteId) {
                    spliced.push_back(std::move(run));
                }
            }
        }
    }
    data.runs = std::move(spliced);
    runs::timeline::recountRuns(data);
    return true;
}

std::variant<RunMove, DropRefusal> decideDrop(const TimeLineData& data, const RouteDrop& drop) {
    const std::optional<int> index = runs::timeline::runIndex(data, drop.bar.runId);
    if (drop.bar.kind != BarKind::Run || !index) {
        return DropRefusal::NotARun;
    }
    if (drop.to.heading) {
        return DropRefusal::OnHeading;
    }
    // A bar moved along its own row is a change of time and passes. Another row of the same route
    // is refused, as there would be no route to change to.
    if (drop.rowChanged && drop.to.intRouteId == drop.from.intRouteId) {
        return DropRefusal::SameRoute;
    }
    // A start at minute 0 is accepted, but an end exactly at MinutesPerDay is refused.
    if (drop.startMinute < 0 || drop.endMinute >= ui::MinutesPerDay) {
        return DropRefusal::OutsideTheDay;
    }
    RunMove move;
    move.runId = data.runs[static_cast<std::size_t>(*index)].runId;
    // The chart works in whole minutes: a drop from 480 to 510 gives 28800 and 30600 seconds.
    move.startSeconds = drop.startMinute * 60;
    move.endSeconds = drop.endMinute * 60;
    // Moving from route 12 to route 15 gives toRoute 15 and dead heads for 15, then 12, since both
    // lose or gain a run. Within the row toRoute stays empty and 12 alone is calculated again.
    if (drop.rowChanged) {
        move.toRoute = drop.to.intRouteId;
        move.deadHeadRoutes = {drop.to.intRouteId, drop.from.intRouteId};
    } else {
        move.deadHeadRoutes = {drop.from.intRouteId};
    }
    return move;
}

}  // namespace zv::routes
