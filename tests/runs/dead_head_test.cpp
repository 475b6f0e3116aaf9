/*
 * Pins down the travel to and from the runs of a route: minutes, miles, clock times and whether a
 * leg touches the garage. The helpers build runs and one small travel table from plain numbers,
 * calcRouteDeadHead works on both, and figuresOf turns its result into one line of text per run,
 * so that a whole route is compared at once. The last two tests look at the travel table by itself
 * and at several routes together.
 */
#include <gtest/gtest.h>

#include "runs/rules/dead_head.h"
#include "runs/rules/time_of_day.h"

using namespace zv::runs;

namespace {

constexpr int kGarage = 1;

// Times are seconds since midnight: 7:40 is 7 * 3600 + 40 * 60 = 27600.
int at(int h, int m, int s = 0) {
    return h * 3600 + m * 60 + s;
}

DeadHeadRun run(const char* id, int first, int last, int start, int end) {
    return {QString::fromLatin1(id), first, last, start, end};
}

// Garage 1; runs start at 10, 20, 30 and end at 11, 21, 31; school 50 is unplaced.
TravelTable table() {
    // The arguments are two stops, minutes and miles. The row of stop 50 with -3 as its second
    // stop marks stop 50 as unplaced.
    TravelTable t;
    t.add(kGarage, 10, 12.0, 6.0);
    t.add(kGarage, 20, 14.0, 7.0);
    t.add(kGarage, 30, 16.0, 8.0);
    t.add(kGarage, 11, 5.0, 2.5);
    t.add(kGarage, 21, 6.0, 3.0);
    t.add(kGarage, 31, 7.25, 3.5);
    t.add(11, 20, 4.0, 1.25);  // run to run
    t.add(30, 21, 3.0, 1.0);   // stored the other way round
    t.add(50, -3, -3.0, -3.0);
    return t;
}

// Reads as run, minutes before/after, miles before/after, start..end of the travel, then the
// flags; an empty value prints as "-". In the expected lines E goes with a leg from the garage
// before the run, and B with a leg back there after it.
QString figuresText(const DeadHeadFigures& f) {
    auto time = [](const std::optional<int>& t) { return t ? timeOfDayText(*t) : QStringLiteral("-"); };
    auto miles = [](const std::optional<double>& m) { return m ? QString::number(*m) : QStringLiteral("-"); };
    return QStringLiteral("%1 %2/%3 %4/%5 %6..%7 %8%9")
        .arg(f.runId)
        .arg(f.minutesBefore)
        .arg(f.minutesAfter)
        .arg(miles(f.milesBefore), miles(f.milesAfter), time(f.beforeStartTime), time(f.afterEndTime))
        .arg(f.showBothEnd ? "E" : "-", f.showBothBeg ? "B" : "-");
}

QStringList figuresOf(const RouteDeadHead& route) {
    QStringList lines;
    // Keeps the order of the result, not of the input, so the expected lines also check the
    // sorting.
    for (const DeadHeadFigures& f : route.runs) {
        lines << figuresText(f);
    }
    return lines;
}

}  // namespace

TEST(DeadHead, LegsThroughTheGarageOrFromRunToRun) {
    struct Case {
        const char* name;
        std::vector<DeadHeadRun> runs;
        // In minutes, set against the pause between two runs: from 7:40 to 7:59 is 19, below 20,
        // so the bus drives straight on; to 8:00 is 20, so it goes by the garage.
        std::optional<int> gap;
        QStringList figures;
        bool result;
    };
    // Run A starts at 7:00, 12 minutes from the garage, so the bus leaves at 6:48. In the overlap
    // case the pause is -10 minutes, still below 20; the 3 minutes between stops 21 and 30 count
    // for both runs, giving 8:33 after B and 8:17 before C.
    const Case cases[] = {
        {"no runs", {}, 20, {}, true},
        {"one run: both legs touch the garage",
         {run("A", 10, 11, at(7, 0), at(7, 40))},
         20,
         {"A 12/5 6/2.5 6:48:00 AM..7:45:00 AM EB"},
         true},
        {"a pause shorter than the gap is driven from run to run",
         {run("A", 10, 11, at(7, 0), at(7, 40)), run("B", 20, 21, at(7, 59), at(8, 30))},
         20,
         {"A 12/4 6/1.25 6:48:00 AM..7:44:00 AM E-", "B 4/6 1.25/3 7:55:00 AM..8:36:00 AM -B"},
         true},
        {"a pause equal to the gap goes back to the garage",
         {run("A", 10, 11, at(7, 0), at(7, 40)), run("B", 20, 21, at(8, 0), at(8, 30))},
         20,
         {"A 12/5 6/2.5 6:48:00 AM..7:45:00 AM EB", "B 14/6 7/3 7:46:00 AM..8:36:00 AM EB"},
         true},
        {"overlapping runs go straight; a pair stored the other way round is found",
         {run("B", 20, 21, at(8, 0), at(8, 30)), run("C", 30, 31, at(8, 20), at(9, 0))},
         20,
         {"B 14/3 7/1 7:46:00 AM..8:33:00 AM E-", "C 3/7.25 1/3.5 8:17:00 AM..9:07:15 AM -B"},
         true},
        {"same start time: by end time",
         {run("C", 30, 31, at(8, 0), at(9, 0)), run("B", 20, 21, at(8, 0), at(8, 30))},
         20,
         {"B 14/3 7/1 7:46:00 AM..8:33:00 AM E-", "C 3/7.25 1/3.5 7:57:00 AM..9:07:15 AM -B"},
         true},
        {"a Null gap counts as 0: every pause goes through the garage",
         {run("A", 10, 11, at(7, 0), at(7, 40)), run("B", 20, 21, at(7, 41), at(8, 30))},
         std::nullopt,
         {"A 12/5 6/2.5 6:48:00 AM..7:45:00 AM EB", "B 14/6 7/3 7:27:00 AM..8:36:00 AM EB"},
         true},
        {"a missing pair is -1, never the travel of another pair of its first stop",
         {run("A", 10, 11, at(7, 0), at(7, 40)), run("C", 30, 31, at(7, 50), at(8, 30))},
         20,
         {"A 12/-1 6/- 6:48:00 AM..- E-", "C -1/7.25 -/3.5 -..8:37:15 AM -B"},
         false},
        {"a leg from an unplaced stop is -3; the garage flag is still set",
         {run("A", 10, 50, at(7, 0), at(7, 40))},
         20,
         {"A 12/-3 6/- 6:48:00 AM..- EB"},
         false},
        {"a run without a first stop keeps the reset values; its neighbours still use its stops",
         {run("A", 10, 11, at(7, 0), at(7, 40)),
          {QStringLiteral("Z"), std::nullopt, 20, at(7, 50), at(8, 0)}},
         20,
         {"A 12/-1 6/- 6:48:00 AM..- E-", "Z 0/0 -/- -..- --"},
         false},
        {"a run without times is skipped",
         {{QStringLiteral("N"), 10, 11, std::nullopt, at(8, 0)}, run("A", 10, 11, at(7, 0), at(7, 40))},
         20,
         {"A 12/5 6/2.5 6:48:00 AM..7:45:00 AM EB", "N 0/0 -/- -..- --"},
         false},
    };
    const TravelTable travel = table();
    for (const Case& c : cases) {
        const RouteDeadHead route = calcRouteDeadHead(c.runs, kGarage, c.gap, travel);
        EXPECT_EQ(figuresOf(route), c.figures) << c.name;
        EXPECT_EQ(route.result, c.result) << c.name;
        EXPECT_EQ(route.deadError(), !c.result) << c.name;
    }
}

TEST(DeadHead, TravelLookUp) {
    const TravelTable t = table();
    EXPECT_DOUBLE_EQ(t.lookup(kGarage, 10).minutes, 12.0);
    EXPECT_DOUBLE_EQ(t.lookup(10, kGarage).minutes, 12.0);
    // No row joins 50 and 11, so the -3 row of stop 50 decides; its -3 miles are not passed on.
    EXPECT_DOUBLE_EQ(t.lookup(50, 11).minutes, kStopNotOnNetwork);
    EXPECT_FALSE(t.lookup(50, 11).miles.has_value());
    EXPECT_DOUBLE_EQ(t.lookup(11, 50).minutes, kTravelNotFound) << "only the first stop's -3 row counts";
    EXPECT_DOUBLE_EQ(t.lookup(kGarage, 77).minutes, kTravelNotFound)
        << "not the garage's travel to another stop";
    TravelTable nulls;
    // Null minutes make the pair not found and drop its miles too; Null miles alone leave the
    // minutes usable.
    nulls.add(kGarage, 10, std::nullopt, 3.0);
    nulls.add(kGarage, 11, 4.0, std::nullopt);
    EXPECT_DOUBLE_EQ(nulls.lookup(kGarage, 10).minutes, kTravelNotFound);
    EXPECT_FALSE(nulls.lookup(kGarage, 10).miles.has_value());
    EXPECT_FALSE(nulls.lookup(kGarage, 11).miles.has_value());
    EXPECT_TRUE(nulls.lookup(kGarage, 11).found());
    // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_FALSE((Travel{-3.0, std::nullopt}.found()));
    EXPECT_TRUE((Travel{0.0, 0.0}.found()));
}

TEST(DeadHead, AllRoutesInRouteIdOrder) {
    std::vector<DeadHeadRoute> routes = {
        {9, kGarage, {run("C", 30, 31, at(9, 0), at(9, 30))}},
        {2, kGarage, {run("A", 10, 99, at(7, 0), at(7, 40))}},
        {5, kGarage, {}},
    };
    // Route 2 fails because no row joins stop 99 and the garage. Route 5 has no runs, yet it is
    // listed and does not count as failed.
    const DistrictDeadHead district = calcAllRoutesDeadHead(routes, 20, table());
    ASSERT_EQ(district.routes.size(), 3u);
    EXPECT_EQ(district.routes[0].first, 2);
    EXPECT_EQ(district.routes[1].first, 5);
    EXPECT_EQ(district.routes[2].first, 9);
    EXPECT_EQ(district.failedRoutes, 1);
    EXPECT_EQ(
        deadHeadSummaryText(3, 1),
        "Dead Head Time calculated for 3.  1 Routes had 1 or more runs where the dead head time could not be "
        "calculated.");
}
