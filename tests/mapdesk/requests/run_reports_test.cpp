// The direction reports and stop list of the worked example: a directional stop merged into the
// leg before it, both reports line for line alike.

#include "mapdesk/requests/run_reports.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapdesk;

namespace {

// Each value is the index of its name in StreetNames, so the two lists must keep the same order.
enum Street : uint32_t { DepotRd, ElmSt, OakAve, PineRd, SchoolLn };
const std::vector<std::string> StreetNames = {"Depot Rd", "Elm St", "Oak Ave", "Pine Rd", "School Ln"};

// Takes miles, as the reports print them, and stores feet: 0.30 mi becomes 1584 ft.
geo::DirectionStep step(Street street, geo::Turn turn, double miles, double seconds) {
    return {street, turn, miles * 5280, seconds};
}

// Length and time are added up from the steps, so a leg cannot disagree with its own lines. The
// first leg of the example comes to 1.10 mi and 150 seconds.
geo::RouteLeg leg(std::vector<geo::DirectionStep> steps, geo::Side departure, geo::Side arrival) {
    geo::RouteLeg l;
    l.found = true;
    l.steps = std::move(steps);
    l.departure_side = departure;
    l.arrival_side = arrival;
    for (const auto& s : l.steps) {
        l.feet += s.feet;
        l.seconds += s.seconds;
    }
    return l;
}

// The parameters are not in the order of RunStop's fields: the type comes last here but is the
// second field. The braces fill the fields by position, so a new field in RunStop has to be
// matched here.
RunStop stop(const char* id, const char* kind, double x, double y, int students, double load, int internal,
             const char* address, const char* type) {
    return {QString::fromLatin1(id),
            QString::fromLatin1(type),
            QString::fromLatin1(address),
            QString::fromLatin1(kind),
            geo::Point{x, y},
            students,
            load,
            internal};
}

// The stops differ on purpose: a directional stop in the middle, an address with a comma, a load
// time with a fraction, and a last stop in lower case. In the stop list its type "school" becomes
// SCHOOL, while its ride kind "am" stays as given.
std::vector<RunStop> exampleStops() {
    return {stop("G1", "AM", -83.01, 40.0, 0, 0, 10, "100 Depot Rd", "GARAGE"),
            stop("1001", "AM", -83.005, 40.012, 5, 1, 11, "12 Elm St", "REGULAR"),
            stop("DirStop4711", "DIRSTOP", -82.998, 40.016, 0, 0, 4711, "250 Oak Ave", "DIRECTIONAL"),
            stop("1002", "AM", -82.991, 40.023, 3, 1.5, 12, "7 Pine Rd, Apt 2", "REGULAR"),
            stop("SCH1", "am", -82.99, 40.048, 0, 2, 13, "1 School Ln", "school")};
}

// Five stops make four legs. The steps add up to 4.35 mi and 582 seconds, the totals the reports
// must show.
geo::RouteTrace exampleTrace() {
    using geo::Side;
    using geo::Turn;
    geo::RouteTrace trace;
    trace.found = true;
    trace.stops.resize(5, geo::StreetPlace{});
    // From an ordinary stop the first line takes its turn from the departure side: Elm St is a
    // Continue step in the second leg but reads "Turn right onto Elm St". After the directional
    // stop the step's own turn is used, so the third leg reads "Continue on Oak Ave" despite its
    // right-hand departure. The arrival side gives the "Turn left into" or "Turn right into" line.
    trace.legs = {
        leg({step(DepotRd, Turn::Depart, 0.30, 54), step(ElmSt, Turn::Left, 0.80, 96)}, Side::Right,
            Side::Right),
        leg({step(ElmSt, Turn::Continue, 0.25, 36), step(OakAve, Turn::Right, 0.40, 48)}, Side::Right,
            Side::Right),
        leg({step(OakAve, Turn::Continue, 0.35, 42), step(PineRd, Turn::Left, 0.50, 60)}, Side::Right,
            Side::Left),
        leg({step(PineRd, Turn::Continue, 0.20, 30), step(SchoolLn, Turn::Continue, 1.55, 216)}, Side::Left,
            Side::Right),
    };
    return trace;
}

// Both reports are built from this one list, so they can differ just in the eight figures and the
// total. Two empty lines part the legs, but a single one stands before the total.
QStringList expectedReport(const QStringList& figures, const QString& total) {
    QStringList lines = {"Starting from G1 @ 100 Depot Rd",
                         "Turn right onto Depot Rd",
                         "",
                         "Turn left onto Elm St",
                         "",
                         "Turn right into 1001 @ 12 Elm St",
                         "",
                         "",
                         "Starting from 1001 @ 12 Elm St",
                         "Turn right onto Elm St",
                         "",
                         "Turn right onto Oak Ave",
                         "",
                         "Turn right into DirStop4711 @ 250 Oak Ave",
                         "",
                         "",
                         "Starting from DirStop4711 @ 250 Oak Ave",
                         "Continue on Oak Ave",
                         "",
                         "Turn left onto Pine Rd",
                         "",
                         "Turn left into 1002 @ 7 Pine Rd, Apt 2",
                         "",
                         "",
                         "Starting from 1002 @ 7 Pine Rd, Apt 2",
                         "Turn left onto Pine Rd",
                         "",
                         "Continue on School Ln",
                         "",
                         "Turn right into SCH1 @ 1 School Ln",
                         "",
                         total,
                         "",
                         "",
                         "",
                         "End of directions"};
    // Indexes of the empty places that take a travel line; the other empty lines belong to the
    // report. A line added above shifts these numbers. The caller must pass eight figures, one for
    // each step of the trace.
    const int detailLines[] = {2, 4, 10, 12, 18, 20, 26, 28};
    for (int i = 0; i < 8; ++i) {
        lines[detailLines[i]] = QStringLiteral("  Travel for  ") + figures[i];
    }
    return lines;
}

}  // namespace

TEST(RunReports, TheWorkedExampleLineForLine) {
    const RunFilesResult result = makeRunFiles(exampleStops(), exampleTrace(), StreetNames);
    ASSERT_TRUE(result.files) << result.problem.toStdString();
    const RunFiles& files = *result.files;
    EXPECT_EQ(files.distanceReport, expectedReport({"0.30 mi", "0.80 mi", "0.25 mi", "0.40 mi", "0.35 mi",
                                                    "0.50 mi", "0.20 mi", "1.55 mi"},
                                                   QStringLiteral("Total length of this run: 4.35 mi")));
    EXPECT_EQ(files.timeReport, expectedReport({"54 sec", "96 sec", "36 sec", "48 sec", "42 sec", "60 sec",
                                                "30 sec", "216 sec"},
                                               QStringLiteral("Total length of this run:      582 sec")));
    EXPECT_EQ(files.distanceReport.size(), 36);
    // A comma inside the address is kept, so the line of 1002 has one comma more than the others.
    // The address is the field before the last.
    EXPECT_EQ(files.stopList,
              (QStringList{"G1,AM,0,-83.01,40,0,0,10,100 Depot Rd,GARAGE",
                           "1001,AM,1,-83.005,40.012,5,1,11,12 Elm St,REGULAR",
                           "DirStop4711,DIRSTOP,2,-82.998,40.016,0,0,4711,250 Oak Ave,DIRECTIONAL",
                           "1002,AM,3,-82.991,40.023,3,1.5,12,7 Pine Rd, Apt 2,REGULAR",
                           "SCH1,am,4,-82.99,40.048,0,2,13,1 School Ln,SCHOOL"}));
    // The miles come from feet added up and divided again, so the comparison allows for rounding
    // in the last digits.
    EXPECT_DOUBLE_EQ(files.miles, 4.35);
    EXPECT_EQ(files.seconds, 582);
}

TEST(RunReports, ALegAfterADirectionalStopAlwaysBeginsByGoingOn) {
    // Turning back at the directional stop: a zero "Continue" pair comes first, the turn after it.
    std::vector<RunStop> stops = exampleStops();
    geo::RouteTrace trace = exampleTrace();
    // Same street, length and time as before, so the turn is the one thing that differs from the
    // worked example.
    trace.legs[2].steps[0] = step(OakAve, geo::Turn::Back, 0.35, 42);
    const RunFilesResult result = makeRunFiles(stops, trace, StreetNames);
    ASSERT_TRUE(result.files);
    const QStringList& lines = result.files->distanceReport;
    EXPECT_EQ(lines[16], QStringLiteral("Starting from DirStop4711 @ 250 Oak Ave"));
    EXPECT_EQ(lines[17], QStringLiteral("Continue on Oak Ave"));
    EXPECT_EQ(lines[18], QStringLiteral("  Travel for  0.00 mi"));
    EXPECT_EQ(lines[19], QStringLiteral("Turn back onto Oak Ave"));
    // The time report gets the same added pair, which keeps the two reports alike line for line.
    EXPECT_EQ(result.files->timeReport[18], QStringLiteral("  Travel for  0 sec"));
}

// The comma separates the fields of the stop list, so texts are changed before they are written.
// An id loses its comma to a space, an address keeps its first one, and empty texts get a
// placeholder so that no field is left empty.
TEST(RunReports, TextsThatWouldBreakTheReaders) {
    std::vector<RunStop> stops = exampleStops();
    stops[1].stopId = QStringLiteral("10,01");
    stops[1].address = QStringLiteral("12 Elm St, Apt 3, Rear");
    stops[0].address = QString();
    stops[4].rideKind = QString();
    stops[2].stopId = QStringLiteral("4711");  // a directional stop is named from its id
    const RunFilesResult result = makeRunFiles(stops, exampleTrace(), StreetNames);
    ASSERT_TRUE(result.files);
    EXPECT_EQ(result.files->distanceReport[0], QStringLiteral("Starting from G1 @ -"));
    // The second comma of the address becomes a space beside the one already there, hence two
    // spaces before "Rear".
    EXPECT_EQ(result.files->distanceReport[5],
              QStringLiteral("Turn right into 10 01 @ 12 Elm St, Apt 3  Rear"));
    // An empty address is a dash in the reports but a single space in the stop list.
    EXPECT_EQ(result.files->stopList[0], QStringLiteral("G1,AM,0,-83.01,40,0,0,10, ,GARAGE"));
    EXPECT_TRUE(result.files->stopList[1].startsWith(QStringLiteral("10 01,AM,1,")));
    EXPECT_TRUE(result.files->stopList[2].startsWith(QStringLiteral("DirStop4711,")));
    EXPECT_TRUE(result.files->stopList[4].startsWith(QStringLiteral("SCH1, ,4,")));

    // A comma in the ride kind is not replaced as it is in an id: the whole run is refused and no
    // files are made.
    stops[3].rideKind = QStringLiteral("AM,PM");
    EXPECT_FALSE(makeRunFiles(stops, exampleTrace(), StreetNames).files);
    EXPECT_FALSE(makeRunFiles({}, {}, StreetNames).files);
}

// With one stop there are no legs, so the start line is followed by one empty line and a total of
// zero. The trace must still be marked as found.
TEST(RunReports, AOneStopRunIsTraced) {
    geo::RouteTrace trace;
    trace.found = true;
    trace.stops.resize(1, geo::StreetPlace{});
    const RunFilesResult result = makeRunFiles({exampleStops()[0]}, trace, StreetNames);
    ASSERT_TRUE(result.files);
    EXPECT_EQ(result.files->distanceReport,
              (QStringList{"Starting from G1 @ 100 Depot Rd", "", "Total length of this run: 0.00 mi", "", "",
                           "", "End of directions"}));
}
