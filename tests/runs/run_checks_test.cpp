/*
 * Feeds hand-built stops and run facts to the run checks and compares the resulting warnings,
 * exact wording included, with literal expectations. Small builders make the stops; a check
 * returns a report whose warnings point to stops by index, and a helper turns those indexes back
 * into stop numbers. Later tests follow the decisions around the checks: which ones a mask and the
 * switches select, how reports become an answer string, and which message goes with a check. The
 * last test covers the seat capacity worked out from a loading level and an overfill.
 */
#include <gtest/gtest.h>

#include "runs/rules/capacity.h"
#include "runs/rules/run_checks.h"
#include "runs/rules/time_of_day.h"

using namespace zv::runs;

namespace {

// Times are plain seconds since midnight, so at(7, 59, 59) is 28799 and two times compare as
// integers.
int at(int h, int m, int s = 0) {
    return h * 3600 + m * 60 + s;
}

// QString::toInt gives 0 for text that is not a number, so ids such as G1, SCH and D share the
// integer id 0. Use numeric ids where a test needs stops told apart by that integer.
CheckStop regular(const char* id, int students = 0) {
    CheckStop s;
    s.stopId = QString::fromLatin1(id);
    s.intStopId = QString::fromLatin1(id).toInt();
    s.stopType = QStringLiteral("REGULAR");
    s.numStudents = students;
    return s;
}

CheckStop typed(const char* id, const char* type, std::optional<int> arrival) {
    CheckStop s = regular(id);
    s.stopType = QString::fromLatin1(type);
    s.arrival = arrival;
    return s;
}

CheckStop timed(const char* id, std::optional<int> arrival, double load = 0.0) {
    CheckStop s = regular(id);
    s.arrival = arrival;
    s.loadMinutes = load;
    return s;
}

// The warned stops' numbers, in order.
QString warned(const CheckReport& report, const std::vector<CheckStop>& stops) {
    QStringList ids;
    for (const RunWarning& w : report.warnings) {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns a QString.
        EXPECT_EQ(w.type, warningType(report.check));
        // The index refers to the vector the check was given, so callers must pass that same
        // vector here, in the same order.
        ids << stops[w.stop].stopId;
    }
    return ids.join(QLatin1Char(','));
}

}  // namespace

TEST(RunChecks, PassengersPastTheCapacity) {
    RunFacts facts;
    // The trailing blank tests trimming: the expected text has BUS72 followed by a single blank.
    facts.vehicleType = QStringLiteral("BUS72 ");
    facts.capacity = 10;
    // The running totals are 3, 3, 6, 9, 11 and 12 against a capacity of 10. Warnings therefore
    // start at stop 4 and continue at stop 5, since the total stays over the limit.
    const std::vector<CheckStop> upToFourth = {regular("1", 3), typed("9", "SCHOOL", {}), regular("2", 3),
                                               regular("3", 3), regular("4", 2),          regular("5", 1)};
    const CheckReport report = checkPassengers(upToFourth, facts);
    EXPECT_EQ(warned(report, upToFourth), "4,5");
    EXPECT_EQ(
        report.warnings[0].text,
        "StopID: 4 has added more passengers than the capacity (with the overfill added) of the vehicle type "
        "assigned to the run. The stop's number of passengers is: 2.  The run's total passenger up to and "
        "including this stop is: 11.  The vehicle type assigned to this run is: BUS72 with a capacity of: "
        "10.");
    // The text has to arrive whole, not cut at 255 characters.
    EXPECT_GT(report.warnings[0].text.size(), 255);

    // 4 + 6 equals the capacity, and a vehicle that is exactly full gives no warning.
    const std::vector<CheckStop> exactly = {regular("1", 4), regular("2", 6)};
    EXPECT_FALSE(checkPassengers(exactly, facts).found());
    // No 16-bit total: a large run still counts on.
    const std::vector<CheckStop> huge = {regular("1", 40000), regular("2", 1)};
    // The total of 40001 is one over this limit. In a signed 16-bit sum it would turn into -25535
    // and pass unnoticed.
    facts.capacity = 40000;
    EXPECT_EQ(warned(checkPassengers(huge, facts), huge), "2");
}

TEST(RunChecks, BellChecksAreStrictAndSkipStopsWithoutTime) {
    RunFacts facts;
    facts.bellTime = at(8, 0);
    // Stop 3 arrives exactly at the bell and is neither early nor late. D is an hour early but
    // directional, and stop 2 has no time, so neither is reported. Garage and school stops do
    // count.
    const std::vector<CheckStop> stops = {
        typed("G1", "GARAGE", at(7, 30)),    typed("1", "REGULAR", at(7, 59, 59)),
        typed("D", "DIRECTIONAL", at(7, 0)), typed("2", "REGULAR", std::nullopt),
        typed("3", "REGULAR", at(8, 0)),     typed("SCH", "SCHOOL", at(8, 5)),
    };
    EXPECT_EQ(warned(checkEarlyBell(stops, facts), stops), "G1,1");
    const CheckReport late = checkLateBell(stops, facts);
    EXPECT_EQ(warned(late, stops), "SCH");
    EXPECT_EQ(late.warnings[0].text,
              "StopID: SCH has an arrival time that is later than the bell time you have told the run to "
              "honor.  The "
              "stop's arrival time is: 8:05:00 AM.  The bell time is: 8:00:00 AM.");
    // G1 is the first early warning, so the text for stop 1 is at index 1.
    EXPECT_EQ(checkEarlyBell(stops, facts).warnings[1].text,
              "StopID: 1 has an arrival time that is earlier than the bell time you have told the run to "
              "honor.  The "
              "stop's arrival time is: 7:59:59 AM.  The bell time is: 8:00:00 AM.");
    // Without a bell time there is nothing to compare with, and even the 8:05 arrival passes.
    facts.bellTime.reset();
    EXPECT_FALSE(checkLateBell(stops, facts).found());
}

TEST(RunChecks, RightSideComparesTrimmedSidesAndNeedsTheStopRow) {
    auto served = [](const char* id, const char* side, std::optional<bool> rightOnly) {
        CheckStop s = regular(id);
        s.pickupSide = QString::fromLatin1(side);
        s.rightSideOnly = rightOnly;
        return s;
    };
    // Stops 1 and 6 differ in blanks and case yet both count as left. Stop 4 has no right-side
    // flag and stop 5 has it set to false, so neither rule reports them although they are served
    // from the left.
    const std::vector<CheckStop> stops = {served("1", "left ", true),  served("2", "right", true),
                                          served("3", "", true),       served("4", "left ", std::nullopt),
                                          served("5", "left ", false), served("6", "LEFT", true)};
    RunFacts pipeline;
    pipeline.sideRule = SideRule::ServedFromLeft;
    EXPECT_EQ(warned(checkRightSide(stops, pipeline), stops), "1,6");
    RunFacts editor;
    // The two rules part on stop 3, whose side is blank: it is not known to be left, but it is
    // also not right, so this rule adds it.
    editor.sideRule = SideRule::NotServedFromRight;
    const CheckReport report = checkRightSide(stops, editor);
    EXPECT_EQ(warned(report, stops), "1,3,6");
    EXPECT_EQ(report.warnings[0].text,
              "StopID: 1 was marked as Right Hand Side Pickup Only and the run currently picks up the stop "
              "on the left "
              "side.");
}

TEST(RunChecks, RideTimeOfRegularStops) {
    auto riding = [](const char* id, const char* type, double cum) {
        CheckStop s = regular(id);
        s.stopType = QString::fromLatin1(type);
        s.cumTime = cum;
        return s;
    };
    // The garage row exceeds the limit at 70 minutes but is not a regular stop. Stop 2 sits
    // exactly on the limit of 30 and passes, which leaves stop 1.
    const std::vector<CheckStop> stops = {riding("G", "GARAGE", 70), riding("1", "REGULAR", 42.5),
                                          riding("2", "REGULAR", 30), riding("3", "REGULAR", 14.2)};
    RunFacts facts;
    facts.maxRideTime = 30;
    const CheckReport report = checkRideTime(stops, facts);
    EXPECT_EQ(warned(report, stops), "1");
    EXPECT_EQ(
        report.warnings[0].text,
        "StopID: 1 has a ride time greater than the max allowed.  Stop's total ride time: 42.5 minutes max "
        "allowed: 30 minutes.");
    EXPECT_DOUBLE_EQ(firstWarnedRideTime(report, stops), 42.5);
    // A report without warnings yields 0 instead of looking up a first warning.
    EXPECT_DOUBLE_EQ(firstWarnedRideTime(checkRideTime({}, facts), stops), 0.0);
}

TEST(RunChecks, SpecialNeedsAgainstTheVehicleType) {
    auto withNeeds = [](const char* id, std::vector<NeedCount> needs) {
        CheckStop s = regular(id);
        s.needs = std::move(needs);
        return s;
    };
    RunFacts facts;
    facts.vehicleType = QStringLiteral("VAN");
    // AIDE is listed without a number, which differs from a need that is not listed: the first
    // counts as a capacity of 0, the second gets the "does not handle" text.
    facts.vehicleNeeds = {{QStringLiteral("WC"), 2.0}, {QStringLiteral("AIDE"), std::nullopt}};
    // The blank need of stop 1 is ignored despite its count of 5. Stop 2 gives two warnings, one
    // for the unlisted OX and one because "aide " matches AIDE after trimming and ignoring case,
    // and 1 is more than 0.
    const std::vector<CheckStop> stops = {
        withNeeds("1", {{QStringLiteral("WC"), 3}, {QStringLiteral("   "), 5}}),
        withNeeds("2", {{QStringLiteral("OX"), 1}, {QStringLiteral("aide "), 1}}),
        withNeeds("3", {{QStringLiteral("OX"), 4}}),
    };
    const CheckReport report = checkSpecialNeeds(stops, facts);
    ASSERT_EQ(report.warnings.size(), 4u);
    EXPECT_EQ(report.warnings[0].text,
              "StopID: 1 has 3 passengers with the special need of: WC bringing the total number of "
              "passangers with "
              "this special need to: 3 and the vehicle type of: VAN was assigned to the run and only has a "
              "capacity "
              "for this special need of:2.");
    EXPECT_EQ(report.warnings[1].text,
              "StopID: 2 has 1 passengers with the special need of: OX and the vehicle type of: VAN was "
              "assigned to "
              "the run and does not handle this special need.");
    EXPECT_TRUE(report.warnings[2].text.contains("special need of: aide bringing the total"))
        << "empty capacity is 0";
    EXPECT_EQ(warned(report, stops), "1,2,2,3");
    // Stop 2 was warned twice but its index appears once here.
    EXPECT_EQ(report.flaggedStops(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(report.joined().startsWith("*** StopID: 1 has 3"));
    EXPECT_TRUE(report.joined().contains(".      *** StopID: 2")) << "six blanks before the asterisks";
}

TEST(RunChecks, ConflictingTimesAgainstThePreviousStopsLoad) {
    // Shares its stop id with the row before it, so arriving at 7:01, before 7:00 plus 2 minutes
    // of loading, is no conflict.
    CheckStop again = timed("1", at(7, 1), 5);
    // Stop 2 is measured against 7:02:00, from the first row of stop 1; the repeated row would
    // have given 7:06. Stop 3 arrives at exactly 7:01:59 plus 1 minute and passes. Stop 4 has no
    // time, so stop 5 has nothing to be compared with, although 7:00 is earlier than stop 3.
    const std::vector<CheckStop> stops = {
        timed("1", at(7, 0), 2),     again,  // the same stop again, reached at once
        timed("2", at(7, 1, 59), 1), typed("D", "DIRECTIONAL", at(6, 0)),
        timed("3", at(7, 2, 59), 0), timed("4", std::nullopt, 0),
        timed("5", at(7, 0), 0),
    };
    const CheckReport report = checkConflictingTimes(stops, RunFacts{});
    EXPECT_EQ(warned(report, stops), "2");
    EXPECT_EQ(
        report.warnings[0].text,
        "StopID: 2 has an arrival time that is earlier than the arrival time of the stop before it plus its "
        "load "
        "time.  The stop's arrival time is: 7:01:59 AM.  The previous stop's arrival time plus its load time "
        "is: 7:02:00 AM.");
}

TEST(RunChecks, JoinedTextsTrimTheEarlierOnes) {
    // A single text keeps the padding before its asterisks. Once a second is appended, the text
    // joined so far is trimmed, so the padding remains just between the two.
    CheckReport report{RunCheck::LateBell, {{"LATE BELL", " A ", 0}}};
    EXPECT_EQ(report.joined(), "       *** A");
    report.warnings.push_back({"LATE BELL", "B", 1});
    EXPECT_EQ(report.joined(), "*** A       *** B");
    EXPECT_EQ(CheckReport{}.joined(), "");
}

TEST(RunChecks, SelectionFollowsMaskSwitchesAndRunKind) {
    CheckSwitches all{true, true, true, true, true, true, true};
    using C = RunCheck;
    // A mask starting with Y asks for everything, whatever its length. The last argument picks the
    // bell check: true gives the late one, false the early one.
    EXPECT_EQ(checkRunSelection("Y", all, true),
              (std::vector<C>{C::Passengers, C::RightSide, C::LateBell, C::RideTime, C::SpecialNeeds,
                              C::ConflictingTime}));
    // Letters 4 and 5 both ask for a bell check, yet one is chosen, because the last argument
    // still decides.
    EXPECT_EQ(checkRunSelection("NNNYYNNY", all, false), (std::vector<C>{C::EarlyBell, C::ConflictingTime}));
    EXPECT_EQ(checkRunSelection("NYNNNNYN", all, false), (std::vector<C>{C::Passengers, C::SpecialNeeds}));
    // A check needs both its mask letter and its switch: Passengers is asked for here but switched
    // off.
    CheckSwitches some;
    some.specialNeeds = true;
    EXPECT_EQ(checkRunSelection("NYNNNNYN", some, false), (std::vector<C>{C::SpecialNeeds}));
    EXPECT_EQ(checkRunSelection("NY", all, false), (std::vector<C>{C::Passengers}))
        << "a short mask allows no more";
    // The pipeline has its own order and leaves out the conflicting-time check even when it is
    // switched on.
    EXPECT_EQ(pipelineSelection(all, false),
              (std::vector<C>{C::Passengers, C::RideTime, C::EarlyBell, C::SpecialNeeds, C::RightSide}));
    EXPECT_EQ(pipelineSelection(all, true),
              (std::vector<C>{C::Passengers, C::RideTime, C::LateBell, C::SpecialNeeds, C::RightSide}));
}

TEST(RunChecks, AnswerAndWhereWarningsGo) {
    RunFacts facts;
    facts.capacity = 1;
    facts.bellTime = at(8, 0);
    const std::vector<CheckStop> stops = {timed("1", at(8, 30)), regular("2", 2)};
    const auto reports =
        runChecks({RunCheck::Passengers, RunCheck::LateBell, RunCheck::RideTime}, stops, facts);
    // The first letter says whether anything was found; the others stand for single checks, with
    // Passengers second and LateBell fifth. RideTime ran without a finding and stays N.
    EXPECT_EQ(checkRunAnswer(reports), "YYNNYNNN");
    EXPECT_EQ(checkRunAnswer({}), "NNNNNNNN");
    // Either bell check replaces the warnings of both kinds, so a run whose bell check changes
    // keeps no stale ones.
    EXPECT_EQ(replacedWarningTypes(RunCheck::EarlyBell), (std::vector<QString>{"EARLY BELL", "LATE BELL"}));
    EXPECT_EQ(replacedWarningTypes(RunCheck::ConflictingTime), (std::vector<QString>{"CONFLICTING TIME"}));
    EXPECT_TRUE(goesToRouteWarning(RunCheck::Passengers, 7));
    EXPECT_TRUE(goesToRouteWarning(RunCheck::SpecialNeeds, 7));
    EXPECT_FALSE(goesToRouteWarning(RunCheck::RideTime, 7));
    // With 0 as the second argument, even a passenger warning does not go to the route.
    EXPECT_FALSE(goesToRouteWarning(RunCheck::Passengers, 0));
    EXPECT_EQ(totalStudents({regular("1", 5), typed("S", "SCHOOL", {}), regular("2", 3)}), 8);
}

TEST(RunChecks, Messages) {
    const CheckMessage passengers = checkRunMessage(RunCheck::Passengers, " R101 ");
    EXPECT_EQ(passengers.title, "Run Has Too Many Passengers");
    EXPECT_EQ(
        passengers.text,
        "Run: R101 has too many passengers for the route's vehicle or if no vehicle specified for the route "
        "then the run's vehicle type.  See the Warnings Section of this screen for more information.");
    EXPECT_EQ(checkRunMessage(RunCheck::ConflictingTime, "R1").text,
              "Run: R1 has two or more stops with conflicting stop times.  See the Warnings Section of the "
              "run screen "
              "for more information.");
    EXPECT_EQ(bellMessage(true).title, "Stop Times Earlier than Bell Time.");
    EXPECT_EQ(
        bellMessage(false).text,
        "Oops, one or more stops have times that are later than the bell time you indicated that this run is "
        "to "
        "honor.  This run is marked as a pickup run. So in effect you have this run arriving after the bell "
        "time. For more information look at the Warnings sections of this screen.");
}

TEST(Capacity, LevelSeatsPlusOverfill) {
    // Seats are 72 for High, 60 for Medium and none on record for Low, followed by the overfills
    // 4, 3 and 2.
    const VehicleType bus{72, 60, std::nullopt, 4, 3, 2};
    struct Case {
        const char* level;
        double overfill;
        int capacity;
    };
    // A blank level uses the Medium seats, so 60 + 3 is 63. Low has no seats on record and an
    // unknown level has none either, leaving the overfill alone. Halves round to the even number:
    // 72.5 becomes 72 and 73.5 becomes 74.
    const Case cases[] = {
        {"High", 2, 74}, {" Medium ", 0, 60}, {"", 3, 63},       {"   ", 0, 60},
        {"Low", 5, 5},   {"odd", 1, 1},       {"High", 0.5, 72}, {"High", 1.5, 74},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runCapacity(bus, QString::fromLatin1(c.level), c.overfill), c.capacity)
            << c.level << c.overfill;
    }
    EXPECT_EQ(runCapacity(std::nullopt, "High", 3), 3) << "a type not on record has no seats";
    EXPECT_DOUBLE_EQ(overfillForLevel(bus, "High"), 4);
    EXPECT_DOUBLE_EQ(overfillForLevel(bus, "Medium"), 3);
    // For the overfill, a blank level takes the last figure, 2, not the Medium one.
    EXPECT_DOUBLE_EQ(overfillForLevel(bus, ""), 2);
    EXPECT_EQ(checkedVehicleType(" VAN ", std::nullopt), "VAN");
    // A blank second type does not override the first; a filled one does.
    EXPECT_EQ(checkedVehicleType("VAN", QString(" ")), "VAN");
    EXPECT_EQ(checkedVehicleType("VAN", QString("BUS72")), "BUS72");
}
