// The validation stage as the stand-alone program runs it: the run named by Validate.txt, its warnings shown
// on the map when the file says YES.
#include "tests/runwork/pipeline_fixture.h"

#include "installation/layout.h"
#include "runwork/pipeline/stages.h"
#include "tests/support/seams.h"

using namespace zv;
using namespace zv::runwork;
using namespace zv::runwork::test;

namespace {

class SeparateValidationTest : public PipelineTest {
public:
    void SetUp() override {
        writeHandOff();
        writeWorkedFiles();
        openContext();
        // The parse stage ran before, in a program of its own.
        PipelineState parse;
        RecordingMap none;
        parseStage(ctx, parse, PipelineLog(ctx.paths.progPath), none);
    }
    void validate(const QString& validateLine) {
        writeProgramFile("Validate.txt", validateLine + "\r\n");
        state.mode = RunMode::Seperate;
        validationStage(ctx, state, PipelineLog(ctx.paths.progPath), map);
    }
    PipelineState state;
    RecordingMap map;
    zv::test::FakeClock clock;
};

}  // namespace

TEST_F(SeparateValidationTest, YesShowsEachCheckThatFoundStopsWithItsFourRequests) {
    auto db = routing();
    db->execute("UPDATE DISTRICT SET MAXRIDETIME = 9");
    validate("R101, YES ");
    const QString prog = programPath();
    ASSERT_EQ(map.sent.size(), 8);  // ride time and right side
    EXPECT_EQ(map.sent[0], "av.Run(\"ShowMap\", {\"\"})");
    EXPECT_EQ(map.sent[1], "av.Run(\"Error_RunTooLong\", {\"9.7\", \"9\"})");
    EXPECT_EQ(map.sent[2], "av.Run(\"Show.ShowPoints\", {\"Stops - Too Long Ride Time\", True, \"" + prog +
                               "\\longerr.avl\", \"Select TEMP_STOP_RIDEKIND.* from TEMP_STOP_RIDEKIND where "
                               "TEMP_STOP_RIDEKIND.HasError=True\", \"MS Access Zivavid - Working\", "
                               "\"DATABASE='" +
                               prog + "RouteWrk.mdb'\", false})");
    EXPECT_EQ(map.sent[3], "av.Run(\"ShuffleTOC\", {\"Stops - Too Long Ride Time\"})");
    EXPECT_EQ(map.sent[5], "av.Run(\"Error_RightSide\", {\"9.7\", \"9\"})");
    // HASERROR marks the stops of the last check only.
    auto work = db::Connection::open(inst.path(install::DatabaseFile::Work));
    EXPECT_EQ(
        work->scalar("SELECT group_concat(STOPID) FROM Temp_Stop_Ridekind WHERE HASERROR = 1").toString(),
        "1002");
    EXPECT_EQ(work->scalar("SELECT COUNT(*) FROM TEMP_RUNWARNING WHERE WARNINGTYPE = 'RIDETIME'").toInt(), 1);
    EXPECT_EQ(programFile("valdone.txt"), "validation done.\r\nvalidation done.\r\n");
}

TEST_F(SeparateValidationTest, AnythingButYesShowsNothingAndAMissingMapOnlyCostsTheDisplay) {
    validate("R101,yes");
    EXPECT_TRUE(map.sent.isEmpty());

    map.failWith = ErrMapNotRunning;
    validate("R101,YES");
    EXPECT_EQ(map.sent.size(), 1);  // the right-side display gave up at its first request
    auto work = db::Connection::open(inst.path(install::DatabaseFile::Work));
    EXPECT_EQ(work->scalar("SELECT COUNT(*) FROM TEMP_RUNWARNING WHERE WARNINGTYPE = 'RIGHTSIDE'").toInt(),
              1);
    EXPECT_TRUE(logLines().join('\n').contains("the map did not show Stops - Right Side Error"));
}

TEST_F(SeparateValidationTest, AValidateLineNamingNoRunIsRefused) {
    for (const char* line : {"R101", "../R101,YES", "RunsOrg,YES"}) {
        EXPECT_THROW(validate(line), Error) << line;
    }
}
