// The route time line: its model on small hand-made tables (summary and detail rows, conflict totals, the
// decision on a drop), the drop's writes and the conflict warnings on the demo district, and the window
// with a real drag of a run bar onto another route.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "platform/ui/find.h"
#include "routes/search/route_search_query.h"
#include "routes/timeline/route_timeline_store.h"
#include "routes/timeline/route_timeline_window.h"
#include "runs/groups/all_routes_dead_head.h"
#include "runs/timeline/timeline_store.h"
#include "tests/routes/route_desk.h"
#include "tests/support/widget_driving.h"

namespace zv::routes {
namespace {

using runs::timeline::BarData;
using runs::timeline::BarKind;

constexpr int m(int hours, int minutes = 0) {
    return hours * 60 + minutes;
}

TimeLineData codes() {
    TimeLineData data;
    data.zones = runs::timeline::zonesWithCatchAll({}, Qt::lightGray);
    data.campuskinds.entries = {{QStringLiteral("ELEM"), {}, QColor(0, 200, 0)},
                                {QStringLiteral(" "), {}, runs::timeline::DefaultSchoolTypeColour}};
    for (auto* list : {&data.schools, &data.ridekinds, &data.locations}) {
        list->entries = {{QStringLiteral(" "), {}, {}}};
    }
    runs::timeline::clearRuns(data);
    return data;
}

// A run of route `route` from `start` to `end` (minutes), its dead head leaving `before` minutes earlier
// and, when `toGarage`, coming back `after` minutes later.
TimeLineRun run(const char* id, qint64 route, int start, int end, int before = 0, int after = 0,
                bool toGarage = false) {
    TimeLineRun r;
    r.runId = QString::fromLatin1(id);
    r.routeId = QStringLiteral("R%1").arg(route);
    r.intRouteId = route;
    r.garageStop = 900 + route;
    r.school = QStringLiteral("LINCOLN");
    r.campuskind = QStringLiteral("ELEM");
    r.startMinute = start;
    r.endMinute = end;
    r.startSeconds = start * 60;
    r.endSeconds = end * 60;
    r.bellMinute = end + 5;
    r.bellSeconds = (end + 5) * 60;
    r.totalStudents = 31;
    if (before > 0) {
        r.deadStartMinute = start - before;
        r.deadStartSeconds = (start - before) * 60;
    }
    if (after > 0) {
        r.deadEndMinute = end + after;
        r.deadEndSeconds = (end + after) * 60;
    }
    r.showBothBeg = toGarage;
    r.showBothEnd = before > 0;
    return r;
}

std::vector<TimeLineRoute> routeTable(std::initializer_list<qint64> ids) {
    std::vector<TimeLineRoute> routes;
    for (qint64 id : ids) {
        routes.push_back({QStringLiteral("R%1").arg(id), id, QStringLiteral("BUS%1").arg(id),
                          QStringLiteral("DRIVER"), QStringLiteral(" "), 900 + id});
    }
    return routes;
}

BarKind kindOf(const ui::ScheduleBar& bar) {
    return runs::timeline::barData(bar).kind;
}

TEST(RouteTimeLineModel, SummaryDrawsARowARouteWithLegsRunsAndBells) {
    TimeLineData data = codes();
    // Route 1: two runs, the second returns to the garage; route 2 has no runs; route 3 is not found.
    runs::timeline::addRun(data, run("A1", 1, m(7), m(7, 30), 10));
    runs::timeline::addRun(data, run("A2", 1, m(8), m(8, 40), 5, 12, true));
    runs::timeline::addRun(data, run("C1", 3, m(9), m(9, 30)));
    TimeLineRun noTimes = run("A3", 1, 0, 0);
    noTimes.startMinute.reset();
    noTimes.startSeconds.reset();
    noTimes.bellMinute.reset();
    noTimes.bellSeconds.reset();
    runs::timeline::addRun(data, noTimes);
    const auto routes = routeTable({1, 2});

    const ChartContent c = drawRouteView(data, routes, RouteView::Summary, {});
    ASSERT_EQ(c.columns.size(), 6u);
    ASSERT_EQ(c.rows.size(), 1u);  // no row for a route without runs or one outside the route table
    const ui::ScheduleRow& row = c.rows[0];
    EXPECT_EQ(row.cells, (QStringList{"R1", "BUS1", "DRIVER", " ", " 1", " 901"}));
    EXPECT_EQ(row.data.value<RouteRowData>().intRouteId, 1);
    EXPECT_EQ(row.data.value<RouteRowData>().garageStop, 901);
    // Show Before: A1's leg before; A2's leg before and its leg back to the garage; A3 neither bar nor bell.
    std::vector<BarKind> kinds;
    for (const auto& bar : row.bars) {
        kinds.push_back(kindOf(bar));
    }
    EXPECT_EQ(kinds, (std::vector{BarKind::DeadHead, BarKind::Run, BarKind::Bell, BarKind::DeadHead,
                                  BarKind::DeadHead, BarKind::Run, BarKind::Bell}));
    EXPECT_EQ(row.bars[0].startMinute, m(6, 50));
    EXPECT_EQ(row.bars[0].colour, DeadHeadColour);
    EXPECT_EQ(row.bars[4].endMinute, m(8, 52));
    EXPECT_EQ(row.bars[1].colour, QColor(0, 200, 0));
    EXPECT_EQ(row.bars[1].text, "LINCOLN");
    EXPECT_EQ(row.bars[2].text, "7:35:00 AM");
    EXPECT_EQ(runs::timeline::barData(row.bars[5]).runId, "A2");
}

TEST(RouteTimeLineModel, OptionsChooseLegsColoursAndTexts) {
    TimeLineData data = codes();
    TimeLineRun a = run("A1", 1, m(7), m(7, 30), 10, 8, false);
    a.showBothEnd = true;
    a.campuskind = QStringLiteral("NOT LISTED");
    a.conflict = true;
    runs::timeline::addRun(data, a);
    TimeLineRun zero = run("A2", 1, m(8), m(8, 30), 0, 0);
    zero.deadStartMinute = m(8);  // a leg of no length
    zero.deadStartSeconds = m(8) * 60;
    runs::timeline::addRun(data, zero);

    struct Case {
        DeadHeadShown dead;
        int legsOfA1;
    };
    for (const Case& k :
         {Case{DeadHeadShown::Before, 1}, Case{DeadHeadShown::After, 2}, Case{DeadHeadShown::None, 0}}) {
        RouteViewOptions o;
        o.deadHead = k.dead;
        o.showBell = false;
        const ChartContent c = drawRouteView(data, routeTable({1}), RouteView::Detail, o);
        int legs = 0;
        for (const auto& bar : c.rows[1].bars) {
            legs += kindOf(bar) == BarKind::DeadHead;
        }
        EXPECT_EQ(legs, k.legsOfA1) << static_cast<int>(k.dead);
    }

    RouteViewOptions o;
    const ChartContent plain = drawRouteView(data, routeTable({1}), RouteView::Detail, o);
    // A school type missing from the list takes the blank entry's colour; a leg of no length the default.
    EXPECT_EQ(plain.rows[1].bars[1].colour, runs::timeline::DefaultSchoolTypeColour);
    EXPECT_FALSE(plain.rows[2].bars[0].colour.isValid());
    o.colourBySchoolType = false;
    o.barText = BarText::Students;
    const ChartContent orange = drawRouteView(data, routeTable({1}), RouteView::Detail, o);
    EXPECT_EQ(orange.rows[1].bars[1].colour, PlainRunColour);
    EXPECT_EQ(orange.rows[1].bars[1].text, "31");
    o.showConflict = true;
    const ChartContent red = drawRouteView(data, routeTable({1}), RouteView::Detail, o);
    EXPECT_EQ(red.rows[1].bars[1].colour, ConflictColour);
    EXPECT_EQ(red.rows[1].background, ConflictColour);
    EXPECT_TRUE(red.rows[2].bars[1].hatched);
}

TEST(RouteTimeLineModel, DetailHasAHeadingARouteAndARowARun) {
    TimeLineData data = codes();
    runs::timeline::addRun(data, run("A;1", 1, m(7), m(7, 30)));
    TimeLineRun regenerate = run("A2", 1, m(8), m(8, 30));
    regenerate.regenerate = true;
    runs::timeline::addRun(data, regenerate);
    runs::timeline::addRun(data, run("B1", 2, m(7), m(7, 30)));
    const ChartContent c = drawRouteView(data, {}, RouteView::Detail, {});
    ASSERT_EQ(c.rows.size(), 5u);
    EXPECT_TRUE(c.rows[0].heading);
    EXPECT_TRUE(c.rows[0].data.value<RouteRowData>().heading);
    EXPECT_EQ(c.rows[0].cells, QStringList{"R1"});
    EXPECT_EQ(c.rows[1].cells, (QStringList{"A;1", "1", "901"}));  // a ";" stays in its cell
    EXPECT_EQ(c.rows[2].text, runs::timeline::RegenerateColour);
    EXPECT_TRUE(c.rows[3].heading);
    EXPECT_EQ(c.rows[4].data.value<RouteRowData>().intRouteId, 2);
}

TEST(RouteTimeLineModel, ConflictsCountNeighboursWithTheirDeadHead) {
    TimeLineData data = codes();
    // Route 1: A1 7:00-7:30 back to the garage by 7:45; A2 starts at 7:50 but leaves at 7:40: a conflict.
    runs::timeline::addRun(data, run("A1", 1, m(7), m(7, 30), 0, 15, true));
    runs::timeline::addRun(data, run("A2", 1, m(7, 50), m(8, 20), 10));
    // Its leg after is not back to the garage: A3 is measured from A2's plain end, no conflict.
    runs::timeline::addRun(data, run("A3", 1, m(8, 30), m(9), 0, 0));
    // Route 2: the same times as route 1's first pair, but its dead head failed: plain times, no conflict.
    TimeLineRun b1 = run("B1", 2, m(7), m(7, 30), 0, 15, true);
    TimeLineRun b2 = run("B2", 2, m(7, 50), m(8, 20), 10);
    b1.deadError = b2.deadError = true;
    runs::timeline::addRun(data, b1);
    runs::timeline::addRun(data, b2);
    // Route 3: plain overlap, and a run without an end takes no part.
    runs::timeline::addRun(data, run("C1", 3, m(7), m(8)));
    runs::timeline::addRun(data, run("C2", 3, m(7, 30), m(8, 30)));
    TimeLineRun noEnd = run("C3", 3, m(8), 0);
    noEnd.endMinute.reset();
    noEnd.endSeconds.reset();
    runs::timeline::addRun(data, noEnd);

    const ConflictTotals summary = countConflicts(data, routeTable({1, 2, 3}), RouteView::Summary);
    EXPECT_EQ(summary.runConflicts, 2);
    EXPECT_EQ(summary.routeConflicts, 2);
    EXPECT_EQ(summary.routesWithConflict, (std::vector<qint64>{1, 3}));
    ASSERT_EQ(summary.conflicts.size(), 2u);
    EXPECT_EQ(
        summary.conflicts[0].text,
        "Run: A1 with a start time (may include dead head) of: 7:00:00 AM and an end time (may include "
        "dead head) of: 7:45:00 AM has a time conflict with run: A2 with a start time (may include dead "
        "head) of: 7:40:00 AM and an end time (may include dead head) of: 8:20:00 AM");
    std::vector<bool> flags;
    for (const TimeLineRun& r : data.runs) {
        flags.push_back(r.conflict);
    }
    EXPECT_EQ(flags, (std::vector<bool>{true, true, false, false, false, true, true, false}));

    // The detail view tests every run of the table, routes outside the route table too, and writes nothing.
    const ConflictTotals detail = countConflicts(data, routeTable({1}), RouteView::Detail);
    EXPECT_EQ(detail.runConflicts, 2);
    EXPECT_EQ(detail.routeConflicts, 0);
    EXPECT_TRUE(detail.conflicts.empty());
    // The summary view counts only the routes it lists; the flags are cleared for each count.
    const ConflictTotals one = countConflicts(data, routeTable({2}), RouteView::Summary);
    EXPECT_EQ(one.runConflicts, 0);
    EXPECT_FALSE(data.runs[0].conflict);
}

TEST(RouteTimeLineModel, DropsOfOtherBarsRowsOrDaysAreRefused) {
    TimeLineData data = codes();
    runs::timeline::addRun(data, run("A1", 1, m(7), m(7, 30)));
    const RouteRowData route1{1, 901, false}, route2{2, 902, false}, heading{2, 902, true};
    struct Case {
        BarData bar;
        RouteRowData to;
        bool rowChanged;
        int start;
        std::optional<DropRefusal> refusal;
    };
    const BarData runBar{BarKind::Run, "A1"};
    const Case cases[] = {
        {{BarKind::Bell, "A1"}, route1, false, m(7, 15), DropRefusal::NotARun},
        {{BarKind::DeadHead, "A1"}, route1, false, m(7, 15), DropRefusal::NotARun},
        {{BarKind::Run, "GONE"}, route1, false, m(7, 15), DropRefusal::NotARun},
        {runBar, heading, true, m(7, 15), DropRefusal::OnHeading},
        {runBar, route1, true, m(7, 15), DropRefusal::SameRoute},  // another run row of the same route
        {runBar, route1, false, -5, DropRefusal::OutsideTheDay},
        {runBar, route1, false, m(23, 45), DropRefusal::OutsideTheDay},  // ends past midnight
        {runBar, route1, false, m(7, 15), std::nullopt},
        {runBar, route2, true, m(7, 15), std::nullopt},
    };
    for (const Case& k : cases) {
        const auto decided = decideDrop(data, {k.bar, route1, k.to, k.rowChanged, k.start, k.start + 30});
        if (k.refusal) {
            ASSERT_TRUE(std::holds_alternative<DropRefusal>(decided)) << k.start;
            EXPECT_EQ(std::get<DropRefusal>(decided), *k.refusal);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<RunMove>(decided));
        const RunMove& move = std::get<RunMove>(decided);
        EXPECT_EQ(move.runId, "A1");
        EXPECT_EQ(move.endSeconds, (m(7, 45)) * 60);
        if (k.rowChanged) {
            EXPECT_EQ(move.toRoute, 2);
            EXPECT_EQ(move.deadHeadRoutes, (std::vector<qint64>{2, 1}));  // the receiving route first
        } else {
            EXPECT_FALSE(move.toRoute);
            EXPECT_EQ(move.deadHeadRoutes, (std::vector<qint64>{1}));
        }
    }
}

// The demo's routes with their runs, the travel matrix filled and every route's dead head calculated.
struct DemoTimeLine : test::RouteDesk {
    DemoTimeLine() {
        fillTravel(routing(), *ctx.deadHead);
        runs::recalculateAllRoutesDeadHead(routing(), *ctx.deadHead, clock.now());
        const auto query = std::get<RouteSearchQuery>(buildRouteSearch({}));
        state.routeSelectionSql = query.selection;
        state.routeTimeLineSql = query.timeLine;
    }
    // A run of `route` that has timed stops, and another route.
    QString timedRun(qint64 route) {
        return value(
                   "SELECT RUN.RUN FROM RUN WHERE INT_ROUTEID = ? AND EXISTS (SELECT 1 FROM STOP_RIDEKIND SR "
                   "WHERE SR.RUN = RUN.RUN AND SR.TIME_AT_STOP IS NOT NULL) ORDER BY STARTTIME LIMIT 1",
                   {route})
            .toString();
    }
    QString deadHeadOf(qint64 route) {
        QStringList all;
        routing().forEach(db::Sql("SELECT RUN, DEADHEAD_BEFORE_TIME, DEADHEAD_BEFORE_STARTTIME, "
                                  "DEADHEAD_AFTER_STARTTIME, SHOW_BOTH_BEG FROM RUN WHERE INT_ROUTEID = ? "
                                  "ORDER BY RUN",
                                  {route}),
                          [&](const db::Row& row) {
                              for (int i = 0; i < row.size(); ++i) {
                                  all << row.at(i).toString();
                              }
                          });
        return all.join('|');
    }
};

TEST(RouteTimeLineStore, ADropRetimesMovesAndCalculatesBothRoutesDeadHead) {
    DemoTimeLine d;
    auto& z = d.routing();
    const qint64 from = d.key("R001"), to = d.key("R002");
    const QString runId = d.timedRun(from);
    ASSERT_FALSE(runId.isEmpty());
    const QString before = d.deadHeadOf(to);

    RunMove move{runId, m(13) * 60, m(13, 20) * 60, to, {to, from}};
    ASSERT_EQ(moveRunOnTimeLine(z, *d.ctx.deadHead, move), MoveResult::Moved);
    EXPECT_EQ(d.value("SELECT INT_ROUTEID FROM RUN WHERE RUN = ?", {runId}).toLongLong(), to);
    EXPECT_EQ(d.value("SELECT ENDTIME FROM RUN WHERE RUN = ?", {runId}).toString(), "13:20:00");
    // The start is the first timed stop's, written back from the new end.
    EXPECT_EQ(d.value("SELECT STARTTIME FROM RUN WHERE RUN = ?", {runId}).toString(),
              d.value("SELECT MIN(TIME_AT_STOP) FROM STOP_RIDEKIND WHERE RUN = ?", {runId}).toString());
    EXPECT_NE(d.deadHeadOf(to), before);
    // What the one calculation of a route gives: the drop left nothing to do.
    const QString after = d.deadHeadOf(to) + d.deadHeadOf(from);
    runs::recalculateRouteDeadHead(z, *d.ctx.deadHead, to);
    runs::recalculateRouteDeadHead(z, *d.ctx.deadHead, from);
    EXPECT_EQ(d.deadHeadOf(to) + d.deadHeadOf(from), after);

    // Back onto the same minutes: both ends unchanged, nothing written.
    move.toRoute = from;
    EXPECT_EQ(moveRunOnTimeLine(z, *d.ctx.deadHead, move), MoveResult::Unchanged);
    EXPECT_EQ(d.value("SELECT INT_ROUTEID FROM RUN WHERE RUN = ?", {runId}).toLongLong(), to);
    // A run deleted since the load.
    EXPECT_EQ(moveRunOnTimeLine(z, *d.ctx.deadHead, {"GONE", 0, 600, to, {to}}), MoveResult::RunGone);

    // Another desktop put the run on a third route meanwhile; a chart that still shows it on its first
    // route moves it from there. The route it really left is calculated again, not only the chart's.
    const qint64 meanwhile = d.key("R003");
    // Just before that route's first run, which then comes straight from it rather than from the garage.
    z.execute("UPDATE DISTRICT SET BACK_TO_GARAGE_GAP = 60");
    z.execute(
        db::Sql("UPDATE RUN SET INT_ROUTEID = ?1, "
                "STARTTIME = (SELECT time(MIN(STARTTIME), '-25 minutes') FROM RUN WHERE INT_ROUTEID = ?1), "
                "ENDTIME = (SELECT time(MIN(STARTTIME), '-5 minutes') FROM RUN WHERE INT_ROUTEID = ?1) "
                "WHERE RUN = ?2",
                {meanwhile, runId}));
    runs::recalculateRouteDeadHead(z, *d.ctx.deadHead, meanwhile);
    runs::recalculateRouteDeadHead(z, *d.ctx.deadHead, to);
    ASSERT_EQ(moveRunOnTimeLine(z, *d.ctx.deadHead, {runId, m(7) * 60, m(7, 20) * 60, from, {from, to}}),
              MoveResult::Moved);
    const QString left = d.deadHeadOf(meanwhile);
    runs::recalculateRouteDeadHead(z, *d.ctx.deadHead, meanwhile);
    EXPECT_EQ(d.deadHeadOf(meanwhile), left);
}

TEST(RouteTimeLineStore, ARunWithoutTimedStopsKeepsTheDraggedStartAndAFailureChangesNothing) {
    DemoTimeLine d;
    auto& z = d.routing();
    const qint64 route = d.key("R001");
    const QString runId = d.timedRun(route);
    z.execute(db::Sql("DELETE FROM STOP_RIDEKIND WHERE RUN = ?", {runId}));
    ASSERT_EQ(moveRunOnTimeLine(z, *d.ctx.deadHead, {runId, m(12) * 60, m(12, 40) * 60, {}, {route}}),
              MoveResult::Moved);
    EXPECT_EQ(d.value("SELECT STARTTIME FROM RUN WHERE RUN = ?", {runId}).toString(), "12:00:00");

    // The dead-head matrix is gone: the whole drop is rolled back.
    const QString times = d.value("SELECT STARTTIME || ENDTIME FROM RUN WHERE RUN = ?", {runId}).toString();
    d.ctx.deadHead->execute("DROP TABLE DEADHEAD_CROSS");
    EXPECT_THROW(moveRunOnTimeLine(z, *d.ctx.deadHead, {runId, m(10) * 60, m(10, 40) * 60, {}, {route}}),
                 std::exception);
    EXPECT_EQ(d.value("SELECT STARTTIME || ENDTIME FROM RUN WHERE RUN = ?", {runId}).toString(), times);
}

TEST(RouteTimeLineWindow, OpensOnTheSummaryWritesConflictsAndLeavesThemInTheDetail) {
    DemoTimeLine d;
    auto& z = d.routing();
    z.execute("UPDATE DISTRICT SET CHECKROUTEOVERLAP = 1");
    // Two runs of R001 made to overlap.
    const qint64 route = d.key("R001");
    z.execute(db::Sql("UPDATE RUN SET STARTTIME = '07:00:00', ENDTIME = '08:00:00' WHERE INT_ROUTEID = ?",
                      {route}));
    runs::recalculateRouteDeadHead(z, *d.ctx.deadHead, route);
    z.execute("DELETE FROM ROUTEWARNING");
    RouteTimeLineWindow w(d.ctx, d.state);
    w.show();
    EXPECT_TRUE(ui::find<QRadioButton>(&w, "RouteSum")->isChecked());
    const qint64 routesWithRuns =
        d.count("SELECT COUNT(DISTINCT INT_ROUTEID) FROM RUN WHERE INT_ROUTEID IS NOT NULL");
    EXPECT_EQ(w.chart().rowCount(), routesWithRuns);
    const qint64 pairs = d.count("SELECT COUNT(*) - 1 FROM RUN WHERE INT_ROUTEID = ?", {route});
    ASSERT_GE(pairs, 1);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM ROUTEWARNING WHERE WARNINGTYPE = 'CONFLICT' AND INT_ROUTEID = ?",
                      {route}),
              pairs);
    EXPECT_EQ(d.text(&w, "Routes_With_Conflict"), "1");
    EXPECT_EQ(d.text(&w, "Runs_With_Conflict"), QString::number(pairs));
    // The legend names the colours in use: the school types of the runs, dead head and bell markers; the
    // time zones' bands join it while they are shown.
    const auto legendTexts = [&] {
        QStringList texts;
        for (const ui::ScheduleLegendEntry& e : w.chart().legend()) {
            texts << e.text;
        }
        return texts;
    };
    const QStringList kinds = legendTexts();
    EXPECT_TRUE(kinds.contains("Dead head") && kinds.contains("Bell time")) << kinds.join(", ").toStdString();
    EXPECT_EQ(kinds.size() - 2,
              d.count("SELECT COUNT(DISTINCT COALESCE(SCHOOL.CAMPUSKIND, '')) FROM RUN LEFT JOIN "
                      "SCHOOL ON SCHOOL.SCHOOL = RUN.SCHOOL WHERE RUN.INT_ROUTEID IS NOT NULL"));
    d.click(&w, "chkColorBars");
    EXPECT_EQ(legendTexts().size(), kinds.size() + d.count("SELECT COUNT(*) FROM CLOCKBELTS"));
    d.click(&w, "ShowBell");
    EXPECT_FALSE(legendTexts().contains("Bell time"));

    // The detail view counts but leaves ROUTEWARNING alone.
    z.execute("DELETE FROM ROUTEWARNING");
    d.click(&w, "Detail_Line");
    EXPECT_EQ(d.text(&w, "Runs_With_Conflict"), QString::number(pairs));
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM ROUTEWARNING"), 0);
    EXPECT_TRUE(w.chart().row(0).heading);
    EXPECT_FALSE(ui::find<QCheckBox>(&w, "HideNoClockbelt")->isVisible());
    d.click(&w, "SchoolSummary");
    EXPECT_TRUE(w.chart().isReadOnly());
    EXPECT_TRUE(ui::find<QCheckBox>(&w, "HideNoClockbelt")->isVisible());
}

// The views write the "CONFLICT" warnings only where they changed, and a drop reads and draws again only the
// routes it wrote: another route's run that another desktop changed meanwhile shows as loaded.
TEST(RouteTimeLineWindow, ConflictsAreWrittenWhereTheyChangedAndADropRedrawsOnlyItsRoutes) {
    DemoTimeLine d;
    auto& z = d.routing();
    z.execute("UPDATE DISTRICT SET CHECKROUTEOVERLAP = 1");
    const qint64 busy = d.key("R001");
    z.execute(
        db::Sql("UPDATE RUN SET STARTTIME = '07:00:00', ENDTIME = '08:00:00' WHERE INT_ROUTEID = ?", {busy}));
    runs::recalculateRouteDeadHead(z, *d.ctx.deadHead, busy);
    const auto warningIds = [&](std::optional<qint64> route = std::nullopt) {
        return d
            .value(
                "SELECT GROUP_CONCAT(ID) FROM (SELECT ID FROM ROUTEWARNING WHERE WARNINGTYPE = 'CONFLICT' "
                "AND (?1 IS NULL OR INT_ROUTEID = ?1) ORDER BY ID)",
                {route ? QVariant(*route) : QVariant()})
            .toString();
    };
    auto w = std::make_unique<RouteTimeLineWindow>(d.ctx, d.state);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    const QString first = warningIds();
    const QString busyIds = warningIds(busy);
    ASSERT_FALSE(busyIds.isEmpty());
    // Opened again, and every view drawn: the warnings stand as they are, nothing is written.
    w.reset();
    d.clock.advance(60000);
    const quint32 commits = d.routingCommits();
    w = std::make_unique<RouteTimeLineWindow>(d.ctx, d.state);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1300, 700);
    w->show();
    d.click(w.get(), "Detail_Line");
    d.click(w.get(), "RouteSum");
    EXPECT_EQ(d.routingCommits(), commits);
    EXPECT_EQ(warningIds(), first);

    // Another desktop moves a run of a third route; then a run of R002 is dropped onto R003.
    ui::ScheduleChart& chart = w->chart();
    const auto rowOf = [&](qint64 route) {
        for (int r = 0; r < chart.rowCount(); ++r) {
            if (chart.row(r).data.value<RouteRowData>().intRouteId == route) {
                return r;
            }
        }
        return -1;
    };
    const qint64 from = d.key("R002"), to = d.key("R003"), other = d.key("R004");
    const QString otherRun = d.timedRun(other);
    const auto otherStart = [&] {
        return w->data()
            .runs[static_cast<std::size_t>(*runs::timeline::runIndex(w->data(), otherRun))]
            .startMinute;
    };
    const std::optional<int> shownStart = otherStart();
    z.execute(db::Sql("UPDATE RUN SET STARTTIME = '04:00:00' WHERE RUN = ?", {otherRun}));
    const int fromRow = rowOf(from), toRow = rowOf(to);
    ASSERT_GE(fromRow, 0);
    ASSERT_GE(toRow, 0);
    int bar = -1;
    for (int b = 0; b < chart.barCount(fromRow) && bar < 0; ++b) {
        bar = kindOf(chart.bar(fromRow, b)) == BarKind::Run ? b : -1;
    }
    ASSERT_GE(bar, 0);
    const QString moved = runs::timeline::barData(chart.bar(fromRow, bar)).runId;
    const int rows = chart.rowCount();
    const ui::ScheduleBar& b = chart.bar(fromRow, bar);
    ASSERT_TRUE(w->dropBar({fromRow, bar, toRow, b.startMinute + 30, b.endMinute + 30}));
    EXPECT_EQ(d.value("SELECT INT_ROUTEID FROM RUN WHERE RUN = ?", {moved}).toLongLong(), to);
    // The two routes are drawn from the database again, the third as it was loaded.
    EXPECT_EQ(otherStart(), shownStart);
    const int receiving = rowOf(to);
    bool onTarget = false;
    for (int i = 0; i < chart.barCount(receiving); ++i) {
        onTarget = onTarget || runs::timeline::barData(chart.bar(receiving, i)).runId == moved;
    }
    EXPECT_TRUE(onTarget);
    EXPECT_EQ(chart.rowCount(), rows - (rowOf(from) < 0 ? 1 : 0));
    // Only the routes whose conflicts changed were written; R001's stand as they were.
    EXPECT_EQ(warningIds(busy), busyIds);
}

// A district of ten thousand routes, each with a run that overlaps its other: the time line opens on all
// of them, writes their conflicts once, and a drop still reads and writes only its two routes.
TEST(RouteTimeLineWindow, TenThousandRoutesOpenAndADropTouchesOnlyItsTwo) {
    DemoTimeLine d;
    auto& z = d.routing();
    z.execute("UPDATE DISTRICT SET CHECKROUTEOVERLAP = 1");
    {
        db::Transaction tx(z);
        for (int i = 0; i < 10000; ++i) {
            z.execute(db::Sql(
                "INSERT INTO ROUTE (ROUTEID, ROUTENAME, GARAGE_STOPID, ACTIVE) VALUES (?, 'Many', 0, 1)",
                {QStringLiteral("Z%1").arg(i, 5, 10, QLatin1Char('0'))}));
            const qint64 route = z.lastInsertId();
            for (int k = 0; k < 2; ++k) {
                z.execute(db::Sql(
                    "INSERT INTO RUN (RUN, ACTIVE, INT_ROUTEID, STARTTIME, ENDTIME) VALUES (?, 1, ?, ?, ?)",
                    {QStringLiteral("Z%1-%2").arg(i).arg(k), route, k == 0 ? "07:00:00" : "07:20:00",
                     k == 0 ? "07:30:00" : "07:50:00"}));
            }
        }
        tx.commit();
    }
    RouteTimeLineWindow w(d.ctx, d.state);
    ui::ScheduleChart& chart = w.chart();
    EXPECT_GE(chart.rowCount(), 10000);
    EXPECT_EQ(
        d.count("SELECT COUNT(*) FROM ROUTEWARNING WHERE WARNINGTYPE = 'CONFLICT' AND RUNID1 LIKE 'Z%'"),
        10000);
    // The first of the many routes' rows, and the one after it.
    int row = -1;
    for (int r = 0; r < chart.rowCount() && row < 0; ++r) {
        row = chart.cellText(r, 0) == "Z00000" ? r : -1;
    }
    ASSERT_GE(row, 0);
    ASSERT_EQ(chart.cellText(row + 1, 0), "Z00001");
    const quint32 commits = d.routingCommits();
    const ui::ScheduleBar& b = chart.bar(row, 0);
    ASSERT_EQ(runs::timeline::barData(b).kind, BarKind::Run);
    // Z0-0 leaves its route, ending that route's conflict, and lands on Z00001 two hours later.
    ASSERT_TRUE(w.dropBar({row, 0, row + 1, b.startMinute + 120, b.endMinute + 120}));
    EXPECT_EQ(d.value("SELECT ROUTEID FROM ROUTE JOIN RUN ON RUN.INT_ROUTEID = ROUTE.INT_ROUTEID WHERE RUN = "
                      "'Z0-0'")
                  .toString(),
              "Z00001");
    EXPECT_EQ(d.routingCommits(), commits + 2);  // the move, then the changed warnings of the two routes
    EXPECT_EQ(
        d.count("SELECT COUNT(*) FROM ROUTEWARNING WHERE WARNINGTYPE = 'CONFLICT' AND RUNID1 LIKE 'Z%'"),
        9999);
    EXPECT_EQ(chart.cellText(row, 0), "Z00000");
    EXPECT_EQ(chart.barCount(row + 1) > chart.barCount(row), true);
}

TEST(RouteTimeLineWindow, AnEmptySelectionShowsAnEmptyChart) {
    test::RouteDesk d;
    d.routing().execute("DELETE FROM SCHOOL");
    d.routing().execute("DELETE FROM CAMPUSKIND");
    d.routing().execute("DELETE FROM RIDEKIND");
    RouteSearchCriteria nothing;
    nothing.routeId = QStringLiteral("NO SUCH ROUTE");
    const auto query = std::get<RouteSearchQuery>(buildRouteSearch(nothing));
    d.state.routeSelectionSql = query.selection;
    d.state.routeTimeLineSql = query.timeLine;
    RouteTimeLineWindow w(d.ctx, d.state);
    w.show();
    EXPECT_EQ(w.chart().rowCount(), 0);
    d.click(&w, "School_byCampuskind_Summary");
    EXPECT_EQ(w.chart().rowCount(), 1);  // the heading of the blank school type alone
    EXPECT_EQ(d.endedWith, -1);
}

TEST(RouteTimeLineWindow, DraggingARunBarOntoAnotherRouteMovesTheRun) {
    DemoTimeLine d;
    RouteTimeLineWindow w(d.ctx, d.state);
    w.resize(1300, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ui::ScheduleChart& chart = w.chart();
    // The first run bar of the first row, and the second row's route.
    int bar = -1;
    for (int b = 0; b < chart.barCount(0) && bar < 0; ++b) {
        bar = kindOf(chart.bar(0, b)) == BarKind::Run ? b : -1;
    }
    ASSERT_GE(bar, 0);
    const QString runId = runs::timeline::barData(chart.bar(0, bar)).runId;
    const qint64 target = chart.row(1).data.value<RouteRowData>().intRouteId;
    const QString startBefore = d.value("SELECT STARTTIME FROM RUN WHERE RUN = ?", {runId}).toString();

    chart.setScrollPosition({0, chart.bar(0, bar).startMinute - 30});
    const QPoint from = chart.barRect(0, bar).center();
    const double perMinute =
        chart.barRect(0, bar).width() / double(chart.bar(0, bar).endMinute - chart.bar(0, bar).startMinute);
    const QPoint to(from.x() + static_cast<int>(20 * perMinute), chart.rowRect(1).center().y());
    QWidget* viewport = chart.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);

    EXPECT_EQ(d.value("SELECT INT_ROUTEID FROM RUN WHERE RUN = ?", {runId}).toLongLong(), target);
    EXPECT_NE(d.value("SELECT STARTTIME FROM RUN WHERE RUN = ?", {runId}).toString(), startBefore);
    // The chart is loaded again: the run is drawn on its new route's row.
    bool onTarget = false;
    for (int r = 0; r < chart.rowCount(); ++r) {
        if (chart.row(r).data.value<RouteRowData>().intRouteId != target) {
            continue;
        }
        for (int b = 0; b < chart.barCount(r); ++b) {
            const BarData data = runs::timeline::barData(chart.bar(r, b));
            onTarget = onTarget || (data.kind == BarKind::Run && data.runId == runId);
        }
    }
    EXPECT_TRUE(onTarget);
    EXPECT_TRUE(d.messages.shown().empty());
}

TEST(RouteTimeLineWindow, ADropOfARunDeletedMeanwhileOrThatFailsIsReportedAndChangesNothing) {
    DemoTimeLine d;
    RouteTimeLineWindow w(d.ctx, d.state);
    w.show();
    ui::ScheduleChart& chart = w.chart();
    const auto firstRunBar = [&] {
        for (int b = 0; b < chart.barCount(0); ++b) {
            if (kindOf(chart.bar(0, b)) == BarKind::Run) {
                return b;
            }
        }
        return -1;
    };
    const auto runOf = [&](int bar) { return runs::timeline::barData(chart.bar(0, bar)).runId; };
    const auto dropLater = [&](int bar) {
        const ui::ScheduleBar& b = chart.bar(0, bar);
        return w.dropBar({0, bar, 1, b.startMinute + 20, b.endMinute + 20});
    };

    // The first run is deleted by another desktop: refused, said, and the chart loaded again without it.
    int bar = firstRunBar();
    ASSERT_GE(bar, 0);
    const QString gone = runOf(bar);
    d.routing().execute(db::Sql("DELETE FROM RUN WHERE RUN = ?", {gone}));
    EXPECT_FALSE(dropLater(bar));
    EXPECT_TRUE(d.messages.sawText("no longer exists"));
    for (const TimeLineRun& r : w.data().runs) {
        EXPECT_NE(r.runId, gone);
    }

    // Another desktop took the runs off the second row's route and deleted it: a run dropped on that
    // row keeps its route, rather than pointing at none that exists.
    d.messages.clear();
    bar = firstRunBar();
    const QString kept = runOf(bar);
    const QVariant keptRoute = d.value("SELECT INT_ROUTEID FROM RUN WHERE RUN = ?", {kept});
    const qint64 deleted = chart.row(1).data.value<RouteRowData>().intRouteId;
    ASSERT_NE(deleted, keptRoute.toLongLong());
    d.routing().execute(db::Sql("UPDATE RUN SET INT_ROUTEID = NULL WHERE INT_ROUTEID = ?", {deleted}));
    d.routing().execute(db::Sql("DELETE FROM ROUTE WHERE INT_ROUTEID = ?", {deleted}));
    EXPECT_FALSE(dropLater(bar));
    EXPECT_TRUE(d.messages.sawText("no longer exists"));
    EXPECT_EQ(d.value("SELECT INT_ROUTEID FROM RUN WHERE RUN = ?", {kept}), keptRoute);
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM RUN WHERE INT_ROUTEID = ?", {deleted}).toInt(), 0);

    // The dead-head matrix cannot be read: the drop is reported and nothing is written.
    d.messages.clear();
    bar = firstRunBar();
    const QString runId = runOf(bar);
    const auto stored = [&] {
        return d.value("SELECT STARTTIME || ENDTIME || INT_ROUTEID FROM RUN WHERE RUN = ?", {runId})
            .toString();
    };
    const QString before = stored();
    d.ctx.deadHead->execute("DROP TABLE DEADHEAD_CROSS");
    EXPECT_FALSE(dropLater(bar));
    EXPECT_TRUE(d.messages.sawText("was not moved"));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(d.endedWith, -1);
}

}  // namespace
}  // namespace zv::routes
