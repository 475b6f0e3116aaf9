// The built Legmill and Scratchsweep as the map starts them: real processes on a real installation.
#include "tests/runwork/pipeline_fixture.h"
#include "tests/runwork/worked_example.h"

#include "installation/layout.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "runs/handoff/run_work_files.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

using namespace zv;
using namespace zv::runwork::test;

namespace {

using runwork::example::kSavedRows;

class LegmillProcessTest : public PipelineTest {
public:
    void SetUp() override {
        writeHandOff();
        writeWorkedFiles();
    }
    void start(QProcess& process) {
        // The programs are built beside the tests when the environment does not name their folder.
        QString bin = qEnvironmentVariable("ZIVAVID_BIN_DIR");
        if (bin.isEmpty()) {
            bin = QCoreApplication::applicationDirPath();
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZIVAVID_CONFIG_DIR"), inst.configDir());
        process.setProcessEnvironment(env);
        process.setProgram(bin + QStringLiteral("/Legmill"));
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    void runToEnd() {
        QProcess process;
        start(process);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    }
    void expectSaved() {
        EXPECT_EQ(programFile("RunDone.txt"), "4,Run Saved.\r\n4,Run Saved.\r\n");
        EXPECT_EQ(runRows(), kSavedRows);
        auto db = routing();
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RUNDIR WHERE RUN = 'R101'").toInt(), 30);
        EXPECT_EQ(db->scalar("SELECT REGENERATE FROM RUN WHERE RUN = 'R101'").toInt(), 0);
    }
};

}  // namespace

TEST_F(LegmillProcessTest, SavesTheTracedRunAndSweepsItsWorkFiles) {
    runToEnd();
    expectSaved();
    for (const char* name : {"R101.dbf", "R101.txt", "R101time.txt", "R101stops.txt", "Runs.txt"}) {
        EXPECT_FALSE(programFileExists(name)) << name;
    }
    EXPECT_TRUE(programFileExists("RunDoneOrg.txt"));
    const QString log = logLines().join('\n');
    EXPECT_TRUE(log.contains("In Scratchsweep - done."));
    EXPECT_TRUE(log.contains("In Legstore - Scratchsweep is complete."));
}

// Killed at any point, the run is all old or all new, and a new trace saves it.
class LegmillKillTest : public LegmillProcessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LegmillKillTest, LeavesTheRunWholeAndItCanBeSolvedAgain) {
    const QStringList before = runRows();
    {
        QProcess process;
        start(process);
        const QDeadlineTimer deadline(60000);
        while (!programFile("log.txt").contains(GetParam()) && process.state() != QProcess::NotRunning &&
               !deadline.hasExpired()) {
            process.waitForFinished(2);
        }
        process.kill();
        process.waitForFinished(10000);
        // A sweep it started goes on without it, as it would for the map; let it end before the next trace.
        // Killed just after starting one, the sweep may not have begun yet: it writes its first line once it
        // holds the program folder, so wait (a few seconds at most) for that line first.
        if (programFile("log.txt").contains("In Legstore - about to run Scratchsweep")) {
            const QDeadlineTimer started(5000);
            while (!programFile("log.txt").contains("In Scratchsweep - ") && !started.hasExpired()) {
                process.waitForFinished(2);
            }
        }
        const QDeadlineTimer sweepDeadline(30000);
        const auto sweeping = [&] {
            const std::optional<bool> held = runs::folderHasWorker(inst.folder(install::Folder::Program));
            return held ? *held : sys::programs().isRunning(QStringLiteral("scratchsweep"));
        };
        while (sweeping() && !sweepDeadline.hasExpired()) {
            process.waitForFinished(2);
        }
    }

    const QStringList rows = runRows();
    auto db = routing();
    const int directions = db->scalar("SELECT COUNT(*) FROM RUNDIR WHERE RUN = 'R101'").toInt();
    const int regenerate = db->scalar("SELECT REGENERATE FROM RUN WHERE RUN = 'R101'").toInt();
    const bool allOld = rows == before && directions == 0 && regenerate == 1 &&
                        db->scalar("SELECT COUNT(*) FROM RUNLOG").toInt() == 0;
    const bool allNew = rows == kSavedRows && directions == 30 && regenerate == 0;
    EXPECT_TRUE(allOld || allNew) << qPrintable(rows.join(", "));
    RecordProperty("killedWith", allOld ? "old run" : "new run");
    db.reset();

    writeWorkedFiles();
    runToEnd();
    expectSaved();
}

INSTANTIATE_TEST_SUITE_P(KillPoints, LegmillKillTest,
                         ::testing::Values("***** Starting New Run *****", "About to Write rsStopRidekind.",
                                           "In Legstore / LogChanges - OK to Continue",
                                           "In Legstore / SaveDir - about to start the module",
                                           "In Legstore / UpdateStops - about to start the module",
                                           "In Legstore - about to run Scratchsweep"),
                         [](const ::testing::TestParamInfo<const char*>& c) {
                             return std::string("Point") + std::to_string(c.index);
                         });

TEST_F(LegmillProcessTest, ARoutingFileThatCannotBeOpenedStillEndsTheWait) {
    sys::writeFileAtomically(inst.path(install::DatabaseFile::Routing), "not a database");
    QProcess process;
    start(process);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_EQ(programFile("RunDone.txt"), "Run Not Saved.\r\nRun Not Saved.\r\n");
    EXPECT_FALSE(programFileExists("R101.dbf"));
}
