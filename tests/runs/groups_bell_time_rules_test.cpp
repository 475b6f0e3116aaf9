// The bell time change without a database: the groups, the entries, and where each run is anchored.
#include <gtest/gtest.h>

#include "runs/groups/bell_time_rules.h"
#include "runs/rules/time_of_day.h"

namespace zv::runs {
namespace {

// Times in these tests are whole seconds after midnight: hm(8, 15) is 8 * 3600 + 15 * 60 = 29700.
// Nothing is range checked or wrapped, so callers pass hours 0 to 23.
constexpr int hm(int h, int m) {
    return h * 3600 + m * 60;
}

// The rows come in school and bell order, and a group ends where either value differs from the row
// before. R3 leaves the first group by its bell, R4 leaves the next by its school although the
// bell is the same 8:15. An empty school and a single space count as the same blank, so R5 and R6
// share one group.
TEST(BellGroups, ASchoolOrBellChangeStartsAGroupAndNoneGroupsUnderABlank) {
    const auto groups = buildBellGroups({{"R1", "E001", hm(8, 0)},
                                         {"R2", "E001", hm(8, 0)},
                                         {"R3", "E001", hm(8, 15)},
                                         {"R4", "E002", hm(8, 15)},
                                         {"R5", "", std::nullopt},
                                         {"R6", " ", std::nullopt}});
    // A fatal check, because the lines below index up to groups[3].
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].runs, QStringList({"R1", "R2"}));
    EXPECT_EQ(groups[0].bellText, "8:00:00 AM");
    EXPECT_EQ(groups[1].runs, QStringList({"R3"}));
    EXPECT_EQ(groups[2].school, "E002");
    EXPECT_EQ(groups[3].school, " ");
    EXPECT_EQ(groups[3].bellText, " ");
    EXPECT_EQ(groups[3].runs, QStringList({"R5", "R6"}));
    EXPECT_TRUE(buildBellGroups({}).empty());
}

// Text that is not a number adds zero minutes, so "abc" gives the old bell back. The shift wraps
// round the day: 0:10 less 20 minutes is 23:50 of the same clock. A group without a bell gives no
// text at all, even for a valid shift.
TEST(BellGroups, AddSubtractShiftsGroupsWithABellAndSkipsTheOthers) {
    const BellGroup eight{"E001", "8:00:00 AM", hm(8, 0), {"R1"}};
    EXPECT_EQ(shiftedBellText(eight, minutesToAdd("-10")), "7:50:00 AM");
    EXPECT_EQ(shiftedBellText(eight, minutesToAdd("abc")), "8:00:00 AM");
    EXPECT_EQ(shiftedBellText({"E001", "12:10:00 AM", hm(0, 10), {}}, -20), "11:50:00 PM");
    EXPECT_FALSE(shiftedBellText({"E001", " ", std::nullopt, {"R1"}}, 10));
}

// One unreadable entry refuses the whole plan, including the good entry before it. The problem
// text carries both the typed value and its school, so the user can find the row.
TEST(BellPlan, EveryEntryIsReadBeforeAnyWrite) {
    const std::vector<BellEntry> entries{
        {"E001", "8:00:00 AM", "8:15 AM"}, {"E002", "8:30:00 AM", ""}, {"E003", "9:00:00 AM", "9:7x"}};
    const BellPlanResult refused = planBellChange(entries, {}, "5");
    EXPECT_FALSE(refused.plan);
    EXPECT_TRUE(refused.problem.contains("9:7x")) << refused.problem.toStdString();
    EXPECT_TRUE(refused.problem.contains("E003"));

    // The choices are the defaults here, and the minutes text is parsed only for FixedMinutes, so
    // the words in it do no harm.
    const BellPlanResult planned = planBellChange({entries[0], entries[1]}, {}, "not read");
    ASSERT_TRUE(planned.plan);
    ASSERT_EQ(planned.plan->groups.size(), 1u);  // the empty cell is left alone
    // The plan holds the bell as seconds, already converted from the typed "8:15 AM".
    EXPECT_EQ(planned.plan->groups[0].newBell, hm(8, 15));

    BellChangeChoices fixed;
    fixed.method = BellSpanMethod::FixedMinutes;
    EXPECT_FALSE(planBellChange({entries[0]}, fixed, "five").plan);
    // Spaces around the number are accepted, and the parsed value is handed on in the plan's
    // choices.
    const auto withMinutes = planBellChange({entries[0]}, fixed, " 7 ");
    ASSERT_TRUE(withMinutes.plan);
    EXPECT_EQ(withMinutes.plan->choices.fixedMinutes, 7);
    // Minutes that no run keeps from its bell: before, "inf" put a pick-up run's start a second after it.
    for (const char* minutes : {"inf", "-inf", "nan", "1e10", "1441"}) {
        const auto refusal = planBellChange({entries[0]}, fixed, QString::fromUtf8(minutes));
        EXPECT_FALSE(refusal.plan) << minutes;
        EXPECT_TRUE(refusal.problem.contains(QString::fromUtf8(minutes))) << minutes;
    }
    // The limit of one day is inclusive: 24 * 60 = 1440 passes while 1441 above is refused.
    // Negative minutes are allowed too.
    EXPECT_TRUE(planBellChange({entries[0]}, fixed, "1440").plan);
    EXPECT_TRUE(planBellChange({entries[0]}, fixed, "-5").plan);
    fixed.changeRunTimes = false;  // the minutes are not used then
    EXPECT_TRUE(planBellChange({entries[0]}, fixed, "five").plan);
}

// One row of the anchor table. bell, start and end are the run's times before the change, and an
// empty bell means the run had none. fromEnd selects which end of the run is anchored, and
// expected is the new time of that end. The order of the fields matters, as the rows are aggregate
// initialised.
struct AnchorCase {
    const char* name;
    bool pickup;
    std::optional<int> bell, start, end;
    int newBell;
    BellSpanMethod method;
    bool fromEnd;
    int expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of AnchorCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const AnchorCase& c, std::ostream* out) {
    *out << c.name;
}

class BellAnchorCases : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(BellAnchorCases, AnchorsWhereTheRunKeepsItsPlace) {
    const AnchorCase& c = GetParam();
    BellChangeChoices choices;
    choices.method = c.method;
    choices.fromEnd = c.fromEnd;
    const BellAnchor a = bellAnchor({c.pickup, c.bell, c.start, c.end}, c.newBell, choices);
    // Compared as text so that a failure shows clock times instead of seconds.
    EXPECT_EQ(timeOfDayText(a.time), timeOfDayText(c.expected)) << c.name;
    EXPECT_EQ(a.mode, c.fromEnd ? TimeMode::End : TimeMode::Start);
}

// SameSpan moves the anchored end by as much as the bell moves: an end of 7:50 with the bell going
// from 8:00 to 8:15 becomes 8:05. FixedMinutes ignores the old span and uses the default 5
// minutes, before the bell for a pick-up (8:15 gives 8:10) and after it for a drop-off (8:15 gives
// 8:20). In the midnight row the start stays 5 minutes after the bell, 0:05 giving 0:10.
INSTANTIATE_TEST_SUITE_P(
    Table, BellAnchorCases,
    ::testing::Values(
        AnchorCase{"pick-up, end time", true, hm(8, 0), hm(7, 30), hm(7, 50), hm(8, 15),
                   BellSpanMethod::SameSpan, true, hm(8, 5)},
        AnchorCase{"drop-off, end time", false, hm(15, 0), hm(15, 10), hm(15, 40), hm(14, 45),
                   BellSpanMethod::SameSpan, true, hm(15, 25)},
        // The run keeps its start's distance to the bell: 7:30-7:50 with the bell 8:00 -> 8:15 starts 7:45.
        AnchorCase{"pick-up, start time", true, hm(8, 0), hm(7, 30), hm(7, 50), hm(8, 15),
                   BellSpanMethod::SameSpan, false, hm(7, 45)},
        AnchorCase{"drop-off, start time", false, hm(15, 0), hm(15, 10), hm(15, 40), hm(14, 45),
                   BellSpanMethod::SameSpan, false, hm(14, 55)},
        AnchorCase{"unchanged bell", true, hm(8, 0), hm(7, 30), hm(7, 50), hm(8, 0), BellSpanMethod::SameSpan,
                   false, hm(7, 30)},
        AnchorCase{"no bell, pick-up", true, std::nullopt, hm(7, 30), hm(7, 50), hm(8, 15),
                   BellSpanMethod::SameSpan, false, hm(8, 16)},
        AnchorCase{"no bell, drop-off", false, std::nullopt, hm(15, 10), hm(15, 40), hm(15, 0),
                   BellSpanMethod::SameSpan, true, hm(14, 59)},
        AnchorCase{"fixed, pick-up", true, hm(8, 0), hm(7, 30), hm(7, 50), hm(8, 15),
                   BellSpanMethod::FixedMinutes, true, hm(8, 10)},
        AnchorCase{"fixed, drop-off", false, hm(15, 0), hm(15, 10), hm(15, 40), hm(8, 15),
                   BellSpanMethod::FixedMinutes, false, hm(8, 20)},
        AnchorCase{"past midnight", false, hm(23, 50), hm(23, 55), hm(23, 58), hm(0, 5),
                   BellSpanMethod::SameSpan, false, hm(0, 10)}));

// The anchored end is taken from the anchor and the opposite end from the calculated stop times.
// In the backward case the start is therefore 7:40, not the run's old 7:30.
TEST(BellRunResult, TheOtherEndComesFromCalcTimesAndStaysForARunWithoutStops) {
    StopTimes calculated;
    calculated.startTime = hm(7, 40);
    calculated.endTime = hm(8, 5);
    const BellRunTimes run{true, hm(8, 0), hm(7, 30), hm(7, 50)};
    const auto forward = bellRunResult(run, {hm(7, 40), TimeMode::Start}, calculated);
    EXPECT_EQ(forward.startTime, hm(7, 40));
    EXPECT_EQ(forward.endTime, hm(8, 5));
    const auto backward = bellRunResult(run, {hm(8, 5), TimeMode::End}, calculated);
    EXPECT_EQ(backward.startTime, hm(7, 40));
    EXPECT_EQ(backward.endTime, hm(8, 5));
    // Without calculated times the opposite end falls back to the run's own old value.
    const auto noStops = bellRunResult(run, {hm(7, 45), TimeMode::Start}, std::nullopt);
    EXPECT_EQ(noStops.startTime, hm(7, 45));
    EXPECT_EQ(noStops.endTime, hm(7, 50));  // no midnight stored
    EXPECT_EQ(bellChangedText(3), "Bell Times Changed.  3 Runs changed.");
}

}  // namespace
}  // namespace zv::runs
