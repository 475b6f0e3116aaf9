/*
 * Checks how a trace's direction reports and stop list become one row per stop, and how those rows
 * are timed. Report text goes through parseDirectionReports() and parseStopList() into
 * buildTracedStops(); timedStops() hands the rows to calcTimes(), and applyStopTimes() writes the
 * arrivals back. The tests use either the worked trace of R101 or small runs made by stretch() and
 * entry(). Input that does not fit shows up in two ways, as an Error or as `missingDirections`, so
 * the rows are of use only once both are ruled out.
 */
#include <gtest/gtest.h>

#include "platform/system/error.h"
#include "platform/system/texts.h"
#include "runs/rules/run_checks.h"
#include "runs/rules/stop_times.h"
#include "runwork/rules/traced_stops.h"
#include "tests/runwork/worked_example.h"
#include "tests/support/mutation.h"

#include <cmath>

using namespace zv::runwork;
using namespace zv::runwork::example;
using zv::text::singleText;

namespace {

std::vector<DirectionLine> workedDirections() {
    // The two reports describe the same lines, one with miles and one with seconds, and are parsed
    // together so that each direction line carries both figures.
    return parseDirectionReports("R101", workFileLines(crlf(kDistanceReport)),
                                 workFileLines(crlf(kTimeReport)))
        .lines;
}

std::vector<StopListEntry> workedStops() {
    return parseStopList(workFileLines(crlf(kStopList)));
}

// A direction row of a stretch ending at its stop line.
std::vector<DirectionLine> stretch(const char* stopId, double miles, double seconds,
                                   const char* turn = "right") {
    DirectionLine direction;
    direction.lineType = "Direction";
    direction.stopId = stopId;
    direction.lineDist = miles;
    direction.lineTime = seconds;
    DirectionLine stop;
    stop.lineType = "Stop";
    stop.stopId = stopId;
    stop.stopTurn = turn;
    // Two blank lines close the stretch, as they do between the stretches of the worked reports.
    DirectionLine blank;
    blank.lineType = "Blank";
    return {direction, stop, blank, blank};
}

StopListEntry entry(const char* id, int seq, double load = 0.0) {
    // Goes through the real parser, so the entry has to satisfy its rules. entry("5", 4, 1)
    // becomes "5,AM,4,0,0,1,1,5,1 A St,REGULAR": one student, a load of 1 minute and stop id 5,
    // which is the sequence plus one.
    return parseStopListLine(
        QStringLiteral("%1,AM,%2,0,0,1,%3,%4,1 A St,REGULAR").arg(id).arg(seq).arg(load).arg(seq + 1));
}

}  // namespace

TEST(TracedStops, WorkedTraceGivesExactlyItsRows) {
    TracedStops traced = buildTracedStops("R101", workedStops(), workedDirections());
    ASSERT_FALSE(traced.missingDirections);
    std::vector<TracedStop>& rows = traced.rows;
    // Fatal, because the loop and the checks below index five rows.
    ASSERT_EQ(rows.size(), 5u);

    // The end time is 7:45:00 in seconds since midnight. End mode counts back from it: 12.2
    // minutes before the end puts the start at 7:32:48.
    const auto times = zv::runs::calcTimes(timedStops(rows), zv::runs::TimeMode::End, 7 * 3600 + 45 * 60);
    ASSERT_TRUE(times);
    applyStopTimes(rows, *times);
    EXPECT_EQ(zv::runs::timeOfDayText(times->startTime), "7:32:48 AM");

    struct Expected {
        int seq;
        const char* stopId;
        const char* drive;
        const char* miles;
        const char* load;
        const char* cumTime;  // "" when not written
        const char* cumMiles;
        const char* side;     // "-" when not written
        const char* arrival;  // "" when not timed
    };
    // Drive figures come from the reports: 54 + 96 s is 2.5 minutes to 1001. The directional stop
    // gets none of its own, so its 84 s are added to the 102 s that follow and 1002 shows 186 s,
    // 3.1 minutes. Cumulative time is what remains to the end, own load included but not the
    // school's: 1002 has 1.5 + 4.1 = 5.6, and 1001 has 1 + 3.1 + 5.6 = 9.7.
    const Expected expected[] = {
        {0, "G1", "0", "0", "0", "12.2", "4.35", "", "7:32:48 AM"},
        {1, "1001", "2.5", "1.1", "1", "9.7", "3.25", "right", "7:35:18 AM"},
        {2, "DirStop4711", "0", "0", "0", "", "", "-", ""},
        {3, "1002", "3.1", "1.5", "1.5", "5.6", "1.75", "left ", "7:39:24 AM"},
        {4, "SCH1", "4.1", "1.75", "2", "0", "0", "right", "7:45:00 AM"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Expected& e = expected[i];
        const TracedStop& r = rows[i];
        // Attached to each check so that a failure names its stop and not just a loop index.
        const auto row = ::testing::Message() << e.stopId;
        EXPECT_EQ(r.runSeq, e.seq) << row;
        EXPECT_EQ(r.stopId, e.stopId) << row;
        EXPECT_EQ(singleText(r.timeToStop), e.drive) << row;
        EXPECT_EQ(singleText(r.distToStop), e.miles) << row;
        EXPECT_EQ(singleText(r.loadTime), e.load) << row;
        // Optional figures are compared as "" when unset, so a value of 0 at the school stays
        // distinct from none at the directional stop.
        EXPECT_EQ(r.cumTime ? singleText(*r.cumTime) : QString(), e.cumTime) << row;
        EXPECT_EQ(r.cumMiles ? singleText(*r.cumMiles) : QString(), e.cumMiles) << row;
        EXPECT_EQ(r.pickupSide.value_or("-"), e.side) << row;
        EXPECT_EQ(r.timeAtStop ? zv::runs::timeOfDayText(*r.timeAtStop) : QString(), e.arrival) << row;
        EXPECT_EQ(r.run, "R101") << row;
    }
    EXPECT_EQ(rows[2].rideKind, "DIRSTOP");
    EXPECT_EQ(rows[2].stopType, "DIRECTIONAL");
    EXPECT_EQ(rows[2].intStopId, 4711);
    EXPECT_EQ(rows[3].addr1, "7 Pine Rd, Apt 2");
    EXPECT_EQ(rows[3].stopType, "REGULAR");
    EXPECT_EQ(rows[3].numStudents, 3);
    // Five lines less the directional one.
    EXPECT_EQ(regularStopCount(workedStops()), 4);

    // The editor then shows 8 passengers; a pick-up run with its bell at 7:40 is late only at the school.
    std::vector<zv::runs::CheckStop> checked;
    for (const TracedStop& r : rows) {
        zv::runs::CheckStop s;
        s.stopId = r.stopId;
        s.stopType = r.stopType;
        s.numStudents = r.numStudents;
        // Still empty for the directional stop, which has no arrival to be late with.
        s.arrival = r.timeAtStop;
        checked.push_back(s);
    }
    EXPECT_EQ(zv::runs::totalStudents(checked), 8);
    zv::runs::RunFacts facts;
    facts.bellTime = 7 * 3600 + 40 * 60;
    const auto late = zv::runs::checkLateBell(checked, facts);
    // 1002 is reached at 7:39:24, just inside the bell of 7:40, and SCH1 at 7:45:00. Fatal, since
    // the next line reads the first warning.
    ASSERT_EQ(late.warnings.size(), 1u);
    EXPECT_EQ(late.warnings[0].stop, 4u);
}

TEST(TracedStops, StopListFields) {
    struct Case {
        const char* line;
        const char* addr;
        const char* type;
    };
    // An address may hold commas of its own. The eight fields before it are counted from the left
    // and the stop type is taken from the right end, so whatever lies between is the address,
    // commas and spaces kept.
    const Case cases[] = {
        {"1,AM,1,1.5,2.5,3,1,11,12 Elm St,REGULAR", "12 Elm St", "REGULAR"},
        {"1,AM,1,1.5,2.5,3,1,11,7 Pine Rd, Apt 2,REGULAR", "7 Pine Rd, Apt 2", "REGULAR"},
        {"1,AM,1,1.5,2.5,3,1,11,7 Pine Rd, Apt 2, Rear,SCHOOL", "7 Pine Rd, Apt 2, Rear", "SCHOOL"},
    };
    for (const Case& c : cases) {
        const StopListEntry e = parseStopListLine(c.line);
        EXPECT_EQ(e.addr1, c.addr) << c.line;
        EXPECT_EQ(e.stopType, c.type) << c.line;
        EXPECT_EQ(e.runSeq, 1);
        EXPECT_EQ(e.numStudents, 3);
        EXPECT_EQ(e.intStopId, 11);
        EXPECT_DOUBLE_EQ(e.yPos, 2.5);
    }
    EXPECT_THROW(parseStopListLine("1,AM,1,x,,3,1,11,A,REGULAR"), zv::Error) << "a position is a number too";
    // In turn: a field too few, a sequence in words, a fraction of a student, and a load time that
    // is no number.
    for (const char* bad : {"1,AM,1,0,0,3,1,11,A", "1,AM,one,0,0,3,1,11,A,REGULAR",
                            "1,AM,1,0,0,3.5,1,11,A,REGULAR", "1,AM,1,0,0,3,x,11,A,REGULAR"}) {
        EXPECT_THROW(parseStopListLine(bad), zv::Error) << bad;
    }
    EXPECT_TRUE(isDirectionalStopNumber("DirStop12"));
    EXPECT_FALSE(isDirectionalStopNumber("Dirk Lane")) << "only DirStop numbers are directional";
}

TEST(TracedStops, EachVisitTakesItsOwnApproach) {
    // Stop 5 twice: first reached in 120 s, then again in 60 s after stop 6.
    std::vector<DirectionLine> directions;
    // Looking directions up by stop number alone would give both visits to stop 5 the same 120 s.
    // The trailing space in "left " is part of the value and is compared as such.
    for (const auto& part :
         {stretch("5", 1.0, 120, "right"), stretch("6", 0.5, 30, "left "), stretch("5", 0.25, 60, "left ")}) {
        directions.insert(directions.end(), part.begin(), part.end());
    }
    // The run starts at RUNSEQ 3, so the first stop has to be known by its place in the list and
    // not by a sequence of 0.
    const std::vector<StopListEntry> stops = {entry("G", 3), entry("5", 4, 1), entry("6", 5, 1),
                                              entry("5", 6, 1)};
    const TracedStops traced = buildTracedStops("R1", stops, directions);
    ASSERT_FALSE(traced.missingDirections);
    EXPECT_DOUBLE_EQ(traced.rows[0].timeToStop, 0.0) << "the first stop has none, whatever its RUNSEQ";
    EXPECT_DOUBLE_EQ(traced.rows[1].timeToStop, 2.0);
    // The second visit takes the third stretch: 60 s is 1 minute, with its 0.25 miles and its left
    // turn.
    EXPECT_DOUBLE_EQ(traced.rows[3].timeToStop, 1.0);
    EXPECT_DOUBLE_EQ(traced.rows[3].distToStop, 0.25);
    EXPECT_EQ(traced.rows[3].pickupSide, "left ");
    EXPECT_EQ(traced.rows[1].pickupSide, "right");
}

TEST(TracedStops, CumulativeFiguresAndRounding) {
    // Drive minutes 0, 4 and 6, load minutes 1, 2 and 3.
    std::vector<DirectionLine> directions = stretch("B", 0.004, 240);
    const auto c = stretch("C", 1.005, 360);
    directions.insert(directions.end(), c.begin(), c.end());
    const std::vector<StopListEntry> stops = {entry("A", 0, 1), entry("B", 1, 2), entry("C", 2, 3)};
    const TracedStops traced = buildTracedStops("R1", stops, directions);
    // Each stop adds its own load and all that follows, except the last stop's load. A has 1 + 4 +
    // 2 + 6 = 13 and B has 2 + 6 = 8, while C ends the run at 0 although it loads for 3 minutes.
    EXPECT_DOUBLE_EQ(*traced.rows[0].cumTime, 13.0);
    EXPECT_DOUBLE_EQ(*traced.rows[1].cumTime, 8.0);
    EXPECT_DOUBLE_EQ(*traced.rows[2].cumTime, 0.0);
    // Miles are kept to two decimals, so 0.004 falls to 0 and 1.005 goes to 1.00, not 1.01.
    EXPECT_DOUBLE_EQ(traced.rows[1].distToStop, 0.0);
    EXPECT_DOUBLE_EQ(traced.rows[2].distToStop, 1.0) << "halves to the even neighbour";

    const auto seconds = [](double s) {
        std::vector<DirectionLine> d = stretch("B", 0, s);
        return buildTracedStops("R1", {entry("A", 0), entry("B", 1)}, d).rows[1].timeToStop;
    };
    // Minutes are kept to two decimals as well: 125 s is 2.0833 minutes and gives 2.08.
    EXPECT_DOUBLE_EQ(seconds(125), 2.08);
    EXPECT_DOUBLE_EQ(seconds(90), 1.5);

    // A later stop at RUNSEQ 0 gets no drive time, but its load counts for the stops before it.
    const std::vector<StopListEntry> zero = {entry("A", 0, 1), entry("B", 0, 2), entry("C", 2, 3)};
    const TracedStops z = buildTracedStops("R1", zero, directions);
    EXPECT_DOUBLE_EQ(z.rows[1].timeToStop, 0.0);
    // B loses its 4 minutes of driving and nothing else: 1 + 0 + 2 + 6 = 9, against 13 above.
    EXPECT_DOUBLE_EQ(*z.rows[0].cumTime, 9.0);
}

TEST(TracedStops, MissingDirectionsFailTheRun) {
    // The only stretch ends at X, so B has no approach. The first stop, A, needs none and is not
    // the one reported.
    const TracedStops traced = buildTracedStops("R1", {entry("A", 0), entry("B", 1)}, stretch("X", 1, 60));
    EXPECT_EQ(traced.missingDirections, "B");
    // The blanks around the stop number are trimmed before it goes into the text.
    EXPECT_EQ(
        missingDirectionsMessage(" B "),
        "Sorry,  there seems to be a problem finding information needed for the Validate Run portion of this "
        "process.  Specifically, the Temporary Run Directions could not be found for Stop:B.  Please contact "
        "Halvex Quenlid, Inc.");
}

TEST(TracedStops, ALockedSavedTimeSurvivesTheTrace) {
    TracedStops traced = buildTracedStops("R101", workedStops(), workedDirections());
    // Has to come before the times are applied, as it sets the flag that holds a row's saved time.
    // Saved rows are matched by stop id and trip type, with "am" matching "AM". Stop 11 is locked
    // at 7:00; stop 12 is not, so its saved 6:00 does not hold back the new time.
    keepSavedStopTimes(traced.rows, {{11, "am", false, 7 * 3600}, {12, "AM", true, 6 * 3600}});
    EXPECT_FALSE(traced.rows[1].updateTime);
    EXPECT_TRUE(traced.rows[3].updateTime);
    const auto times =
        zv::runs::calcTimes(timedStops(traced.rows), zv::runs::TimeMode::End, 7 * 3600 + 45 * 60);
    applyStopTimes(traced.rows, *times);
    EXPECT_EQ(zv::runs::timeOfDayText(*traced.rows[1].timeAtStop), "7:00:00 AM");
    // The lock affects the one row: the start is still reckoned from 7:45 less 12.2 minutes, as if
    // 1001 had not been locked.
    EXPECT_EQ(zv::runs::timeOfDayText(*traced.rows[0].timeAtStop), "7:32:48 AM") << "the clock runs on";
}

TEST(TracedStops, StopListLinesOutsideAnySenseAreRefused) {
    for (const char* bad : {
             "1,AM,1,0,0,3,1,11,A,REGULAR,,",    // the stop type followed by empty fields
             "1,AM,1,0,0,3,1,11,A,REGULR",       // a garbled stop type
             "1,AM,1,0,0,3,1,11,A,",             // none
             "1,,1,0,0,3,1,11,A,REGULAR",        // no trip type
             ",AM,1,0,0,3,1,11,A,REGULAR",       // no stop number
             "1,AM,-1,0,0,3,1,11,A,REGULAR",     // a negative sequence
             "1,AM,1,0,0,-3,1,11,A,REGULAR",     // negative students
             "1,AM,1,0,0,99999,1,11,A,REGULAR",  // more students than any stop
             "1,AM,1,0,0,3,nan,11,A,REGULAR",    // a load time that is no number
             "1,AM,1,0,0,3,-2,11,A,REGULAR",     // a negative load time
             "1,AM,1,0,0,3,1e9,11,A,REGULAR",    // a load time beyond a day
             "1,AM,1,0,0,3,1,-11,A,REGULAR",     // a negative stop id
             "1,AM,1,0,0,3,1,inf,A,REGULAR",
             "1,AM,1,nan,inf,3,1,11,A,REGULAR",  // positions that are no numbers
             "1,AM,1,0,1e12,3,1,11,A,REGULAR",   // in a form the map never writes
             "1,AM,1,0,-99999999999,3,1,11,A,REGULAR",
             "1,AM,+1,0,0,3,1,11,A,REGULAR",
             "1,AM,1,0,0,3,1,0x10,A,REGULAR",
         }) {
        try {
            parseStopListLine(bad);
            // Reached only when the parser accepted the line. ADD_FAILURE() does not stop the
            // loop, so the remaining lines are still tried.
            ADD_FAILURE() << bad;
        } catch (const zv::Error& e) {
            EXPECT_TRUE(e.description().contains(bad)) << "the message names the line: " << bad;
        }
    }
    // The stop type is accepted in any case, and trailing zeros in a position do no harm.
    EXPECT_DOUBLE_EQ(parseStopListLine("1,AM,1,-83.0100,40.5,3,1,11,A,regular").xPos, -83.01);
    // The empty trip and stop types refused above are accepted here because the number starts with
    // DirStop.
    EXPECT_NO_THROW(parseStopListLine("DirStop5,,1,0,0,0,0,0,A,"))
        << "a directional stop has its own trip and stop type";
}

TEST(TracedStops, AStopListThatDoesNotMatchTheDirectionsOneForOneIsRefused) {
    const QStringList good = workFileLines(crlf(kStopList));
    // Each list is well formed line by line, so the parser has nothing to object to; only the
    // comparison with the directions can find the difference.
    const std::pair<const char*, QStringList> cases[] = {
        {"a line missing", QStringList{good[0], good[1], good[2], good[4]}},
        {"two stops swapped", QStringList{good[0], good[3], good[2], good[1], good[4]}},
        {"a stop renumbered",
         QStringList{good[0], QString(good[1]).replace("1001,", "1009,"), good[2], good[3], good[4]}},
    };
    for (const auto& [name, lines] : cases) {
        try {
            const TracedStops traced = buildTracedStops("R101", parseStopList(lines), workedDirections());
            // Either outcome will do: the run reported as lacking directions, or the Error caught
            // below. Rows built without complaint would fail here.
            EXPECT_TRUE(traced.missingDirections) << name;
        } catch (const zv::Error& e) {
            EXPECT_EQ(e.number(), ErrGarbledWorkFile) << name;
            EXPECT_TRUE(e.description().contains("one for one")) << qPrintable(e.description());
        }
    }
}

TEST(TracedStops, LogsEachStopsLookUpOfItsDirections) {
    const TracedStops traced = buildTracedStops("R101", workedStops(), workedDirections());
    EXPECT_EQ(traced.log.mid(0, 4),
              (QStringList{"About to Open TempRunDir.  Selected StopID = 1001", "TempRunDir is opened.",
                           "About to read rsDirections.", "About to read rsDirections for StopTurn."}));
    // The first stop and the directional one have no approach looked up and so log nothing.
    EXPECT_EQ(traced.log.size(), 12) << "four lines for each of 1001, 1002 and SCH1";
}

// Mutated stop lists are refused or give rows a save can take: known types, figures within bounds, and
// every stop of the directions.
TEST(TracedStops, SurvivesMutatedStopLists) {
    // Latin-1 maps each byte to one character, so a mutated byte reaches the parser unchanged when
    // the text is converted back below.
    const QByteArray seed = crlf(kStopList).toLatin1();
    const std::vector<DirectionLine> directions = workedDirections();
    // A fixed seed gives the same random numbers on each run, so a failure can be repeated.
    std::mt19937 random(29);
    int built = 0;
    for (int i = 0; i < 400; ++i) {
        const QByteArray text = zv::test::mutated(seed, random);
        try {
            const TracedStops traced =
                buildTracedStops("R101", parseStopList(workFileLines(QString::fromLatin1(text))), directions);
            if (traced.missingDirections) {
                // A run without directions is a proper refusal; its rows are not held to the
                // bounds below.
                continue;
            }
            ++built;
            int regular = 0;
            for (const TracedStop& row : traced.rows) {
                EXPECT_TRUE(std::isfinite(row.loadTime) && row.loadTime >= 0 &&
                            row.loadTime <= MaxLoadMinutes);
                EXPECT_GE(row.numStudents, 0);
                EXPECT_GE(row.runSeq, 0);
                EXPECT_TRUE(std::isfinite(row.xPos) && std::isfinite(row.yPos));
                // Directional rows are left out, since the parser does not insist on a stop type
                // for them.
                if (!row.directional) {
                    EXPECT_TRUE(QStringList({"REGULAR", "SCHOOL", "GARAGE", "DIRECTIONAL"})
                                    .contains(row.stopType.trimmed(), Qt::CaseInsensitive))
                        << qPrintable(row.stopType);
                    ++regular;
                }
            }
            // G1, 1001, 1002 and SCH1. A mutation may not drop or add a regular stop and still
            // give rows, because the directions are never mutated.
            EXPECT_EQ(regular, 4) << "the first stop and one for each stop line: " << text.constData();
        } catch (const zv::Error& e) {
            // Any other error number would mean that a damaged list was reported as some different
            // kind of failure.
            EXPECT_EQ(e.number(), ErrGarbledWorkFile) << qPrintable(e.description());
        }
    }
    // Guards against a test that passes because every mutated list was refused and no row was ever
    // checked.
    EXPECT_GT(built, 0);
}
