/*
 * Feeds pairs of driving reports, one with miles and one with seconds, to parseDirectionReports
 * and compares the rows, totals and refusals that come back. The two reports are read side by
 * side: a line of the time report gives the seconds for the line at the same place in the distance
 * report, so both need the same layout. Small helpers turn literals into line lists, and oneStop
 * gives a short valid report that the refusal tests spoil. The later tests go past ordinary input,
 * with hundreds of stops, figures at and over the limits, and randomly mutated text.
 */
#include <gtest/gtest.h>

#include "platform/system/error.h"
#include "platform/system/texts.h"
#include "runwork/rules/direction_report.h"
#include "tests/runwork/worked_example.h"
#include "tests/support/mutation.h"

#include <cmath>

using namespace zv::runwork;
using namespace zv::runwork::example;

namespace {

// One TempRunDir row as the worked example lists it; "·" marks a blank that matters.
struct Row {
    const char* type;
    const char* stopId;
    const char* text1;
    const char* text2;
    // Miles and seconds. In the worked table only Direction rows carry them; the Detail row below
    // each has the figure in its text alone.
    double dist;
    double time;
    const char* turn;
    const char* shortText;
    const char* shortDist;
};

// The text must be read as UTF-8: there the dot takes two bytes, and read as Latin-1 it would
// leave a stray character beside the blank.
QString shown(const char* text) {
    return QString::fromUtf8(text).replace(QStringLiteral("·"), QStringLiteral(" "));
}

DirectionReport parse(const QString& distance, const QString& time, const QString& runId = "R101") {
    return parseDirectionReports(runId, workFileLines(distance), workFileLines(time));
}

QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) {
        out << QString::fromLatin1(t);
    }
    return out;
}

// A short run with one stop: start, directions, stop, total and four lines.
QStringList oneStop(const char* detail, const char* stopLine = "Turn right into 7 @ 1 A St",
                    const char* total = "Total length of this run: 1.00 mi") {
    return lines(
        {"Starting from G @ 2 B St", "Turn right onto B St", detail, stopLine, "", total, "", "", "", "End"});
}

}  // namespace

// The seven stretches add up to 4.35 miles and 54 + 96 + 36 + 90 + 60 + 30 + 216 = 582 seconds,
// shown as 582 / 60 = 9.7 minutes. The short text drops the turn in the first direction after a
// start ("Depot Rd") and keeps it later ("Left Elm St"); only the first Start row has a short
// text. The rows from a start to its stop carry the id of the stop that ends the leg.
TEST(DirectionReport, WorkedTraceGivesExactlyItsRows) {
    const Row expected[] = {
        {"Start", "1001", "Starting @ 100 Depot Rd", "", 0, 0, "", "Starting @ 100 Depot Rd", ""},
        {"Direction", "1001", "Turn right onto Depot Rd", "for··0.30 mi", 0.3, 54, "", "Depot Rd",
         "·0.30 mi"},
        {"Detail", "1001", "··Travel for··0.30 mi", "", 0, 0, "", "", ""},
        {"Direction", "1001", "Turn left onto Elm St", "for··0.80 mi", 0.8, 96, "", "Left Elm St",
         "·0.80 mi"},
        {"Detail", "1001", "··Travel for··0.80 mi", "", 0, 0, "", "", ""},
        {"Stop", "1001", "*STOP* @ 12 Elm St", "", 0, 0, "right", "*STOP* @ 12 Elm St", ""},
        {"Blank", "", "", "", 0, 0, "", "", ""},
        {"Blank", "", "", "", 0, 0, "", "", ""},
        {"Start", "1002", "Starting @ 12 Elm St", "", 0, 0, "", "", ""},
        {"Direction", "1002", "Turn right onto Elm St", "for··0.25 mi", 0.25, 36, "", "Elm St", "·0.25 mi"},
        {"Detail", "1002", "··Travel for··0.25 mi", "", 0, 0, "", "", ""},
        {"Direction", "1002", "Turn right onto Oak Ave", "for··0.75 mi", 0.75, 90, "", "Right Oak Ave",
         "·0.75 mi"},
        {"Detail", "1002", "··Travel for··0.75 mi", "", 0, 0, "", "", ""},
        {"Direction", "1002", "Turn left onto Pine Rd", "for··0.50 mi", 0.5, 60, "", "Left Pine Rd",
         "·0.50 mi"},
        {"Detail", "1002", "··Travel for··0.50 mi", "", 0, 0, "", "", ""},
        {"Stop", "1002", "*STOP* @ 7 Pine Rd, Apt 2", "", 0, 0, "left·", "*STOP* @ 7 Pine Rd, Apt 2", ""},
        {"Blank", "", "", "", 0, 0, "", "", ""},
        {"Blank", "", "", "", 0, 0, "", "", ""},
        {"Start", "SCH1", "Starting @ 7 Pine Rd, Apt 2", "", 0, 0, "", "", ""},
        {"Direction", "SCH1", "Turn left onto Pine Rd", "for··0.20 mi", 0.2, 30, "", "Pine Rd", "·0.20 mi"},
        {"Detail", "SCH1", "··Travel for··0.20 mi", "", 0, 0, "", "", ""},
        {"Direction", "SCH1", "Continue on School Ln", "for··1.55 mi", 1.55, 216, "", "Continue on School Ln",
         "·1.55 mi"},
        {"Detail", "SCH1", "··Travel for··1.55 mi", "", 0, 0, "", "", ""},
        {"Stop", "SCH1", "*STOP* @ 1 School Ln", "", 0, 0, "right", "*STOP* @ 1 School Ln", ""},
        {"Blank", "", "", "", 0, 0, "", "", ""},
        {"Total", "", "Total length of this run: 4.35 mi", "", 0, 0, "", "Total length of this run: 4.35 mi",
         ""},
        {"Blank", "", "", "", 0, 0, "", "", ""},
        {"Blank", "", "", "", 0, 0, "", "", ""},
        {"Blank", "", "", "", 0, 0, "", "", ""},
        {"Other", "", "End of directions", "", 0, 0, "", "", ""},
    };
    const DirectionReport report = parse(crlf(kDistanceReport), crlf(kTimeReport));
    // Ends the test on a wrong count, since the loop indexes report.lines by the length of the
    // expected table.
    ASSERT_EQ(report.lines.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Row& e = expected[i];
        const DirectionLine& got = report.lines[i];
        const auto row = ::testing::Message() << "row " << i + 1;
        EXPECT_EQ(got.lineType, shown(e.type)) << row;
        EXPECT_EQ(got.stopId, shown(e.stopId)) << row;
        EXPECT_EQ(got.lineText1, shown(e.text1)) << row;
        EXPECT_EQ(got.lineText2, shown(e.text2)) << row;
        EXPECT_NEAR(got.lineDist, e.dist, 1e-9) << row;
        EXPECT_NEAR(got.lineTime, e.time, 1e-9) << row;
        // The turn is five characters wide, so "left" comes with a blank behind it while "right"
        // fills it.
        EXPECT_EQ(got.stopTurn, shown(e.turn)) << row;
        EXPECT_EQ(got.shortText, shown(e.shortText)) << row;
        EXPECT_EQ(got.shortDist, shown(e.shortDist)) << row;
        EXPECT_EQ(got.runId, "R101") << row;
    }
    EXPECT_EQ(report.stopCount, 3);
    EXPECT_EQ(report.tracedRunId, "R101");
    EXPECT_EQ(report.totalDistanceText, "Total Distance of Run: 4.35 mi");
    EXPECT_EQ(report.totalTimeText, "Total Driving Time of Run: 9.7 Min");
    EXPECT_EQ(report.log.first(), "In Tracecheck - Deriving Time, Linetime:54 theForPos: 9 theBlankPos: 19");
}

TEST(DirectionReport, MergedFigureIsRewrittenInPlaceWhateverItsWidth) {
    // 1.20 mi + 0.3 mi: the old cut showed "11.5"; the figure is replaced where it stands.
    const QStringList distance =
        lines({"Starting from G @ 2 B St", "Continue on B St", "  Travel for  1.20 mi",
               "Turn left into DirStop5 @ 9 B St", "", "", "Starting from DirStop5 @ 9 B St",
               "Continue on B St", "  Travel for  0.3 mi", "Turn right into 7 @ 1 A St", "",
               "Total length of this run: 1.50 mi", "", "", "", "End"});
    QStringList time = distance;
    time[2] = "  Travel for  12345 sec";  // wider than the distance figure: read whole
    time[8] = "  Travel for  7 sec";
    time[11] = "Total length of this run: 12352 sec";  // unpadded
    const DirectionReport report = parseDirectionReports("R7", distance, time);
    ASSERT_EQ(report.lines.size(), 10u);
    EXPECT_EQ(report.lines[2].lineText1, "  Travel for  1.5 mi");
    EXPECT_EQ(report.lines[1].lineText2, "for  1.5 mi");
    EXPECT_EQ(report.lines[1].shortDist, " 1.5 mi");
    EXPECT_NEAR(report.lines[1].lineDist, 1.5, 1e-9);
    EXPECT_NEAR(report.lines[1].lineTime, 12352, 1e-9);
    EXPECT_EQ(report.lines[3].lineType, "Stop");
    EXPECT_EQ(report.lines[3].stopId, "7");
    EXPECT_EQ(report.stopCount, 1);
    EXPECT_EQ(report.totalTimeText, "Total Driving Time of Run: 205.87 Min");
}

// No leg follows this directional stop, so there is no later stretch to merge. Its line keeps its
// raw text and the kind Stop, but gets neither id nor turn and is not counted, so stopCount stays
// 1.
TEST(DirectionReport, DirectionalStopAtTheEndKeepsItsLines) {
    const QStringList distance =
        lines({"Starting from G @ 2 B St", "Turn right onto B St", "  Travel for  0.50 mi",
               "Turn right into 7 @ 1 A St", "", "", "Starting from 7 @ 1 A St", "Continue on A St",
               "  Travel for  0.25 mi", "Turn left into DirStop900000001 @ 5 A St", "",
               "Total length of this run: 0.75 mi", "", "", "", "End"});
    const DirectionReport report = parseDirectionReports("R8", distance, distance);
    ASSERT_EQ(report.lines.size(), 16u);
    EXPECT_EQ(report.stopCount, 1);
    const DirectionLine& stop = report.lines[9];
    EXPECT_EQ(stop.lineType, "Stop");
    EXPECT_EQ(stop.lineText1, "Turn left into DirStop900000001 @ 5 A St");
    EXPECT_EQ(stop.stopId, "");
    EXPECT_EQ(stop.runId, "");
    EXPECT_EQ(stop.stopTurn, "");
    EXPECT_EQ(report.lines[11].lineType, "Total");
    EXPECT_EQ(report.lines[11].shortText, "") << "the lines after the stop keep their kinds only";
    EXPECT_EQ(report.lines[7].stopId, "") << "the leg to it belongs to no stop";
    EXPECT_NEAR(report.lines[7].lineDist, 0.25, 1e-9);
    EXPECT_EQ(report.lines[12].runId, "");
    EXPECT_EQ(report.lines[14].runId, "R8");
    EXPECT_EQ(report.totalDistanceText, "Total Distance of Run: 0.75 mi");
}

TEST(DirectionReport, TurnBackGivesItsDistanceToAZeroDirectionBefore) {
    const QStringList distance =
        lines({"Starting from G @ 2 B St", "Turn right onto B St", "  Travel for  0.00 mi",
               "Turn back onto B St", "  Travel for  0.40 mi", "Turn right into 7 @ 1 A St", "",
               "Total length of this run: 0.40 mi", "", "", "", "End"});
    const DirectionReport report = parseDirectionReports("R9", distance, distance);
    EXPECT_EQ(report.lines[1].shortDist, " 0.40 mi");
    EXPECT_EQ(report.lines[3].lineType, "Turn Back");
    EXPECT_EQ(report.lines[3].shortDist, "");
    EXPECT_EQ(report.lines[3].lineText2, "for  0.40 mi");
    EXPECT_EQ(report.lines[1].shortText, "B St");
}

// Every case must end in ErrGarbledWorkFile; an exception of another type is not caught here and
// fails the test.
TEST(DirectionReport, GarbledReportsAreRefused) {
    const QStringList good = oneStop("  Travel for  1.00 mi");
    // The case without a total has 11 lines, one more than the good report, so its length cannot
    // be what gets it refused.
    const std::pair<const char*, std::pair<QStringList, QStringList>> cases[] = {
        {"too short", {good.mid(0, 5), good.mid(0, 5)}},
        {"time report shorter", {good, good.mid(0, 9)}},
        {"stop without @",
         {oneStop("  Travel for  1.00 mi", "Turn right into 7"), oneStop("  Travel for  1 sec")}},
        {"detail without for", {oneStop("  Travel  1.00 mi"), oneStop("  Travel  1 sec")}},
        {"no total",
         {good.mid(0, 5) + lines({"", "", "", "", "", ""}),
          good.mid(0, 5) + lines({"", "", "", "", "", ""})}},
    };
    for (const auto& [name, reports] : cases) {
        try {
            parseDirectionReports("R1", reports.first, reports.second);
            ADD_FAILURE() << name;
        } catch (const zv::Error& e) {
            EXPECT_EQ(e.number(), ErrGarbledWorkFile) << name;
        }
    }
    EXPECT_NO_THROW(parseDirectionReports("R1", good, good));
}

// Kinds go by exact, case-sensitive wording: "into" makes a stop where "onto" makes a direction,
// and "Travel for" needs its two leading blanks, as one gives Other.
TEST(DirectionReport, LineKindsAndNames) {
    const std::pair<const char*, const char*> kinds[] = {
        {"Starting from X @ Y", "Start"},
        {"Turn right onto A", "Direction"},
        {"Turn left onto A", "Direction"},
        {"Continue on A", "Direction"},
        {"Turn back onto A", "Turn Back"},
        {"  Travel for  1 mi", "Detail"},
        {"Turn right into 1 @ A", "Stop"},
        {"Turn left into 1 @ A", "Stop"},
        {"Total length", "Total"},
        {"   ", "Blank"},
        {"", "Blank"},
        {"turn right onto A", "Other"},
        {" Travel for", "Other"},
    };
    for (const auto& [line, kind] : kinds) {
        EXPECT_EQ(lineKind(QString::fromLatin1(line)), QString::fromLatin1(kind)) << line;
    }
    EXPECT_EQ(runIdFromRunName("R101.txt"), "R101");
    // Outer blanks go and so does each trailing .txt, while the blank inside the id stays.
    EXPECT_EQ(runIdFromRunName(" R 1.txt.txt "), "R 1");
    EXPECT_FALSE(runIdFromRunName("R101.TXT"));
    EXPECT_FALSE(runIdFromRunName("../R101.txt")) << "a path separator would leave the program folder";
    EXPECT_FALSE(runIdFromRunName("C:\\x\\R101.txt"));
    EXPECT_FALSE(runIdFromRunName(".txt"));
    EXPECT_FALSE(runIdFromRunName("R101.txt/../../x"));
    EXPECT_EQ(timeReportName(" R101 "), "R101time.txt");
    // The empty line in the middle must survive, because the reports are paired by position; the
    // line break at the end adds no line of its own.
    EXPECT_EQ(workFileLines("a\r\n\r\nb\n"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(workFileLines("a\r\nb"), (QStringList{"a", "b"}));
}

// The first stop takes 4 lines with the opening start, each of the other 249 takes 6, and the
// close adds 6: 4 + 1494 + 6 = 1504. The time is 250 x 6 = 1500 seconds, so 25 minutes, shown
// without decimals.
TEST(DirectionReport, NoFixedLimitOnLinesOrStops) {
    QStringList distance{"Starting from G @ 1 A St"};
    QStringList time = distance;
    for (int stop = 1; stop <= 250; ++stop) {  // 250 stops, 1,750 lines
        if (stop > 1) {
            distance << ""
                     << "" << QStringLiteral("Starting from %1 @ 1 A St").arg(stop - 1);
            time << ""
                 << "" << distance.last();
        }
        distance << "Continue on A St"
                 << "  Travel for  0.10 mi" << QStringLiteral("Turn right into %1 @ 1 A St").arg(stop);
        time << "Continue on A St"
             << "  Travel for  6 sec" << distance.last();
    }
    distance << ""
             << "Total length of this run: 25.00 mi"
             << ""
             << ""
             << ""
             << "End";
    time << ""
         << "Total length of this run:     1500 sec"
         << ""
         << ""
         << ""
         << "End";
    const DirectionReport report = parseDirectionReports("BIG", distance, time);
    EXPECT_EQ(report.stopCount, 250);
    EXPECT_EQ(report.lines.size(), static_cast<std::size_t>(distance.size()));
    // Eighth from the end is the detail line of the last leg, which carries the id of the stop it
    // leads to.
    EXPECT_EQ(report.lines[report.lines.size() - 8].stopId, "250");
    EXPECT_EQ(report.totalTimeText, "Total Driving Time of Run: 25 Min");
}

// The upper limits themselves are allowed: 1000 miles and 86400 seconds for one stretch pass
// further down, 1000.5 and 86401 do not. -2147483649 lies one below the signed 32-bit range and
// would turn positive if it were cut to 32 bits.
TEST(DirectionReport, FiguresOutsideAnySenseAreRefusedNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"  Travel for  -1 mi", "  Travel for  1 sec"},
        {"  Travel for  99999999999 mi", "  Travel for  1 sec"},
        {"  Travel for  1000.5 mi", "  Travel for  1 sec"},
        {"  Travel for  1 mi", "  Travel for  -2147483649 sec"},
        {"  Travel for  1 mi", "  Travel for  86401 sec"},
        {"  Travel for  1e4 mi", "  Travel for  1 sec"},
    };
    for (const auto& [distance, time] : cases) {
        try {
            parseDirectionReports("R1", oneStop(distance), oneStop(time));
            ADD_FAILURE() << distance << " / " << time;
        } catch (const zv::Error& e) {
            EXPECT_EQ(e.number(), ErrGarbledWorkFile);
            EXPECT_TRUE(e.description().contains("line 3")) << qPrintable(e.description());
        }
    }
    EXPECT_NO_THROW(parseDirectionReports(
        "R1",
        oneStop("  Travel for  1000 mi", "Turn right into 7 @ 1 A St", "Total length of this run: 1000 mi"),
        oneStop("  Travel for  86400 sec", "Turn right into 7 @ 1 A St",
                "Total length of this run: 86400 sec")));

    // Each stretch within bounds, the run beyond them: 2 x 600 miles.
    QStringList distance =
        lines({"Starting from G @ 2 B St", "Turn right onto B St", "  Travel for  600 mi",
               "Turn right onto C St", "  Travel for  600 mi", "Turn right into 7 @ 1 A St", "",
               "Total length of this run: 1200 mi", "", "", "", "End"});
    // Turned into seconds, the same figures make only 1200 in all, far below 86400, so the miles
    // alone can cause the refusal.
    QStringList time = distance;
    time.replaceInStrings(" mi", " sec");
    EXPECT_THROW(parseDirectionReports("R1", distance, time), zv::Error);
}

// Mutated reports are refused or give figures within their bounds; nothing else happens to them.
TEST(DirectionReport, SurvivesMutatedReports) {
    // Latin-1 maps each byte to one character and back, so a mutated byte above 127 still reaches
    // the parser as one character.
    const QByteArray seeds[] = {crlf(kDistanceReport).toLatin1(), crlf(kTimeReport).toLatin1()};
    std::mt19937 random(13);
    int parsed = 0;
    for (int i = 0; i < 400; ++i) {
        // Both reports start afresh from the seeds in each round, so changes do not pile up, and
        // only one of the two is mutated.
        QByteArray reports[] = {seeds[0], seeds[1]};
        const std::size_t which = random() % 2;
        reports[which] = zv::test::mutated(reports[which], random);
        try {
            const DirectionReport report =
                parseDirectionReports("R101", workFileLines(QString::fromLatin1(reports[0])),
                                      workFileLines(QString::fromLatin1(reports[1])));
            ++parsed;
            double miles = 0, seconds = 0;
            for (const DirectionLine& line : report.lines) {
                // Infinity would pass the checks against zero below, so it is ruled out first.
                ASSERT_TRUE(std::isfinite(line.lineDist) && std::isfinite(line.lineTime)) << i;
                EXPECT_GE(line.lineDist, 0.0) << i;
                EXPECT_GE(line.lineTime, 0.0) << i;
                EXPECT_LE(line.stopId.size(), 20) << i;
                miles += line.lineDist;
                seconds += line.lineTime;
            }
            EXPECT_LE(miles, MaxRunMiles) << i;
            EXPECT_LE(seconds, MaxRunSeconds) << i;
        } catch (const zv::Error& e) {
            EXPECT_EQ(e.number(), ErrGarbledWorkFile) << i << qPrintable(e.description());
        }
    }
    // If every report were refused, the bounds in the loop would never be tested.
    EXPECT_GT(parsed, 0) << "the mutations should leave some reports readable";
}
