// Tracecheck, Legaudit and Legstore as the map starts them: one stage each, real processes, the same stages
// as Legmill's.
#include "tests/runwork/pipeline_fixture.h"
#include "tests/runwork/worked_example.h"

#include "installation/layout.h"
#include "platform/system/files.h"
#include "runs/handoff/run_work_files.h"
#include "tests/support/programs.h"

using namespace zv;
using namespace zv::runwork::test;

namespace {

using runwork::example::kSavedRows;

// Runs the stage programs as separate processes and judges them by what they leave behind: exit
// codes, files in the program folder, database rows and the log. The fixture lays out the input
// files for run R101 before each test, then starts one program at a time and waits for it to
// finish. Order matters: Legstore saves only what Tracecheck and Legaudit have prepared, and
// without them it reports that the run was not saved. The cleanup outlives Legstore, so it is
// polled for and not read off at once.
class StageProgramsTest : public PipelineTest {
public:
    void SetUp() override {
        writeHandOff();
        writeWorkedFiles();
        writeProgramFile("Validate.txt", "R101,NO\r\n");
    }
    // A program that does not finish is recorded as a failure here, but the result is still
    // returned, so the caller can compare the exit code and show the output.
    zv::test::ProgramRun run(const QString& program) {
        const zv::test::ProgramRun result = zv::test::runProgram(program, {}, inst.configDir());
        EXPECT_TRUE(result.finished) << qPrintable(program);
        return result;
    }
    // The sweep that Legstore starts goes on without it; it is done once the run's files are gone.
    bool swept() {
        // Both files must be gone at the same poll; the wait gives up after 30000 ms and the test
        // then fails.
        return zv::test::eventually(
            [&] { return !programFileExists("R101.dbf") && !programFileExists("Runs.txt"); }, 30000);
    }
};

}  // namespace

TEST_F(StageProgramsTest, TheThreeStagesOneAfterAnotherSaveTheRunAsLegmillWould) {
    EXPECT_EQ(run("Tracecheck").exitCode, 0);
    EXPECT_EQ(run("Legaudit").exitCode, 0);
    EXPECT_EQ(programFile("valdone.txt"), "validation done.\r\nvalidation done.\r\n");
    const zv::test::ProgramRun store = run("Legstore");
    EXPECT_EQ(store.exitCode, 0) << qPrintable(store.output);

    EXPECT_EQ(runRows(), kSavedRows);
    EXPECT_EQ(programFile("RunDone.txt"), " 4,Run Saved.\r\n 4,Run Saved.\r\n");
    auto db = routing();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RUNDIR WHERE RUN = 'R101'").toInt(), 30);
    EXPECT_EQ(db->scalar("SELECT REGENERATE FROM RUN WHERE RUN = 'R101'").toInt(), 1) << "left as it was";
    EXPECT_EQ(db->scalar("SELECT NEEDDEADHEADBUILD FROM SYSTEM").toInt(), 1);
    EXPECT_EQ(
        db->scalar("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE RUN = 'R101' AND CHANGEDBY <> 'Halvex'").toInt(),
        0);
    EXPECT_TRUE(swept());

    const QString log = logLines().join('\n');
    EXPECT_EQ(log.count("### Starting Legstore"), 1);
    EXPECT_TRUE(
        log.contains("In Legstore - about to Wait 30 seconds before running Scratchsweep.  The time is: "));
    EXPECT_TRUE(log.contains("In Legstore - Wait done now running Scratchsweep.  The time is: "));
    // A save that works logs no ending line, whereas a failed one does, as the next test shows.
    // The two earlier stages log no start of their own.
    EXPECT_FALSE(log.contains("### Ending Legstore"));
    EXPECT_FALSE(log.contains("### Starting Tracecheck") || log.contains("### Starting Legaudit"));
}

TEST_F(StageProgramsTest, ASaveThatFailsTellsTheWaitingEditorAndLogsItsEnd) {
    // Nothing was parsed or validated: the work tables hold no traced stop.
    const QStringList before = runRows();
    const zv::test::ProgramRun store = run("Legstore");
    EXPECT_NE(store.exitCode, 0);
    // The waiting side is told of the failure through the same file as of a success, but without
    // the number and comma that stand before "Run Saved."
    EXPECT_EQ(programFile("RunDone.txt"), "Run Not Saved.\r\nRun Not Saved.\r\n");
    EXPECT_EQ(runRows(), before);
    const QStringList log = logLines();
    // Stops the test on an empty log, since first() and last() need at least one line.
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), "### Starting Legstore");
    EXPECT_EQ(log.last(), "### Ending Legstore");
}

TEST_F(StageProgramsTest, ARoutingFileThatCannotBeOpenedStillEndsTheEditorsWait) {
    // Overwrites the routing database with plain text, so the file exists but cannot be opened as
    // a database. The answer in RunDone.txt therefore must not depend on a working connection.
    sys::writeFileAtomically(inst.path(install::DatabaseFile::Routing), "not a database");
    EXPECT_NE(run("Legstore").exitCode, 0);
    EXPECT_EQ(programFile("RunDone.txt"), "Run Not Saved.\r\nRun Not Saved.\r\n");
    EXPECT_EQ(logLines().value(0), "### Starting Legstore") << "logged before the files are opened";
}
