// Legmill's stages in one process, on a real installation, with the clock, messages and program starts
// replaced.
#include "tests/runwork/pipeline_fixture.h"

#include "foundation/error_handler.h"
#include "installation/layout.h"
#include "platform/system/error.h"
#include "platform/system/texts.h"
#include "runs/handoff/run_work_files.h"
#include "runwork/pipeline/exchange_files.h"
#include "runwork/pipeline/legmill.h"
#include "runwork/rules/direction_report.h"
#include "tests/runwork/worked_example.h"
#include "tests/support/seams.h"

#include <QRegularExpression>
#include <iostream>

using namespace zv;
using namespace zv::runwork;
using namespace zv::runwork::test;

namespace {

const QString kSaved = QStringLiteral("4,Run Saved.\r\n4,Run Saved.\r\n");
const QString kNotSaved = QStringLiteral("Run Not Saved.\r\nRun Not Saved.\r\n");

// Records, with each message, what RunDone.txt held when it was shown.
class RunDoneAtMessage final : public sys::MessageSink {
public:
    explicit RunDoneAtMessage(std::function<QString()> runDone)
        : m_runDone(std::move(runDone)), m_previous(sys::setMessageSink(this)) {}
    ~RunDoneAtMessage() override { sys::setMessageSink(m_previous); }
    sys::Answer show(const sys::Message& message) override {
        shown.push_back({message, m_runDone()});
        return sys::Answer::Ok;
    }
    std::vector<std::pair<sys::Message, QString>> shown;

private:
    std::function<QString()> m_runDone;
    sys::MessageSink* m_previous;
};

class LegmillTest : public PipelineTest {
protected:
    void SetUp() override {
        writeHandOff();
        writeWorkedFiles();
    }
    int run(RecordingMap& map) {
        openContext();
        return runLegmill(ctx, map);
    }
    zv::test::FakeClock clock;
    zv::test::RecordingPrograms programs;
};

}  // namespace

TEST_F(LegmillTest, SavesTheWorkedTraceExactly) {
    RecordingMap map;
    ASSERT_EQ(run(map), 0);

    EXPECT_EQ(programFile("RunDone.txt"), kSaved);
    EXPECT_EQ(runRows(),
              (QStringList{"G1|AM|0|07:32:48", "1001|AM|1|07:35:18", "DirStop4711|DIRSTOP|2|07:35:18",
                           "1002|AM|3|07:39:24", "SCH1|AM|4|07:45:00"}));
    auto db = routing();
    // Figures of the stops as traced.
    const auto stop1002 = db->firstRow(
        "SELECT TIME_TOSTOP, DIST_TOSTOP, CUM_TIME, CUM_MILES, RUN_PICKUP_SIDE, CHANGEDBY FROM STOP_RIDEKIND "
        "WHERE INT_STOPID = 12");
    EXPECT_DOUBLE_EQ(stop1002->real("TIME_TOSTOP"), 3.1);
    EXPECT_DOUBLE_EQ(stop1002->real("DIST_TOSTOP"), 1.5);
    EXPECT_NEAR(stop1002->real("CUM_TIME"), 5.6, 1e-6);
    EXPECT_NEAR(stop1002->real("CUM_MILES"), 1.75, 1e-6);
    EXPECT_EQ(stop1002->text("RUN_PICKUP_SIDE"), "left ");
    EXPECT_EQ(stop1002->text("CHANGEDBY"), "Halvex");
    // The stop the trace left out is off the run.
    const auto left =
        db->firstRow("SELECT RUN, RUNSEQ, TIME_AT_STOP FROM STOP_RIDEKIND WHERE INT_STOPID = 14");
    EXPECT_TRUE(left->isNull("RUN"));
    EXPECT_EQ(left->integer("RUNSEQ"), 0);

    // Directions: the 30 rows of the trace, the directional stop merged into row 12.
    const db::Rows dirs = db->rows("SELECT * FROM RUNDIR WHERE RUN = 'R101' ORDER BY ID");
    ASSERT_EQ(dirs.size(), 30u);
    EXPECT_EQ(dirs[11].text("LineText2"), "for  0.75 mi");
    EXPECT_DOUBLE_EQ(dirs[11].real("LineTime"), 90);
    EXPECT_EQ(dirs[11].text("ShortText"), "Right Oak Ave");
    EXPECT_EQ(dirs[5].text("LineText1"), "*STOP* @ 12 Elm St");
    EXPECT_EQ(dirs[5].integer("INT_STOPID"), 11);
    EXPECT_EQ(dirs[15].text("StopTurn"), "left ");
    EXPECT_EQ(dirs[25].text("LineType"), "Total");

    // The work rows of the trace, as the worked example gives them.
    QStringList work;
    auto workDb = db::Connection::open(inst.path(install::DatabaseFile::Work));
    workDb->forEach("SELECT * FROM Temp_Stop_Ridekind ORDER BY RUNSEQ", [&](const db::Row& r) {
        auto number = [&](const char* c) {
            return r.isNull(c) ? QStringLiteral("-") : text::singleText(r.real(c));
        };
        work << QStringLiteral("%1 %2 %3 %4 %5 [%6] %7")
                    .arg(r.text("STOPID"), number("TIME_TOSTOP"), number("DIST_TOSTOP"), number("CUM_TIME"),
                         number("CUM_MILES"), r.text("PICKUPSIDE"), r.text("TIME_AT_STOP"));
    });
    EXPECT_EQ(work, (QStringList{"G1 0 0 12.2 4.35 [] 07:32:48", "1001 2.5 1.1 9.7 3.25 [right] 07:35:18",
                                 "DirStop4711 0 0 - - [] ", "1002 3.1 1.5 5.6 1.75 [left ] 07:39:24",
                                 "SCH1 4.1 1.75 0 0 [right] 07:45:00"}));

    // The right-side stop served from the left is the one warning.
    const db::Rows warnings = db->rows("SELECT WarningType, WarningText FROM RUNWARNING WHERE RUN = 'R101'");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text("WarningType"), "RIGHTSIDE");
    EXPECT_TRUE(warnings[0].text("WarningText").startsWith("StopID: 1002 was marked as Right Hand Side"));

    // The log of the run: 1002 moved from 5 to 3, 1003 removed.
    const db::Rows log =
        db->rows("SELECT STOPID, ACTIVITYCODE, DESCRIPTION, \"USER\" FROM RUNLOG ORDER BY ID");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].integer("ACTIVITYCODE"), 2);
    EXPECT_EQ(
        log[0].text("DESCRIPTION"),
        "Stop's sequence in the run: R101 was changed.  The old sequence was: 5.  The new sequence is: 3.");
    EXPECT_EQ(log[1].text("STOPID"), "1003");
    EXPECT_EQ(log[1].integer("ACTIVITYCODE"), 3);
    EXPECT_EQ(log[1].text("USER"), "Halvex");

    EXPECT_EQ(db->scalar("SELECT REGENERATE FROM RUN WHERE RUN = 'R101'").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT NEEDDEADHEADBUILD FROM SYSTEM").toInt(), 1);

    // Nothing was sent to the map in this mode, the sweep was started, and valdone.txt was written.
    EXPECT_TRUE(map.sent.isEmpty());
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].program, "Scratchsweep");
    EXPECT_EQ(programFile("valdone.txt"), "validation done.\r\nvalidation done.\r\n");
    const QStringList lines = logLines();
    EXPECT_EQ(lines.first(), "***** Starting New Run ***** About to RunName.txt");
    EXPECT_TRUE(lines.last().startsWith("In Legstore - Scratchsweep is complete.  The time is: "));
    // The run log step reads every traced stop, and the rest of the fields of a stop that is not
    // directional.
    const auto logged = [&](const QString& line) {
        return lines.count(QStringLiteral("In Legstore / LogChanges - ") + line);
    };
    EXPECT_EQ(logged("Have finished reading first group of fields for Stop: DirStop4711 Saying it was added "
                     "to the run."),
              1);
    EXPECT_EQ(logged("Have finished reading all the fields for Stop: DirStop4711 Saying it was added to the "
                     "run."),
              0);
    EXPECT_EQ(logged("Have finished reading all the fields for Stop: 1001 Saying it was added to the run."),
              1);
    EXPECT_EQ(logged("All tables closed and recordsets set to nothing.  Ending LogChanges Module."), 1);
}

TEST_F(LegmillTest, ANewTraceOfTheSavedRunChangesNothingMore) {
    RecordingMap map;
    ASSERT_EQ(run(map), 0);
    const QStringList first = runRows();
    auto db = routing();
    const qint64 logRows = db->scalar("SELECT COUNT(*) FROM RUNLOG").toLongLong();

    ASSERT_EQ(runLegmill(ctx, map), 0);
    EXPECT_EQ(runRows(), first);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RUNLOG").toLongLong(), logRows);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RUNDIR").toLongLong(), 30);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM STOP WHERE STOPTYPE = 'DIRECTIONAL'").toLongLong(), 1);
}

TEST_F(LegmillTest, TheTotalsGoToTheMapWhenAskedAndAMapThatDoesNotAnswerIsOnlyLogged) {
    writeHandOff(true);
    RecordingMap map;
    ASSERT_EQ(run(map), 0);
    EXPECT_EQ(map.sent,
              QStringList{"TotalShown = av.Run(\"Form.RunStop.UpdateCost\", {\"Total Distance of Run: "
                          "4.35 mi\", \"Total Driving Time of Run: 9.7 Min\"})"});

    RecordingMap silent;
    silent.failWith = ErrMapNotRunning;
    const qint64 sleptBefore = clock.sleptMs();
    ASSERT_EQ(runLegmill(ctx, silent), 0);
    EXPECT_EQ(silent.sent.size(), 6);  // the first try and five more, 3 seconds apart
    EXPECT_EQ(clock.sleptMs() - sleptBefore, 15000);
    EXPECT_EQ(programFile("RunDone.txt"), kSaved);
    EXPECT_TRUE(logLines().join('\n').contains("In Tracecheck - the map did not show the totals"));
}

TEST_F(LegmillTest, ATimeTheUserFixedSurvivesTheTrace) {
    auto db = routing();
    db->execute("UPDATE STOP_RIDEKIND SET UPDATE_TIME = 0, TIME_AT_STOP = '07:30:00' WHERE INT_STOPID = 11");
    RecordingMap map;
    ASSERT_EQ(run(map), 0);
    EXPECT_EQ(db->scalar("SELECT TIME_AT_STOP FROM STOP_RIDEKIND WHERE INT_STOPID = 11").toString(),
              "07:30:00");
    EXPECT_EQ(db->scalar("SELECT TIME_AT_STOP FROM STOP_RIDEKIND WHERE INT_STOPID = 12").toString(),
              "07:39:24");
    EXPECT_EQ(db->scalar("SELECT UPDATE_TIME FROM STOP_RIDEKIND WHERE INT_STOPID = 11").toInt(), 0);
}

TEST_F(LegmillTest, SchoolRowsAreRebuiltFromTheTrace) {
    // A school at two neighbouring places with two trip types keeps both rows; an old school row that the
    // trace left out goes.
    auto db = routing();
    db->execute("INSERT INTO STOP (INT_STOPID, STOPID, STOPTYPE) VALUES (15, 'SCH2', 'SCHOOL')");
    db->execute("INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ) VALUES (15, 'AM', 'R101', 7)");
    writeProgramFile("R101stops.txt", example::crlf(example::kStopList) +
                                          "SCH1,PM,5,-82.9900,40.0480,0,0,13,1 School Ln,SCHOOL\r\n");
    // The second visit gets a leg of its own.
    const QString last = "Turn right into SCH1 @ 1 School Ln\r\n";
    for (const auto& [name, figure] :
         {std::pair{"R101.txt", "0.00 mi"}, std::pair{"R101time.txt", "0 sec"}}) {
        writeProgramFile(name,
                         programFile(name).replace(
                             last, last +
                                       "\r\n\r\nStarting from SCH1 @ 1 School Ln\r\nContinue on School Ln\r\n"
                                       "  Travel for  " +
                                       QString(figure) + "\r\n" + last));
    }
    RecordingMap map;
    ASSERT_EQ(run(map), 0);
    EXPECT_EQ(runRows(),
              (QStringList{"G1|AM|0|07:32:48", "1001|AM|1|07:35:18", "DirStop4711|DIRSTOP|2|07:35:18",
                           "1002|AM|3|07:39:24", "SCH1|AM|4|07:45:00", "SCH1|PM|5|07:45:00"}));
    // The count in RunDone.txt is the editor's: the run's rows that are not directional.
    EXPECT_EQ(programFile("RunDone.txt"), "5,Run Saved.\r\n5,Run Saved.\r\n");
}

TEST_F(LegmillTest, ANewDirectionalStopGetsItsOwnRowsAndTheDroppedOneGoes) {
    // The map placed a new directional stop whose number repeats an older stop's; the old one is no longer
    // on the trace.
    auto db = routing();
    db->execute(
        "INSERT INTO STOP (INT_STOPID, STOPID, STOPTYPE) VALUES (900, 'DirStop900000001', 'REGULAR')");
    QString stops = example::crlf(example::kStopList);
    stops.replace("DirStop4711,DIRSTOP,2,-82.9980,40.0160,0,0,4711,",
                  "DirStop900000001,DIRSTOP,2,-82.9980,40.0160,0,0,0,");
    writeProgramFile("R101stops.txt", stops);
    for (const char* name : {"R101.txt", "R101time.txt"}) {
        writeProgramFile(name, programFile(name).replace("DirStop4711", "DirStop900000001"));
    }
    RecordingMap map;
    ASSERT_EQ(run(map), 0);

    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM STOP WHERE INT_STOPID = 4711").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = 4711").toInt(), 0);
    const auto added = db->firstRow(
        "SELECT s.INT_STOPID, s.STOPTYPE, sr.RUN, sr.RUNSEQ, sr.TIME_AT_STOP FROM STOP s JOIN STOP_RIDEKIND "
        "sr ON "
        "sr.INT_STOPID = s.INT_STOPID WHERE s.STOPID = 'DirStop900000001' AND s.STOPTYPE = 'DIRECTIONAL'");
    ASSERT_TRUE(added);
    EXPECT_NE(added->integer("INT_STOPID"), 900);
    EXPECT_EQ(added->text("RUN"), "R101");
    EXPECT_EQ(added->text("TIME_AT_STOP"), "07:35:18");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = 900").toInt(), 0);
    EXPECT_EQ(programFile("RunDone.txt"), kSaved);
}

TEST_F(LegmillTest, ARoutingFileInUseOnlyDelaysTheRun) {
    // Another program holds a write transaction (it gives it up while Legmill pauses).
    auto other = routing();
    auto held = std::make_unique<db::Transaction>(*other);
    other->execute("UPDATE SYSTEM SET LASTBACKUP = 'x'");
    clock.onSleep = [&] {
        if (held) {
            held->commit();
            held.reset();
        }
    };
    RecordingMap map;
    ASSERT_EQ(run(map), 0);
    EXPECT_EQ(programFile("RunDone.txt"), kSaved);
    EXPECT_TRUE(logLines().join('\n').contains("trying the stage again."));
}

TEST_F(LegmillTest, ASweepThatDoesNotEndIsWaitedForABoundedTimeWithTheRunStillBusy) {
    programs.running = {"Scratchsweep"};
    std::vector<runs::RunWorkState> whileWaiting;
    clock.onSleep = [&] { whileWaiting.push_back(runs::runWorkState(programPath(), "R101")); };
    RecordingMap map;
    ASSERT_EQ(run(map), 0);
    EXPECT_EQ(clock.sleptMs(), 60000);
    ASSERT_FALSE(whileWaiting.empty());
    EXPECT_EQ(std::count(whileWaiting.begin(), whileWaiting.end(), runs::RunWorkState::Working),
              std::ssize(whileWaiting))
        << "Legmill holds the run's marker until it ends";
    EXPECT_EQ(runs::runWorkState(programPath(), "R101"), runs::RunWorkState::Abandoned)
        << "the sweep did not run, and nobody holds the files any more";
    EXPECT_TRUE(
        logLines().last().startsWith("In Legstore - Scratchsweep is still running; not waiting longer."));
    EXPECT_EQ(programFile("RunDone.txt"), kSaved);
}

// Every failure says "Run Not Saved." before its message, removes the run's work files and leaves the
// saved run as it was.
struct FailureCase {
    const char* name;
    std::function<void(PipelineTest&)> spoil;
    const char* messagePart;
    bool workFilesKnown;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// Both direction reports of the worked trace, each grown past any run's with lines that a report may hold.
void writeOversizedReports(PipelineTest& p) {
    const qsizetype pairs = runwork::MaxWorkFileBytes / 40 + 1;
    for (const auto& [file, worked, detail] :
         {std::tuple{"R101.txt", example::kDistanceReport, "  Travel for  0.00 mi\r\n"},
          std::tuple{"R101time.txt", example::kTimeReport, "  Travel for  0 sec\r\n"}}) {
        const QString filler = QStringLiteral("Continue on Elm St\r\n") + QString::fromLatin1(detail);
        p.writeProgramFile(file, example::crlf(worked).replace(
                                     QStringLiteral("Turn left onto Elm St"),
                                     filler.repeated(pairs) + QStringLiteral("Turn left onto Elm St")));
    }
}

// Writes a work file of the worked trace with one text replaced.
std::function<void(PipelineTest&)> replacing(const char* file, const char* worked, const char* from,
                                             const char* to) {
    return [=](PipelineTest& p) {
        p.writeProgramFile(file,
                           example::crlf(worked).replace(QString::fromLatin1(from), QString::fromLatin1(to)));
    };
}

class LegmillFailureTest : public LegmillTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LegmillFailureTest, LeavesTheRunWholeAndSaysSoFirst) {
    GetParam().spoil(*this);
    const QStringList before = runRows();
    RunDoneAtMessage messages([this] { return programFile("RunDone.txt"); });
    RecordingMap map;
    EXPECT_EQ(run(map), 1);

    ASSERT_FALSE(messages.shown.empty());
    EXPECT_TRUE(messages.shown[0].first.text.contains(GetParam().messagePart))
        << qPrintable(messages.shown[0].first.text);
    EXPECT_EQ(messages.shown[0].second, kNotSaved);
    EXPECT_EQ(programFile("RunDone.txt"), kNotSaved);
    EXPECT_EQ(runRows(), before);
    auto db = routing();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RUNDIR").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT REGENERATE FROM RUN WHERE RUN = 'R101'").toInt(), 1);
    EXPECT_EQ(programFileExists("R101.dbf"), !GetParam().workFilesKnown);
    EXPECT_TRUE(programs.started.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LegmillFailureTest,
    ::testing::Values(
        FailureCase{"GarbledReport",
                    [](PipelineTest& p) { p.writeProgramFile("R101.txt", "Starting from G1 @ 1 A St\r\n"); },
                    "Error", true},
        FailureCase{"MissingTimeReport",
                    [](PipelineTest& p) { QFile::remove(p.programPath() + "R101time.txt"); },
                    "The work file is: R101time.txt", true},
        FailureCase{"RunNameOutsideTheFolder",
                    [](PipelineTest& p) { p.writeProgramFile("RUNNAME.TXT", "../R101.txt\r\n"); }, "Error",
                    false},
        FailureCase{"StopWithoutDirections",
                    [](PipelineTest& p) {
                        p.writeProgramFile("R101stops.txt", example::crlf(example::kStopList) +
                                                                "9999,AM,5,0,0,1,1,14,9 Ash St,REGULAR\r\n");
                    },
                    "could not be found for Stop:9999", true},
        FailureCase{"GarbledStopList",
                    [](PipelineTest& p) { p.writeProgramFile("R101stops.txt", "G1,AM,zero\r\n"); }, "Error",
                    true},
        FailureCase{
            "StopTypeFollowedByEmptyFields",
            replacing("R101stops.txt", example::kStopList, "12 Elm St,REGULAR", "12 Elm St,REGULAR,,"),
            "12 Elm St,REGULAR,,", true},
        FailureCase{"GarbledTripType", replacing("R101stops.txt", example::kStopList, "1001,AM,", "1001,XM,"),
                    "no row of trip type \"XM\"", true},
        FailureCase{"StopListLineMissing",
                    replacing("R101stops.txt", example::kStopList,
                              "1002,AM,3,-82.9910,40.0230,3,1.5,12,7 Pine Rd, Apt 2,REGULAR\r\n", ""),
                    "one for one", true},
        FailureCase{
            "NegativeDistance",
            replacing("R101.txt", example::kDistanceReport, "Travel for  0.80 mi", "Travel for  -1 mi"),
            "line 5", true},
        FailureCase{"TimeBeyondADay",
                    replacing("R101time.txt", example::kTimeReport, "Travel for  96 sec",
                              "Travel for  -2147483649 sec"),
                    "line 5", true},
        FailureCase{"DamagedRoutingFile",
                    [](PipelineTest& p) {
                        // A zeroed page of a table that no stage reads.
                        const QString path = p.inst.path(install::DatabaseFile::Routing);
                        qint64 offset = 0;
                        {
                            auto db = db::Connection::open(path);
                            const qint64 page = db->scalar("PRAGMA page_size").toLongLong();
                            offset = (db->scalar("SELECT rootpage FROM sqlite_master WHERE name = 'CONTACTS'")
                                          .toLongLong() -
                                      1) *
                                     page;
                            QFile file(path);
                            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                            file.seek(offset);
                            file.write(QByteArray(static_cast<int>(page), '\0'));
                        }
                    },
                    "damaged", true},
        FailureCase{"OversizedReports", writeOversizedReports, "R101.txt holds more than", true},
        FailureCase{"OversizedRunName",
                    [](PipelineTest& p) {
                        p.writeProgramFile("RUNNAME.TXT", QStringLiteral("R101.txt\r\n") +
                                                              QString(runwork::MaxWorkFileBytes, u' '));
                    },
                    "RUNNAME.TXT holds more than", false},
        FailureCase{"NoHandOffRow",
                    [](PipelineTest& p) {
                        auto work = db::Connection::open(p.inst.path(install::DatabaseFile::Work));
                        work->execute("UPDATE StartEnd SET RUN = 'R999'");
                    },
                    "hand-off row of run R101", true}),
    [](const ::testing::TestParamInfo<FailureCase>& c) { return std::string(c.param.name); });

TEST_F(LegmillTest, TheRunsRowsAreFoundWithoutRegardToCaseOrOuterBlanks) {
    // A school row the trace left out, stored with the id in another case and with blanks, goes too.
    auto db = routing();
    db->execute("INSERT INTO STOP (INT_STOPID, STOPID, STOPTYPE) VALUES (15, 'SCH2', 'SCHOOL')");
    db->execute(
        "INSERT INTO STOP_RIDEKIND (INT_STOPID, RIDEKIND, RUN, RUNSEQ) VALUES (15, 'am', ' r101 ', 7)");
    RecordingMap map;
    ASSERT_EQ(run(map), 0);
    EXPECT_EQ(programFile("RunDone.txt"), kSaved);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE INT_STOPID = 15").toInt(), 0);
}

namespace {

// One work file of the worked trace, spoilt in one way.
struct Mutation {
    QString file;
    QString what;
    QString content;
};

QStringList workedLines(const char* text) {
    return workFileLines(QString::fromLatin1(text));
}

QString joined(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Garbage in the place of a figure or a field: no numbers, a blank, a huge and a negative number.
const QStringList kGarbage = {"abc", "nan", "0x10", "1,5", "", "99999999999", "-5"};

// Each line of each file dropped, doubled and swapped with the next; each figure of the direction reports and
// each field of the stop list that the save reads replaced by each kind of garbage.
std::vector<Mutation> workedMutations(const QString& ofFile) {
    std::vector<Mutation> out;
    const std::tuple<const char*, const char*, bool> files[] = {{"R101.txt", example::kDistanceReport, false},
                                                                {"R101time.txt", example::kTimeReport, false},
                                                                {"R101stops.txt", example::kStopList, true}};
    for (const auto& [file, text, stopList] : files) {
        if (ofFile != QLatin1String(file)) {
            continue;
        }
        const QStringList lines = workedLines(text);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString at = QStringLiteral(" line %1").arg(i + 1);
            QStringList dropped = lines, doubled = lines, swapped = lines;
            dropped.removeAt(i);
            doubled.insert(i, lines[i]);
            out.push_back({file, QStringLiteral("dropped") + at, joined(dropped)});
            out.push_back({file, QStringLiteral("doubled") + at, joined(doubled)});
            if (i + 1 < lines.size() && lines[i] != lines[i + 1]) {
                swapped.swapItemsAt(i, i + 1);
                out.push_back({file, QStringLiteral("swapped with the next") + at, joined(swapped)});
            }
            for (const QString& garbage : kGarbage) {
                const QString as = QStringLiteral(" as \"%1\"").arg(garbage);
                if (stopList) {
                    const QStringList fields = lines[i].split(u',');
                    const bool directional = fields[0].startsWith("DirStop");
                    for (qsizetype f = 0; f < fields.size(); ++f) {
                        // A directional stop's trip and stop types are its own: the save reads neither.
                        if (directional && (f == 1 || f == fields.size() - 1)) {
                            continue;
                        }
                        QStringList spoilt = fields;
                        spoilt[f] = garbage;
                        QStringList changed = lines;
                        changed[i] = spoilt.join(u',');
                        out.push_back(
                            {file, QStringLiteral("field %1 of").arg(f + 1) + at + as, joined(changed)});
                    }
                    continue;
                }
                // The figure of a Detail line, and each total.
                static const QRegularExpression figure(
                    QStringLiteral("^(  Travel for  |Total length of this run: *)(\\S+)( .*)$"));
                const QRegularExpressionMatch m = figure.match(lines[i]);
                if (m.hasMatch()) {
                    QStringList changed = lines;
                    changed[i] = m.captured(1) + garbage + m.captured(3);
                    out.push_back({file, QStringLiteral("figure of") + at + as, joined(changed)});
                }
            }
        }
    }
    return out;
}

}  // namespace

class LegmillSpoiltFileTest : public LegmillTest, public ::testing::WithParamInterface<const char*> {};

// Not one spoilt trace is saved: each leaves the run as it was, says "Run Not Saved." and gives its reason
// in log.txt; the true trace is saved after them all.
TEST_P(LegmillSpoiltFileTest, NoSpoiltTraceIsSaved) {
    const auto fingerprint = [this] {
        auto db = routing();
        return runRows().join(u';') +
               db->scalar(
                     "SELECT (SELECT COUNT(*) FROM RUNDIR) || '/' || (SELECT COUNT(*) FROM RUNWARNING) || "
                     "'/' || (SELECT COUNT(*) FROM RUNLOG) || '/' || (SELECT COUNT(*) FROM STOP) || '/' || "
                     "(SELECT REGENERATE FROM RUN WHERE RUN = 'R101')")
                   .toString();
    };
    const QString before = fingerprint();
    const QString routingFile = inst.path(install::DatabaseFile::Routing);
    const QString kept = routingFile + ".kept";
    ASSERT_TRUE(QFile::copy(routingFile, kept));
    const std::vector<Mutation> mutations = workedMutations(QString::fromLatin1(GetParam()));
    int refused = 0;
    bool spoilt = false;
    for (const Mutation& m : mutations) {
        // Each case starts from the run as it was, whatever the case before it did.
        if (spoilt) {
            ctx.endProcess = [](int) {};
            ShutDown(ctx, 0);
            QFile::remove(routingFile);
            ASSERT_TRUE(QFile::copy(kept, routingFile));
        }
        writeWorkedFiles();
        writeProgramFile(m.file, m.content);
        writeProgramFile("log.txt", "");
        zv::test::ScriptedMessages answers;
        RecordingMap map;
        const int code = run(map);
        const QString log = programFile("log.txt");
        const bool told = log.contains(QStringLiteral("%1  ").arg(ErrGarbledWorkFile)) ||
                          log.contains("could not be found") || log.contains("problem finding");
        spoilt = code != 1 || fingerprint() != before;
        if (!spoilt && programFile("RunDone.txt") == kNotSaved && told) {
            ++refused;
        } else {
            ADD_FAILURE() << qPrintable(m.file + ": " + m.what) << " was saved, or not refused cleanly";
        }
    }
    writeWorkedFiles();
    zv::test::ScriptedMessages answers;
    RecordingMap map;
    ASSERT_EQ(run(map), 0);
    EXPECT_EQ(programFile("RunDone.txt"), kSaved);
    RecordProperty("cases", static_cast<int>(mutations.size()));
    RecordProperty("refused", refused);
    std::cout << GetParam() << ": " << mutations.size() << " spoilt traces, " << refused << " refused, "
              << mutations.size() - static_cast<std::size_t>(refused) << " saved\n";
}

INSTANTIATE_TEST_SUITE_P(WorkFiles, LegmillSpoiltFileTest,
                         ::testing::Values("R101.txt", "R101time.txt", "R101stops.txt"),
                         [](const ::testing::TestParamInfo<const char*>& file) {
                             return QString::fromLatin1(file.param).remove('.').toStdString();
                         });

// The map writes a stop number's commas and "@" as blanks, and may number a directional stop after its id:
// such a trace is of the stops of record.
TEST_F(LegmillTest, StopNumbersAsTheMapWritesThemAreTheStopsOfRecord) {
    auto db = routing();
    db->execute("UPDATE STOP SET STOPID = '10@0,1' WHERE INT_STOPID = 11");
    db->execute("UPDATE STOP SET STOPID = 'D-4711' WHERE INT_STOPID = 4711");
    for (const char* name : {"R101.txt", "R101time.txt", "R101stops.txt"}) {
        writeProgramFile(name, programFile(name).replace("1001", "10 0 1"));
    }
    RecordingMap map;
    ASSERT_EQ(run(map), 0);
    EXPECT_EQ(programFile("RunDone.txt"), kSaved);
    EXPECT_EQ(db->scalar("SELECT RUNSEQ FROM STOP_RIDEKIND WHERE INT_STOPID = 11").toInt(), 1);
}
