// The interval test of two runs of a route and the conflict pairs it gives.

#include <gtest/gtest.h>

#include "routes/rules/time_overlap.h"

using namespace zv::routes;

namespace {

// Seconds since midnight, the unit the interval ends are counted in: at(7, 30) is 7 * 3600 + 30 *
// 60 = 27000. The optional type lets a time stand beside an empty end in a RunInterval.
std::optional<int> at(int h, int m) {
    return h * 3600 + m * 60;
}

}  // namespace

// Each row goes through timeOverlap in both orders. An end smaller than its start means the run
// passes midnight: 11:00 PM to 1:00 AM is 82800 to 3600, so it has to meet 0:30 as well as 23:30.
TEST(TimeOverlap, TableOfIntervals) {
    const std::optional<int> none;
    struct Case {
        const char* name;
        RunInterval first, second;
        bool overlap;
    };
    const Case cases[] = {
        {"a shared instant counts", {at(7, 0), at(8, 0)}, {at(8, 0), at(8, 30)}, true},
        {"a minute apart", {at(7, 0), at(7, 59)}, {at(8, 0), at(8, 30)}, false},
        {"first passes midnight, second after it", {at(23, 0), at(1, 0)}, {at(0, 30), at(0, 45)}, true},
        {"first passes midnight, second before it", {at(23, 0), at(1, 0)}, {at(23, 30), at(23, 45)}, true},
        // The later run passing midnight is split too: 11:30 PM to 11:45 PM of it meets the first.
        {"second passes midnight", {at(22, 0), at(23, 45)}, {at(23, 30), at(0, 30)}, true},
        {"last minute before midnight",
         {at(23, 0), at(1, 0)},
         {at(23, 59).value() + 30, at(23, 59).value() + 50},
         true},
        {"both pass midnight", {at(23, 0), at(0, 10)}, {at(23, 50), at(0, 5)}, true},
        {"apart across midnight", {at(22, 0), at(22, 30)}, {at(23, 0), at(1, 0)}, false},
        {"one empty end is an instant", {at(7, 30), none}, {at(7, 0), at(8, 0)}, true},
        {"an instant outside", {none, at(9, 0)}, {at(7, 0), at(8, 0)}, false},
        {"both ends empty never overlap", {none, none}, {at(7, 0), at(8, 0)}, false},
        {"the second without times", {at(7, 0), at(8, 0)}, {none, none}, false},
    };
    // Overlap is symmetric, but only one of the two runs in a row may pass midnight, so the
    // swapped call checks that the split works on either side.
    for (const Case& c : cases) {
        EXPECT_EQ(timeOverlap(c.first, c.second), c.overlap) << c.name;
        EXPECT_EQ(timeOverlap(c.second, c.first), c.overlap) << c.name << " (swapped)";
    }
}

// A blank or unreadable time has to come out as an empty end, not as 0, because 0 is midnight and
// would take part in the overlap test. A date part before the time is ignored.
TEST(TimeOverlap, ListedTimesWithOrWithoutADatePartAndBlanks) {
    EXPECT_EQ(intervalOf("7:30:00 AM", "8:00:00 AM").start, at(7, 30));
    EXPECT_EQ(intervalOf("1899-12-30 07:30:00", "08:00:00").start, at(7, 30));
    const RunInterval blank = intervalOf(" ", " ");
    EXPECT_FALSE(blank.start.has_value());
    EXPECT_FALSE(blank.end.has_value());
    EXPECT_FALSE(intervalOf("soon", "").start.has_value());
}

TEST(RouteConflicts, EveryOverlappingPairOnceWithItsText) {
    // The interval is parsed from the same strings that the conflict text quotes, so the times
    // compared and the times shown cannot drift apart.
    auto run = [](const char* id, const char* start, const char* end) {
        return ListedRun{QString::fromLatin1(id), QString::fromLatin1(start), QString::fromLatin1(end),
                         intervalOf(QString::fromLatin1(start), QString::fromLatin1(end))};
    };
    // A, B and C all share 7:45 to 8:00, which gives the pairs A-B, A-C and B-C in list order. D
    // has no times and E starts an hour after C ends, so neither joins a pair. The blank after A
    // has to be gone from the result.
    const std::vector<ListedRun> runs = {
        run("A ", "7:00:00 AM", "8:00:00 AM"), run("B", "7:30:00 AM", "8:30:00 AM"),
        run("C", "7:45:00 AM", "9:00:00 AM"), run("D", " ", " "), run("E", "10:00:00 AM", "11:00:00 AM")};
    const auto conflicts = routeConflicts(runs);
    // Stops here on a wrong count, since the lines below index three elements.
    ASSERT_EQ(conflicts.size(), 3u);
    EXPECT_EQ(conflicts[0].runId1, "A");
    EXPECT_EQ(conflicts[0].runId2, "B");
    EXPECT_EQ(conflicts[1].runId2, "C");
    EXPECT_EQ(conflicts[2].runId1, "B");
    EXPECT_EQ(conflicts[0].text,
              "Run: A with a start time of: 7:00:00 AM and an end Time of: 8:00:00 AM has a time conflict "
              "with run: "
              "B with a start time of: 7:30:00 AM and an end time of: 8:30:00 AM");
}
