// The route search on the demo district: its criteria, its kept queries, the yellow rows, Delete and the
// group route change.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/ui/controls.h"
#include "routes/groups/group_route_change.h"
#include "routes/groups/group_route_change_window.h"
#include "routes/search/route_search_query.h"
#include "routes/search/route_search_window.h"
#include "routes/timeline/route_timeline_window.h"
#include "tests/routes/route_desk.h"
#include "tests/support/widget_driving.h"

using namespace zv;
using routes::RouteSearchCriteria;

namespace {

// Keeps the order in which the query returns its rows, so a caller can test the sorting as well as
// the content.
QStringList routeIds(test::RouteDesk& d, const db::Sql& sql) {
    QStringList ids;
    d.routing().forEach(sql, [&](const db::Row& row) { ids << row.text("ROUTEID"); });
    return ids;
}

// EXPECT_TRUE only records a failure and goes on. If the search was abandoned, std::get then
// throws and ends the test, so no caller gets a query that was never built.
routes::RouteSearchQuery built(const RouteSearchCriteria& c) {
    const auto q = routes::buildRouteSearch(c);
    EXPECT_TRUE(std::holds_alternative<routes::RouteSearchQuery>(q));
    return std::get<routes::RouteSearchQuery>(q);
}

}  // namespace

TEST(RouteSearchQuery, CriteriaFindTheRoutesTheySay) {
    test::RouteDesk d;
    // R1A is the only route that begins with R1, while R01 must not find it. Its driver number 0
    // also matters: if SMITH were read as 0, that case would find R1A instead of nothing.
    d.routing().execute("INSERT INTO ROUTE (ROUTEID, ROUTENAME, EMPNUM) VALUES ('R1A', 'Spare', 0)");
    // The run starts exactly on the lower bound of the range case below, so that case fails if the
    // bound is left out.
    d.routing().execute("UPDATE RUN SET STARTTIME = '06:30:00' WHERE RUN = 'H001-A02'");
    // Each case sets its criteria through a function and lists the expected routes in ROUTEID
    // order, because one of the two comparisons below does not sort.
    struct Case {
        const char* name;
        std::function<void(RouteSearchCriteria&)> set;
        QStringList expected;
    };
    // Numbers are compared by value: 4.0 equals employee 4 and 1.5e1 equals 15, but 4.5 equals
    // none. Text that only starts with a number is no number, so 15x must not find R004, the route
    // of aide 15.
    const Case cases[] = {
        {"a prefix, blanks trimmed", [](auto& c) { c.routeId = " R01"; }, {"R010", "R011", "R012"}},
        {"a prefix of one", [](auto& c) { c.routeId = "R1"; }, {"R1A"}},
        {"a driver", [](auto& c) { c.employee = " 4 "; }, {"R004"}},
        {"a driver compared as a number", [](auto& c) { c.employee = "4.0"; }, {"R004"}},
        {"a driver no employee number equals", [](auto& c) { c.employee = "4.5"; }, {}},
        {"a driver beyond any whole number", [](auto& c) { c.employee = "99999999999999999999"; }, {}},
        {"a driver that is not a number finds nothing", [](auto& c) { c.employee = "SMITH"; }, {}},
        {"an aide that is not a number finds nothing", [](auto& c) { c.aid = "15x"; }, {}},
        {"an aide", [](auto& c) { c.aid = "15"; }, {"R004"}},
        {"an aide written with an exponent", [](auto& c) { c.aid = "1.5e1"; }, {"R004"}},
        {"a vehicle and a location",
         [](auto& c) {
             c.vehicle = "103";
             c.areamark = "west";
         },
         {"R003"}},
        {"a run starting in a range, inclusive",
         [](auto& c) {
             // Times are seconds since midnight: 6 * 3600 + 30 * 60 = 23400 for 6:30, and 23460
             // for 6:31.
             c.runs.startFrom = 6 * 3600 + 30 * 60;
             c.runs.startTo = 6 * 3600 + 31 * 60;
         },
         {"R002"}},
        {"a school's runs",
         [](auto& c) { c.runs.schools = {"E002"}; },
         {"R004", "R005", "R006", "R007", "R008", "R009", "R010", "R011", "R012"}},
    };
    for (const Case& c : cases) {
        // Fresh criteria for each case, so that nothing set by an earlier one narrows the search.
        RouteSearchCriteria criteria;
        c.set(criteria);
        const auto q = built(criteria);
        QStringList found = routeIds(d, q.list);
        // The list query has an order of its own, so its routes are sorted before they are
        // compared.
        found.sort();
        EXPECT_EQ(found, c.expected) << c.name;
        // Left unsorted on purpose: the kept query must itself deliver the routes by ROUTEID.
        EXPECT_EQ(routeIds(d, q.selection), c.expected) << c.name << ": the kept route query, by ROUTEID";
    }
}

TEST(RouteSearchQuery, TheKeptRunQueryIgnoresTheRunCriteria) {
    test::RouteDesk d;
    RouteSearchCriteria c;
    d.routing().execute("UPDATE RUN SET STARTTIME = '06:30:00' WHERE RUN = 'H001-A02'");
    c.runs.startFrom = 6 * 3600 + 30 * 60;
    c.runs.startTo = 6 * 3600 + 31 * 60;
    const auto q = built(c);
    EXPECT_EQ(routeIds(d, q.list), QStringList{"R002"});
    // R002 is found by its 6:30 run; the time line gets all five of its runs, a route without runs one row.
    d.routing().execute("INSERT INTO ROUTE (ROUTEID) VALUES ('EMPTY')");
    const db::Rows rows = d.routing().rows(q.timeLine);
    // Only run criteria are set and this query ignores them, so nothing narrows it: one row for
    // each run in the table, plus one for the route EMPTY.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(d.count("SELECT COUNT(*) FROM RUN") + 1));
    // EMPTY sorts before R001, so it is the first row. Its RUN is null because the route is kept
    // even without a run to join.
    EXPECT_EQ(rows.front().text("ROUTEID"), "EMPTY");
    EXPECT_TRUE(rows.front().isNull("RUN"));
    EXPECT_TRUE(rows[1].has("ROUTE_LOC") && rows[1].has("CAMPUSKIND") && rows[1].has("EMPNAME"));

    c.runs.campuskind = "NOSUCH";  // a school type that no school has: the search is abandoned
    // The builder answers with the other alternative instead of a query that finds nothing, so a
    // caller must check which one it holds before taking the query.
    EXPECT_TRUE(std::holds_alternative<routes::RouteSearchAbandoned>(routes::buildRouteSearch(c)));
}

TEST(RouteSearchWindow, FindNowListsYellowRowsAndTheButtonsFollowTheRights) {
    // The desk has this one right only, which leaves New disabled. Edit is disabled too, but only
    // until a row is chosen.
    test::RouteDesk d({"RTG170"});
    d.routing().execute("UPDATE ROUTE SET DEADERROR = 1 WHERE ROUTEID = 'R002'");
    routes::RouteSearchWindow w(d.ctx);
    EXPECT_FALSE(d.enabled(&w, "cmdNew"));
    EXPECT_FALSE(d.enabled(&w, "Edit"));
    // A first search that finds nothing leaves "Time Line" as it was: disabled.
    d.type(&w, "RouteId", "ZZZ");
    // This must be the very first search of the window. Once a search has found routes the button
    // is enabled, and the check below would no longer show anything.
    w.cmdSearch_Click();
    EXPECT_EQ(d.text(&w, "TotSel"), "0");
    EXPECT_FALSE(d.enabled(&w, "TimeLine"));
    d.type(&w, "RouteId", "");
    w.cmdSearch_Click();
    auto* list = ui::find<ui::MultiColumnList>(&w, "RouteList");
    ASSERT_EQ(list->rowCount(), 12);
    EXPECT_EQ(d.text(&w, "TotSel"), "12");
    const int r2 = list->findRow("R002");
    // The whole row is coloured, columns 0 to 7, and not just the cell with the route id. A route
    // without the error has no background colour of its own, which reads as an invalid colour.
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(list->cellBackground(r2, c), QColor(255, 255, 0)) << c;
    }
    EXPECT_FALSE(list->cellBackground(list->findRow("R001"), 0).isValid());
    EXPECT_TRUE(d.enabled(&w, "TimeLine"));      // after a search, with no right of its own
    EXPECT_FALSE(d.enabled(&w, "GroupChange"));  // without RTG190
    // The search leaves its two kept queries in the window's state, one for the selected routes
    // and one for the time line.
    EXPECT_FALSE(w.state().routeSelectionSql.text.isEmpty());
    EXPECT_FALSE(w.state().routeTimeLineSql.text.isEmpty());

    test::clickRow(list, r2);
    EXPECT_TRUE(d.enabled(&w, "Edit"));
    EXPECT_TRUE(d.enabled(&w, "Delete"));

    d.type(&w, "cmbEmployee",
           "SMITH");  // a driver that is not a number finds nothing, and the program goes on
    w.cmdSearch_Click();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(d.text(&w, "TotSel"), "0");
    EXPECT_EQ(d.endedWith, -1);
    // Nothing found: the time line opens, modeless, on an empty chart.
    ASSERT_TRUE(d.enabled(&w, "TimeLine"));
    // An empty search does not switch the button in either direction: it was disabled after the
    // first one and is still enabled after this one.
    d.click(&w, "TimeLine");
    // Found by object name among the children of the search window, which as its parent also
    // deletes it.
    auto* timeLine = w.findChild<routes::RouteTimeLineWindow*>("frmRouteSchdl");
    ASSERT_NE(timeLine, nullptr);
    EXPECT_FALSE(timeLine->isModal());
    EXPECT_EQ(timeLine->chart().rowCount(), 0);
    // A second press brings the open time line forward instead of opening another.
    d.click(&w, "TimeLine");
    EXPECT_EQ(w.findChildren<routes::RouteTimeLineWindow*>().size(), 1);
    timeLine->close();
}

TEST(RouteSearchWindow, DeleteRefusesARouteWithRunsAndRemovesOneWithout) {
    test::RouteDesk d;
    d.routing().execute("INSERT INTO ROUTE (ROUTEID, ROUTENAME) VALUES ('SPARE', 'No runs')");
    routes::RouteSearchWindow w(d.ctx);
    w.cmdSearch_Click();
    auto* list = ui::find<ui::MultiColumnList>(&w, "RouteList");
    // R001 has runs, so Delete refuses it and the row stays in the table.
    test::clickRow(list, list->findRow("R001"));
    w.Delete_Click();
    EXPECT_TRUE(d.messages.sawText("Oops, this route has runs assigned to it."));
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM ROUTE WHERE ROUTEID = 'R001'"), 1);

    test::clickRow(list, list->findRow("SPARE"));
    // The answer serves one message only. The first Delete gets No and keeps the route, and the
    // second gets Yes without the row being clicked again.
    d.messages.answer(sys::Answer::No);
    w.Delete_Click();
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM ROUTE WHERE ROUTEID = 'SPARE'"), 1);
    w.Delete_Click();  // Yes
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM ROUTE WHERE ROUTEID = 'SPARE'"), 0);
    // The row has left the list without a new search by the test; findRow gives -1 for a key that
    // is not there.
    EXPECT_EQ(list->findRow("SPARE"), -1);
}

TEST(GroupRouteChange, ChangesOnlyTheTickedColumnsAndSkipsARouteDeletedMeanwhile) {
    test::RouteDesk d;
    d.routing().execute("INSERT INTO PATHCLAN (PATHCLAN, DESCRIPTION) VALUES ('NEWFAM', 'New family')");
    routes::GroupRouteChange change;
    // Only this field is filled, so AREAMARK must keep its value. The blanks are trimmed before
    // writing, or the count of NEWFAM below would be 0.
    change.pathclan = " NEWFAM ";
    // GONE is no route. It is passed over without stopping the others, and the result names just
    // the routes that were changed, in the order given.
    const QStringList changed = routes::changeRoutes(d.routing(), {"R001", "GONE", "R002"}, change);
    EXPECT_EQ(changed, QStringList({"R001", "R002"}));
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM ROUTE WHERE PATHCLAN = 'NEWFAM'"), 2);
    EXPECT_EQ(d.value("SELECT AREAMARK FROM ROUTE WHERE ROUTEID = 'R001'").toString(), "CENTRAL");

    routes::RouteSearchWindow search(d.ctx);
    search.cmdSearch_Click();
    auto* list = ui::find<ui::MultiColumnList>(&search, "RouteList");
    for (const char* route : {"R003", "R004"}) {
        list->setSelected(list->findRow(route), true);
    }
    // The window gets a function and not a list, so it can ask for the selection at each Change.
    // The function refers to search, which must therefore outlive the window.
    routes::GroupRouteChangeWindow w(
        d.ctx, [&search] { return search.selectedRouteIds(); }, &search);
    int searches = 0;
    // Searches again from within the signal, which is what clears the selection before the second
    // Change. The counter shows how often the signal came.
    QObject::connect(&w, &routes::GroupRouteChangeWindow::routesChanged, [&] {
        ++searches;
        search.cmdSearch_Click();
    });
    // Ticks the location, so AREAMARK is written. The path clan is not ticked, and R003 keeps
    // LOT1.
    d.click(&w, "ChangeLocation");
    d.type(&w, "cmbAREAMARK", "EAST");
    w.ChangeIt_Click();
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM ROUTE WHERE ROUTEID IN ('R003', 'R004') AND AREAMARK = 'EAST'"),
              2);
    EXPECT_EQ(d.value("SELECT PATHCLAN FROM ROUTE WHERE ROUTEID = 'R003'").toString(), "LOT1");
    auto* status = ui::find<QPlainTextEdit>(&w, "StatMsg");
    EXPECT_EQ(status->toPlainText(), "Changed selected information on 2 routes.");
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(w.timer().isActive());

    // The search ran again and left nothing selected: a second Change reads the selection anew and writes
    // nothing.
    ASSERT_TRUE(search.selectedRouteIds().isEmpty());
    d.type(&w, "cmbAREAMARK", "WEST");
    // With no route selected nothing is written, the signal does not come again and the status
    // still shows the text of the first change.
    w.ChangeIt_Click();
    EXPECT_EQ(d.value("SELECT AREAMARK FROM ROUTE WHERE ROUTEID = 'R003'").toString(), "EAST");
    EXPECT_EQ(status->toPlainText(), "Changed selected information on 2 routes.");
    EXPECT_EQ(searches, 1);
}
