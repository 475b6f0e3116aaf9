// The files of a map hand-off: RunDone.txt as the waiter reads it, Runs.txt from its template, the
// StartEnd row and the busy marker.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/db/database.h"
#include "platform/system/files.h"
#include "runs/handoff/hand_off_files.h"
#include "runs/handoff/run_work_files.h"
#include "runs/store/stop_store.h"
#include "tests/support/pipe_probe.h"

namespace zv::runs {
namespace {

// Checks the small files two programs pass to each other while a run is traced. The disk tests
// each work in a temporary folder of their own, so they share no state and can run in any order. A
// result line is parsed from text first and then read from disk, where it may be half written. The
// later tests build the run record, take a run's marker from free through held and abandoned to
// swept, and rewrite a one-row table. Folder prefixes end in a slash because the functions under
// test append file names straight to them.
TEST(HandoffFiles, RunDoneFirstLine) {
    struct Case {
        const char* line;
        RunDone::Kind kind;
        int stops;
    } cases[] = {
        {"", RunDone::Kind::Missing, 0},
        {"   ", RunDone::Kind::Missing, 0},
        {"Run Not Saved.", RunDone::Kind::NotSaved, 0},
        {" 4,Run Saved.", RunDone::Kind::Saved, 4},
        {"12,Run Saved.", RunDone::Kind::Saved, 12},
        {"garbled", RunDone::Kind::Other, 0},
    };
    for (const Case& c : cases) {
        // The parser ignores blanks at the front and takes the count from before the comma: "
        // 4,Run Saved." gives Saved with 4. The other kinds leave the count at 0.
        const RunDone done = parseRunDoneLine(QString::fromUtf8(c.line));
        EXPECT_EQ(done.kind, c.kind) << c.line;
        EXPECT_EQ(done.stopsSaved, c.stops) << c.line;
    }
}

// The reader may look while the writer is still at work, so the steps follow a file as it grows:
// absent, empty, cut short, complete.
TEST(HandoffFiles, RunDoneIsReadOnlyOnceItsFirstLineIsComplete) {
    QTemporaryDir dir;
    const QString prog = dir.path() + QLatin1Char('/');
    EXPECT_EQ(readRunDone(prog).kind, RunDone::Kind::Missing);
    sys::writeFileAtomically(prog + "rundone.txt", "");
    EXPECT_EQ(readRunDone(prog).kind, RunDone::Kind::Missing) << "an empty file: keep looking";
    // The count is already readable here, but without a line end the text may still change, so it
    // must not end the wait.
    sys::writeFileAtomically(prog + "rundone.txt", "3,Run Sa");
    EXPECT_EQ(readRunDone(prog).kind, RunDone::Kind::Missing) << "a first line without its end";
    sys::writeFileAtomically(prog + "rundone.txt", "3,Run Saved.\r\n");
    EXPECT_EQ(readRunDone(prog).stopsSaved, 3) << "found without regard to case";
    clearRunDone(prog);
    EXPECT_FALSE(QFile::exists(prog + "rundone.txt"));
}

// The waiting window reads RunDone.txt while it draws, and Legmill takes the marker's lock before anything
// else: a pipe in either place must hold neither, and is no marker.
TEST(HandoffFiles, ARunDoneOrMarkerThatIsNoPlainFileIsNotOpened) {
    QTemporaryDir dir;
    const QString prog = dir.path() + QLatin1Char('/');
    // Both results start at the value the test does not want, so Missing and false can come only
    // from the calls themselves.
    RunDone read{RunDone::Kind::Saved, 1};
    EXPECT_FALSE(test::readerOpensPipe(prog + "RunDone.txt", [&] { read = readRunDone(prog); }));
    EXPECT_EQ(read.kind, RunDone::Kind::Missing);
    bool held = true;
    EXPECT_FALSE(test::readerOpensPipe(prog + "T1.dbf", [&] { held = RunWorkLock(prog, "T1").held(); }));
    EXPECT_FALSE(held);
}

TEST(HandoffFiles, RunsFileIsTheTemplateAndOneRecordAndKeepsTheOldOne) {
    QTemporaryDir dir;
    const QString prog = dir.path() + QLatin1Char('/');
    sys::writeFileAtomically(prog + "RunsOrg.txt", "[runs]\r\n");
    sys::writeFileAtomically(prog + "Runs.txt", "[runs]\r\nOLD|x\r\n");
    // The id goes in with blanks around it and must come out as "T1" in the first field.
    const QString record = runRecordLine({" T1 ", runStopStatement("T1"), prog, "/data/", 42});
    renewRunsFile(prog, record);
    EXPECT_EQ(*sys::readFile(prog + "RunsOld.txt"), QByteArray("[runs]\r\nOLD|x\r\n"));
    const QString runs = QString::fromUtf8(*sys::readFile(prog + "Runs.txt"));
    EXPECT_EQ(runs, "[runs]\r\n" + record + "\r\n");
    const QStringList fields = record.split(QLatin1Char('|'));
    // Fatal, because the checks below index up to fields[7]. It also shows that the SQL in field 1
    // brings no separator of its own.
    ASSERT_EQ(fields.size(), 8);
    EXPECT_EQ(fields[0], "T1");
    EXPECT_TRUE(fields[1].contains("STOP_RIDEKIND.RUN = 'T1'")) << fields[1].toStdString();
    // ID breaks ties, so two stops with the same RUNSEQ still come in a fixed order.
    EXPECT_TRUE(fields[1].contains("ORDER BY STOP_RIDEKIND.RUNSEQ, STOP_RIDEKIND.ID"));
    EXPECT_EQ(fields[3], prog + "arun.avl");
    EXPECT_EQ(fields[4], prog + "runstop.avl");
    EXPECT_EQ(fields[5], "42");
    EXPECT_EQ(fields[6], "MS Access Zivavid");
    EXPECT_EQ(fields[7], "/data/zivavid.mdb");
}

TEST(HandoffFiles, AMarkerIsBusyOnlyWhileSomeoneHoldsItAndAnAbandonedOneIsSwept) {
    QTemporaryDir dir;
    const QString prog = dir.path() + QLatin1Char('/');
    EXPECT_EQ(runWorkState(prog, "T1"), RunWorkState::Free);
    // Working rather than Free means a caller that goes on only with a free run leaves such a path
    // alone.
    EXPECT_EQ(runWorkState(prog, "../T1"), RunWorkState::Working) << "an id that leaves the folder";
    // T10.txt begins with the same letters as run T1 but belongs to another run, so the sweep must
    // not match by prefix alone.
    for (const char* name : {"t1.DBF", "T1.txt", "T1stops.txt", "T1time.txt", "T10.txt"}) {
        sys::writeFileAtomically(prog + name, "x");
    }
    {
        // A Legmill at work: its lock keeps the files, whoever asks.
        const RunWorkLock legmill(prog, " T1 ");
        ASSERT_TRUE(legmill.held()) << "the marker is found without regard to case";
        EXPECT_EQ(runWorkState(prog, "T1"), RunWorkState::Working);
        // The same process asks again and is still refused, so the lock has to work between two
        // holders inside one program as well.
        EXPECT_FALSE(RunWorkLock(prog, "T1").held());
        EXPECT_EQ(sweepAbandonedRun(prog, "T1", "In Legdesk"), RunWorkState::Working);
        EXPECT_TRUE(QFile::exists(prog + "T1time.txt"));
    }
    // It ended without removing them.
    EXPECT_EQ(runWorkState(prog, "T1"), RunWorkState::Abandoned);
    // The lock went with the block above, so the sweep may now remove the marker and the three
    // text files of T1.
    EXPECT_EQ(sweepAbandonedRun(prog, "T1", "In Legdesk"), RunWorkState::Free);
    // QDir sorts names without regard to case by default, which puts log.txt, written by the
    // sweep, ahead of T10.txt.
    EXPECT_EQ(QDir(prog).entryList(QDir::Files), (QStringList{"log.txt", "T10.txt"}));
    EXPECT_TRUE(QString::fromUtf8(sys::readFile(prog + "log.txt").value_or(""))
                    .startsWith("In Legdesk - the work files of run T1 were left by a trace"));
    EXPECT_EQ(runWorkState(prog, "T1"), RunWorkState::Free);
}

TEST(HandoffFiles, StartEndHoldsTheEightValues) {
    QTemporaryDir dir;
    auto work = db::Connection::create(dir.filePath("RouteWrk.mdb"));
    work->executeScript(
        "CREATE TABLE StartEnd (RUN TEXT, STARTOREND TEXT, CALCTIME TEXT, BELLTIME TEXT, FLEETKIND TEXT, "
        "PICKUP INTEGER NOT NULL DEFAULT 0, UPDATEMAP INTEGER NOT NULL DEFAULT 0, VEHCAPACITY INTEGER);");
    // "End Time" selects the second time: 7 * 3600 + 1800 is 27000 seconds, stored as 07:30:00.
    // The start time would have given 07:00:00.
    Set_StartorEnd(*work, startEndValues(" T1 ", 42, false, "End Time", 7 * 3600, 7 * 3600 + 1800, "BUS",
                                         8 * 3600, true));
    const auto row = work->firstRow("SELECT * FROM StartEnd");
    ASSERT_TRUE(row);
    EXPECT_EQ(work->scalar("SELECT COUNT(*) FROM StartEnd").toInt(), 1);
    EXPECT_EQ(row->text("RUN"), "T1");
    EXPECT_EQ(row->text("STARTOREND"), "End");
    EXPECT_EQ(row->text("CALCTIME"), "07:30:00");
    EXPECT_EQ(row->text("BELLTIME"), "08:00:00");
    EXPECT_EQ(row->text("FLEETKIND"), "BUS");
    EXPECT_EQ(row->integer("VEHCAPACITY"), 42);
    EXPECT_TRUE(row->flag("PICKUP"));
    EXPECT_FALSE(row->flag("UPDATEMAP"));
    // Blanks and small letters in the choice still mean Start, and 6 * 3600 seconds becomes
    // 06:00:00. The missing end time does not matter here.
    Set_StartorEnd(*work,
                   startEndValues("T2", 0, true, " start time ", 6 * 3600, std::nullopt, "", {}, false));
    EXPECT_EQ(work->scalar("SELECT COUNT(*) FROM StartEnd").toInt(), 1) << "the one row is rewritten";
    EXPECT_EQ(work->scalar("SELECT STARTOREND || CALCTIME FROM StartEnd").toString(), "Start06:00:00");
}

}  // namespace
}  // namespace zv::runs
