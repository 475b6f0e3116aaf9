/*
 * Checks which run ids may serve as work file names, how ids are read from the lines of a runs
 * file, and which file names an id leads to.
 */
#include <gtest/gtest.h>

#include "runs/rules/work_files.h"

using namespace zv::runs;

TEST(WorkFiles, RunIdsThatWouldNameTheSuitesOwnFilesAreRefused) {
    struct Case {
        const char* id;
        bool safe;
    };
    // Outer blanks are tolerated and case is ignored: log and LOG are both refused.
    for (const Case& c :
         {Case{"R101", true}, Case{" 12-A ", true}, Case{"RunsOrg", false}, Case{"log", false},
          Case{"LOG", false}, Case{"RunDone", false}, Case{"valdone", false}, Case{"Runs", false},
          Case{"RUNNAME", false}, Case{"DeadResS", false}, Case{"DeadResS_Miles", false}, Case{"../x", false},
          Case{"a\\b", false}, Case{"  ", false}, Case{"..", false}}) {
        EXPECT_EQ(isSafeWorkFileRunId(c.id), c.safe) << c.id;
    }
}

TEST(WorkFiles, RunsFileGivesTheIdBeforeTheFirstBar) {
    // Lines without a bar, or with nothing before it, give no id.
    EXPECT_EQ(runIdsOfRunsFile({"", "template line", "R1|SELECT a|b", " R2 |x", "|empty", "R3|"}),
              (QStringList{"R1", "R2", "R3"}));
    EXPECT_EQ(runWorkFileNames(" R1 "), (QStringList{"R1.dbf", "R1.txt", "R1stops.txt", "R1time.txt"}));
}
