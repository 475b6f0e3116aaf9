/*
 * Runs sweepWorkFiles on a temporary program folder: a test puts work files and a Runs.txt there,
 * sweeps, then checks which files remain, what log.txt says and how long the sweep paused. The
 * pauses are read from a fake clock, and a replaceable remove function plays the part of a file
 * still in use.
 */
#include <gtest/gtest.h>

#include "dbtools/sweep/work_file_sweep.h"
#include "platform/system/files.h"
#include "tests/support/seams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zv;

namespace {

class SweepTest : public ::testing::Test {
public:
    QTemporaryDir dir;
    zv::test::FakeClock clock;
    zv::test::ScriptedMessages messages;

    QString prog() const { return dir.path() + QStringLiteral("/"); }
    void write(const QString& name, const QByteArray& content = "x") {
        sys::writeFileAtomically(prog() + name, content);
    }
    bool has(const QString& name) const { return QFile::exists(prog() + name); }
    // A missing log reads as empty text, so an expected line then fails its check without a crash.
    QString log() const {
        return QString::fromUtf8(sys::readFile(prog() + "log.txt").value_or(QByteArray()));
    }
};

}  // namespace

TEST_F(SweepTest, RemovesTheWorkFilesOfEveryListedRunAndNothingElse) {
    for (const char* name : {"R1.dbf", "R1.txt", "R1stops.txt", "R1time.txt", "r2.DBF", "R2time.txt",
                             "R3.txt", "RunsOrg.txt", "RunDoneOrg.txt", "other.txt"}) {
        write(name);
    }
    QByteArray runs;
    for (int i = 4; i < 30; ++i) {  // more ids than a fixed list would hold
        runs += "X" + QByteArray::number(i) + "|sql|p\r\n";
    }
    // "R2" must also match the file r2.DBF. Three listed ids must not remove their files: RunsOrg,
    // ../R3, which points outside the folder, and log, whose text file is the sweep's own log.
    write("Runs.txt",
          "R1|SELECT 1|/p/|a|b|60|MS Access Zivavid|z\r\nR2|s\r\nRunsOrg|s\r\n../R3|s\r\nlog|s\r\n" + runs);

    EXPECT_TRUE(dbtools::sweepWorkFiles(prog()));

    for (const char* gone :
         {"R1.dbf", "R1.txt", "R1stops.txt", "R1time.txt", "r2.DBF", "R2time.txt", "Runs.txt"}) {
        EXPECT_FALSE(has(gone)) << gone;
    }
    for (const char* kept : {"RunsOrg.txt", "RunDoneOrg.txt", "other.txt", "R3.txt", "log.txt"}) {
        EXPECT_TRUE(has(kept)) << kept;
    }
    EXPECT_TRUE(log().contains("In Scratchsweep - skipping the run id \"RunsOrg\""));
    EXPECT_TRUE(log().contains("In Scratchsweep - skipping the run id \"../R3\""));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SweepTest, WithoutRunsFileNothingIsRemoved) {
    write("R1.dbf");
    EXPECT_TRUE(dbtools::sweepWorkFiles(prog()));
    EXPECT_TRUE(has("R1.dbf"));
    EXPECT_TRUE(log().contains("In Scratchsweep - runs.txt was not found; nothing to remove."));
}

// A file still in use for the first `busyTries` attempts to remove it.
dbtools::SweepOptions busyFor(const QString& name, int busyTries, int tries = 12) {
    // The count is shared because the lambda's own copies are const, and copies of the options
    // must count down together.
    auto left = std::make_shared<int>(busyTries);
    dbtools::SweepOptions options;
    options.tries = tries;
    options.removeFile = [=](const QString& path) {
        // The count falls only for the named file. With busyTries 2 the calls give false, false,
        // and the third really removes it.
        if (path.endsWith(name) && (*left)-- > 0) {
            return false;
        }
        return sys::removeFile(path);
    };
    return options;
}

TEST_F(SweepTest, AFileInUseIsTriedAgainEveryFiveSecondsThenGivenUp) {
    write("R1.dbf");
    write("R1.txt");
    write("Runs.txt", "R1|s\r\n");
    // 100 busy tries outlast the 4 allowed, so the sweep must give up and return false, yet still
    // remove R1.txt.
    EXPECT_FALSE(dbtools::sweepWorkFiles(prog(), busyFor("R1.dbf", 100, 4)));
    EXPECT_EQ(clock.sleptMs(), 15000);  // three pauses between four tries
    EXPECT_TRUE(has("R1.dbf"));
    EXPECT_FALSE(has("R1.txt"));
    EXPECT_TRUE(log().contains("In Scratchsweep - giving up after 4 tries"));
}

TEST_F(SweepTest, AFileFreedMeanwhileIsRemovedAtTheNextTry) {
    write("R1.dbf");
    write("Runs.txt", "R1|s\r\n");
    EXPECT_TRUE(dbtools::sweepWorkFiles(prog(), busyFor("R1.dbf", 2)));
    // Two refusals cost two pauses of 5000 ms, and the third try succeeds.
    EXPECT_EQ(clock.sleptMs(), 10000);
    EXPECT_FALSE(has("R1.dbf"));
    EXPECT_FALSE(has("Runs.txt"));
}
