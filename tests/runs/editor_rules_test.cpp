// The run id rules that guard the program folder's own files, and the overfill box.

#include <gtest/gtest.h>

#include "runs/editor/run_header_rules.h"

using namespace zv::runs;

TEST(EditorRules, RunIdsThatNameTheSuitesFilesAreRefusedCaseBlind) {
    // The reserved names are matched whole, so Logan and RunDone2 pass, but a bar or .txt is
    // refused inside a longer id as well.
    for (const char* id :
         {"log", "LOG", "RunsOrg", "rundone", "Runs", "Validate", "RUNNAME", "a|b", "x.txt", "X.TXT"}) {
        EXPECT_TRUE(runIdNamesSuiteFile(QString::fromLatin1(id))) << id;
    }
    for (const char* id : {"E001-A01", "Logan", "Run 7", "RunDone2"}) {
        EXPECT_FALSE(runIdNamesSuiteFile(QString::fromLatin1(id))) << id;
    }
}

TEST(EditorRules, OverfillBlankIsZeroAndOnlyWholeNumbersPass) {
    EXPECT_EQ(overfillValue(""), 0);
    EXPECT_EQ(overfillValue("  "), 0);
    EXPECT_EQ(overfillValue(" 6 "), 6);
    EXPECT_EQ(overfillValue("-2"), -2);
    // An empty result, not 0, keeps a mistyped number apart from a blank box.
    EXPECT_FALSE(overfillValue("2.5").has_value());
    EXPECT_FALSE(overfillValue("six").has_value());
}

TEST(EditorRules, AnExistingRunIsNotTestedForItsIdButItsCodesAre) {
    RunHeaderInput h;
    h.runId = "E001-A01";
    h.bellTime = h.startTime = h.endTime = "8:00 AM";
    int runLookups = 0;
    const DescribeCode describe = [&](const QString& table, const QString&) {
        // The comparison adds 1 for a lookup in Run and 0 otherwise.
        runLookups += table == "Run";
        return table == "School" ? QStringLiteral("NOT FOUND") : QStringLiteral("something");
    };
    // Passes although School answers NOT FOUND, because the school is still blank; "zz" is then
    // refused with code 4.
    EXPECT_FALSE(checkRunHeader(h, describe).has_value());
    h.school = "zz";
    ASSERT_TRUE(checkRunHeader(h, describe).has_value());
    EXPECT_EQ(checkRunHeader(h, describe)->code, 4);
    EXPECT_EQ(runLookups, 0);
}
