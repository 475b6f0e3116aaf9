/*
 * Checks how a run's stop times are worked out from one known time. Drive and load minutes are
 * added going forward from the first stop, subtracted going backward from the last, or both from a
 * stop in the middle. Most cases sit in one table that builds its stops, calls the calculation and
 * compares the written rows and the time at the other end as text. The remaining tests cover input
 * that gives no result and a run of a single stop.
 */
#include <gtest/gtest.h>

#include "runs/rules/stop_times.h"

using namespace zv::runs;

namespace {

int at(int h, int m, int s = 0) {
    return h * 3600 + m * 60 + s;
}

// Each id gets its own stop number, 100 + id, so rows count as different stops unless a test
// overrides intStopId.
TimedStop stop(long long id, int seq, std::optional<double> drive, std::optional<double> load,
               const char* type = "REGULAR") {
    TimedStop s;
    s.id = id;
    s.intStopId = static_cast<int>(100 + id);
    s.runSeq = seq;
    s.driveMinutes = drive;
    s.loadMinutes = load;
    s.stopType = QString::fromLatin1(type);
    return s;
}

// "id=time" for every written row, in run order.
QString writesOf(const StopTimes& t) {
    // The list shows what would be stored, not every stop: rows that are skipped or locked do not
    // appear.
    QStringList parts;
    for (const StopTimeWrite& w : t.writes) {
        parts << QStringLiteral("%1=%2").arg(w.id).arg(timeOfDayText(w.time));
    }
    return parts.join(QLatin1Char(' '));
}

// From 7:00, stop 2 is reached after 1 minute of loading and 5 of driving, at 7:06, and stop 3
// after 2 more of loading and 7 of driving, at 7:15. Backward from 7:15 the same minutes lead to
// 7:00.
std::vector<TimedStop> threeStops() {
    return {stop(1, 1, 0, 1), stop(2, 2, 5, 2), stop(3, 3, 7, 1)};
}

}  // namespace

TEST(StopTimes, PropagatesTheSameTimesForwardAndBackward) {
    struct Case {
        const char* name;
        std::vector<TimedStop> stops;
        const char* mode;
        int time;
        // A row id for MID, not a position; without it, the row whose stored time equals the given
        // time is used.
        std::optional<long long> anchor;
        const char* writes;
        const char* otherEnd;
    };
    TimedStop locked = stop(2, 2, 5, 2);
    // A locked row is left unwritten, but the walk still passes through its calculated 7:06.
    // Continuing from the stored 6:00 would put stop 3 at 6:09 instead of 7:15.
    locked.updateTime = false;
    locked.time = at(6, 0);
    TimedStop repeat = stop(4, 2, 9, 9);
    // The 9 minutes of driving and loading on this row are ignored in both directions. Stop 2
    // follows at 7:06, from the 1 minute of loading on row 1 and its own 5 of driving.
    repeat.intStopId = 101;  // the same stop as row 1 again
    TimedStop anchorRow = stop(2, 2, 5, 2);
    anchorRow.time = at(7, 6);
    std::vector<TimedStop> withAnchor = threeStops();
    withAnchor[1].time = at(7, 6);
    // In the rounding case, 0.6 + 150.48 seconds give 7:02:31, and a further 0.75 counts as a
    // whole second, giving 7:02:32; cutting off fractions would stay at 7:02:31. In the midnight
    // case, 9 minutes before 12:05 AM is 11:56 PM of the day before, not a negative time.
    const Case cases[] = {
        {"forward",
         threeStops(),
         "Start",
         at(7, 0),
         {},
         "1=7:00:00 AM 2=7:06:00 AM 3=7:15:00 AM",
         "7:15:00 AM"},
        {"backward",
         threeStops(),
         "End",
         at(7, 15),
         {},
         "1=7:00:00 AM 2=7:06:00 AM 3=7:15:00 AM",
         "7:00:00 AM"},
        {"other words walk backward",
         threeStops(),
         "start",
         at(7, 15),
         {},
         "1=7:00:00 AM 2=7:06:00 AM 3=7:15:00 AM",
         "7:00:00 AM"},
        {"trimmed mode word",
         threeStops(),
         " Start ",
         at(7, 0),
         {},
         "1=7:00:00 AM 2=7:06:00 AM 3=7:15:00 AM",
         "7:15:00 AM"},
        {"directional rows neither timed nor counted",
         {stop(1, 1, 0, 1), stop(9, 2, 30, 30, "DIRECTIONAL"), stop(2, 3, 5, 2), stop(3, 4, 7, 1)},
         "Start",
         at(7, 0),
         {},
         "1=7:00:00 AM 2=7:06:00 AM 3=7:15:00 AM",
         "7:15:00 AM"},
        {"a locked row is not written and does not re-anchor",
         {stop(1, 1, 0, 1), locked, stop(3, 3, 7, 1)},
         "Start",
         at(7, 0),
         {},
         "1=7:00:00 AM 3=7:15:00 AM",
         "7:15:00 AM"},
        {"Null minutes count as 0",
         {stop(1, 1, std::nullopt, std::nullopt), stop(2, 2, 5, std::nullopt), stop(3, 3, std::nullopt, 1)},
         "Start",
         at(7, 0),
         {},
         "1=7:00:00 AM 2=7:05:00 AM 3=7:05:00 AM",
         "7:05:00 AM"},
        {"a repeated stop gets the same time, forward",
         {stop(1, 1, 0, 1), repeat, stop(2, 3, 5, 2)},
         "Start",
         at(7, 0),
         {},
         "1=7:00:00 AM 4=7:00:00 AM 2=7:06:00 AM",
         "7:06:00 AM"},
        {"a repeated stop gets the same time, backward",
         {stop(1, 1, 0, 1), repeat, stop(2, 3, 5, 2)},
         "END",
         at(7, 6),
         {},
         "1=7:00:00 AM 4=7:00:00 AM 2=7:06:00 AM",
         "7:00:00 AM"},
        {"MID both ways from the row named", threeStops(), "MID", at(7, 6), 2,
         "1=7:00:00 AM 2=7:06:00 AM 3=7:15:00 AM", "7:00:00 AM"},
        {"MID from the row holding the time",
         withAnchor,
         "MID",
         at(7, 6),
         {},
         "1=7:00:00 AM 2=7:06:00 AM 3=7:15:00 AM",
         "7:00:00 AM"},
        {"RUNSEQ then ID, whatever the input order",
         {stop(3, 2, 7, 1), stop(2, 2, 5, 2), stop(1, 1, 0, 1)},
         "Start",
         at(7, 0),
         {},
         "1=7:00:00 AM 2=7:06:00 AM 3=7:15:00 AM",
         "7:15:00 AM"},
        {"each step rounds to whole seconds",
         {stop(1, 1, 0, 0.01), stop(2, 2, 2.508, 0), stop(3, 3, 0.0125, 0)},
         "Start",
         at(7, 0),
         {},
         "1=7:00:00 AM 2=7:02:31 AM 3=7:02:32 AM",
         "7:02:32 AM"},
        {"a time of day stays one across midnight",
         threeStops(),
         "End",
         at(0, 5),
         {},
         "1=11:50:00 PM 2=11:56:00 PM 3=12:05:00 AM",
         "11:50:00 PM"},
    };
    for (const Case& c : cases) {
        // Blanks around the word are trimmed, but case matters: "start" is not recognised and
        // walks backward like End.
        const TimeMode mode = timeModeFromText(QString::fromLatin1(c.mode));
        const auto result = calcTimes(c.stops, mode, c.time, c.anchor);
        // Has to be fatal, since the lines below dereference the result; a failure here also skips
        // the remaining cases.
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(writesOf(*result), QString::fromLatin1(c.writes)) << c.name;
        // The end opposite to the given time: the last stop for Start, the first for End, and also
        // the first for MID.
        EXPECT_EQ(timeOfDayText(result->otherEnd(mode)), QString::fromLatin1(c.otherEnd)) << c.name;
    }
}

TEST(StopTimes, GivesNoResultWithoutStopsOrAnchor) {
    EXPECT_FALSE(calcTimes({}, TimeMode::Start, at(7, 0)).has_value());
    // Directional rows are not timed, so a run made up of them counts as having no stops.
    EXPECT_FALSE(calcTimes({stop(1, 1, 3, 1, "DIRECTIONAL")}, TimeMode::End, at(7, 0)).has_value());
    EXPECT_FALSE(calcTimes(threeStops(), TimeMode::Mid, at(7, 6)).has_value()) << "no stored time matches";
    EXPECT_FALSE(calcTimes(threeStops(), TimeMode::Mid, at(7, 6), 42).has_value()) << "no such row";
}

TEST(StopTimes, OneStopRunReturnsTheGivenTime) {
    // The stop's own 4 and 2 minutes do not matter, because there is no neighbour to drive from or
    // to; start and end are both the given time.
    const auto result = calcTimes({stop(1, 1, 4, 2)}, TimeMode::End, at(8, 0));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->startTime, at(8, 0));
    EXPECT_EQ(result->endTime, at(8, 0));
    EXPECT_EQ(timeModeFromText("MID"), TimeMode::Mid);
    EXPECT_EQ(timeModeFromText("mid"), TimeMode::End);
}
