/*
 * Exercises the small helpers for Null values, text files and the file dialog. The file tests work
 * in a temporary folder, with a fake clock and scripted messages standing in for real waiting and
 * message boxes. A helper that fails returns false and shows one message titled with its own name.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/small_routines.h"
#include "tests/support/seams.h"

using namespace zv;

TEST(SmallRoutines, NoNullReadsNoneAsABlankOrZero) {
    EXPECT_EQ(NoNullString(QVariant()), " ");
    EXPECT_EQ(NoNullString(QString("   ")), " ");
    // Only a text made of nothing but blanks shrinks to one blank. Blanks around other characters
    // stay.
    EXPECT_EQ(NoNullString(QString(" x ")), " x ");
    EXPECT_EQ(NoNullTime(QString("07:05:00")), "7:05:00 AM");
    EXPECT_EQ(NoNullTime(QVariant()), " ");
    EXPECT_DOUBLE_EQ(NoNullNumber(QVariant()), 0);
    EXPECT_DOUBLE_EQ(NoNullNumber(QString("abc")), 0);
    // The leading digits count and the rest is ignored; without leading digits the result is 0, as
    // for abc above.
    EXPECT_DOUBLE_EQ(NoNullNumber(QString("12abc")), 12);
    EXPECT_DOUBLE_EQ(NoNullNumber(2.5), 2.5);
    EXPECT_EQ(NoNullInteger(QString("2.5")), 2);
    EXPECT_TRUE(SetBoolean(1));
    EXPECT_FALSE(SetBoolean(2));  // grayed does not count as checked
    EXPECT_EQ(SetCheckBox(true), 1);
}

TEST(SmallRoutines, CopyFileLeavesNoTailOfALongerDestination) {
    QTemporaryDir dir;
    QFile a(dir.filePath("RunDoneOrg.txt")), b(dir.filePath("RunDone.txt"));
    a.open(QIODevice::WriteOnly);
    a.close();
    b.open(QIODevice::WriteOnly);
    // These 15 bytes must be gone after an empty file is copied over them. A copy that wrote from
    // the start without cutting the file would leave them behind.
    b.write("12,Run Saved.\r\n");
    b.close();
    // The source is named in lower case although the file on disk is RunDoneOrg.txt, so the name
    // must be matched whatever its case.
    EXPECT_TRUE(CopyFile(dir.filePath("rundoneorg.txt"), dir.filePath("RunDone.txt")));
    EXPECT_EQ(QFileInfo(dir.filePath("RunDone.txt")).size(), 0);

    test::ScriptedMessages messages;
    EXPECT_FALSE(CopyFile(dir.filePath("missing.txt"), dir.filePath("RunDone.txt")));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "CopyFile");
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Error: 53. "));
}

TEST(SmallRoutines, AppendRetriesALockedFileThenReports) {
    QTemporaryDir dir;
    // Takes the place of real time, so the pauses below cost the test nothing and can be added up.
    test::FakeClock clock;
    test::ScriptedMessages messages;
    EXPECT_TRUE(AppendToTextFile(dir.filePath("log.txt"), "first"));
    // Another case of the same name must reach the same file. Otherwise the read below would find
    // only the first line.
    EXPECT_TRUE(AppendToTextFile(dir.filePath("LOG.TXT"), "second"));
    QFile log(dir.filePath("log.txt"));
    log.open(QIODevice::ReadOnly);
    EXPECT_EQ(log.readAll(), "first\r\nsecond\r\n");

    // A folder where the file should be cannot be opened, like a file another program holds.
    QDir(dir.path()).mkdir("busy.txt");
    int sleeps = 0;
    clock.onSleep = [&] { ++sleeps; };
    EXPECT_FALSE(AppendToTextFile(dir.filePath("busy.txt"), "x", {.retryPauseSeconds = 3}));
    // Five pauses of 3 seconds make the 15000 ms checked next. Only after the last retry fails
    // does the single message appear.
    EXPECT_EQ(sleeps, 5);
    EXPECT_EQ(clock.sleptMs(), 15000);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "AppendToTextFile");
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Error: 70. "));
}

TEST(SmallRoutines, FileExistsAndKillFile) {
    QTemporaryDir dir;
    test::ScriptedMessages messages;
    EXPECT_FALSE(FileExists(""));
    QFile f(dir.filePath("GeoDone.txt"));
    f.open(QIODevice::WriteOnly);
    f.close();
    EXPECT_TRUE(FileExists(dir.filePath("geodone.TXT")));
    EXPECT_TRUE(KillFile(dir.filePath("GEODONE.txt")));
    EXPECT_FALSE(FileExists(dir.filePath("GeoDone.txt")));
    // Deleting a file that is already gone counts as a failure and is reported.
    EXPECT_FALSE(KillFile(dir.filePath("GeoDone.txt")));
    EXPECT_EQ(messages.shown().at(0).title, "KillFile");
}

#include "foundation/file_dialog.h"

TEST(FileDialog, FilterAndDefaultExtensionReachTheDialog) {
    test::ChosenFiles files;
    // Answers are used in order: the first goes to the save dialog, the empty one stands for a
    // cancelled open dialog.
    files.answer("/tmp/QORReport");
    files.answer("");
    cFileDialog dialog;
    dialog.Filter = "Adobe PDF (*.pdf)|*.pdf|All Files|*.*";
    dialog.DefaultExt = "pdf";
    dialog.DialogTitle = "Export";
    EXPECT_TRUE(dialog.Show(false));
    // The chosen name had no extension, so DefaultExt was added, and FileTitle is the same name
    // without its folder.
    EXPECT_EQ(dialog.FileName, "/tmp/QORReport.pdf");
    EXPECT_EQ(dialog.FileTitle, "QORReport.pdf");
    ASSERT_EQ(files.asked.size(), 1u);
    // The pairs of description and pattern become entries separated by two semicolons. The first
    // description already shows its pattern and is left alone; All Files gets its pattern in
    // brackets.
    EXPECT_EQ(files.asked[0].filter, "Adobe PDF (*.pdf);;All Files (*.*)");
    EXPECT_EQ(files.asked[0].kind, sys::FileQuestion::Kind::Save);
    EXPECT_FALSE(dialog.Show(true));  // cancelled
}
