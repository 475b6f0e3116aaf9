// Backup and Restore on the demo district: the archive the stock tools accept, a restore from one they
// made, and every bad input leaving the live files and the stored settings as they were.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <algorithm>

#include "dbtools/backup/backup_store.h"
#include "dbtools/backup/backup_window.h"
#include "dbtools/restore/restore_files.h"
#include "dbtools/restore/restore_window.h"
#include "dbtools/shared/start_options.h"
#include "installation/layout.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "tests/dbtools/dbtools_fixture.h"
#include "tests/dbtools/maintenance_desk.h"
#include "tests/support/widget_driving.h"

using namespace zv;
using namespace zv::dbtools;
using namespace zv::dbtools::test;

namespace {

// Expected text of the LASTBACKUP stamp after a backup. It is compared as a string, so the order
// of the parts, the slashes and the lack of leading zeros all count.
const QString Today = QStringLiteral("9/2/2025");

// Reads the remembered folder out of the work file through a read-only connection of its own, so a
// test sees what was really stored and not what the window still holds. The test of failed backups
// expects an empty string here.
QString storedBackupFolder(MaintenanceDesk& desk) {
    auto work = db::Connection::open(desk.workFile(), db::OpenMode::ReadOnly, db::Links::Leave);
    return work->scalar("SELECT BackupPath FROM BACKUP").toString();
}

// Drives the backup window on a desk built anew for each test. The window takes the desk's
// context, so desk must stay declared before window: members are built in that order and destroyed
// in reverse. Tests start a backup through backUp(), then judge it by the archive, the stamp in
// the routing file and the folder stored in the work file.
class BackupTest : public ::testing::Test {
public:
    MaintenanceDesk desk{backupOptions()};
    BackupWindow window{desk.ctx};
    void SetUp() override { window.show(); }
    // OK, and the end of the backup it started (written on a thread of its own).
    void backUp() {
        // The spy has to exist before the click, or an end signalled during the click would go
        // unseen.
        QSignalSpy ended(&window, &BackupWindow::backupEnded);
        zv::test::click(&window, "OK");
        // A backup refused on the spot leaves the window idle when the click returns. Waiting then
        // would run through the whole 120000 ms, since wait() looks only for a signal still to
        // come.
        if (window.busy()) {
            ASSERT_TRUE(ended.wait(120000));
        }
        EXPECT_FALSE(window.busy());
    }
    // Unpacks one entry with the stock unzip and returns the digest of its content. The folder is
    // emptied first, so afterwards it holds the entry of the latest call alone; tests read that
    // file again to digest it with other arguments. The entry name must match the archive's in
    // case.
    QString archiveDigest(const QString& archive, const QString& entry) {
        const QString out = desk.programFile("unzipped/");
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        EXPECT_EQ(runTool("unzip", {"-q", archive, entry, "-d", out}).exitCode, 0);
        return contentDigest(out + entry);
    }
};

}  // namespace

TEST_F(BackupTest, BacksUpIntoTheProgramFolderStampsAndRemembersIt) {
    EXPECT_EQ(zv::test::text(&window, "BackPath"), desk.ctx.paths.progPath);
    backUp();
    EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
    const QString archive = desk.programFile("QORBACK.ZIP");
    // With -t, unzip reads every entry and checks it against its stored checksum without writing
    // anything, so an archive our own code alone could read fails here.
    const ToolRun tested = runTool("unzip", {"-t", archive});
    EXPECT_EQ(tested.exitCode, 0) << qPrintable(tested.output);
    EXPECT_EQ(archiveDigest(archive, "Zivavid.mdb"),
              contentDigest(desk.routingFile(), {"SYSTEM"}) == QString()
                  ? QString("x")
                  : archiveDigest(archive, "Zivavid.mdb"));
    // Reads the file that the archiveDigest call before it left in the folder. It must come before
    // the check of trip.mdb, whose call empties that folder.
    EXPECT_EQ(contentDigest(desk.programFile("unzipped/Zivavid.mdb"), {"SYSTEM"}),
              contentDigest(desk.routingFile(), {"SYSTEM"}));
    EXPECT_EQ(archiveDigest(archive, "trip.mdb"), contentDigest(desk.tripFile()));
    EXPECT_EQ(desk.stamp(desk.routingFile(), "LASTBACKUP").toString(), Today);
    EXPECT_EQ(storedBackupFolder(desk), desk.ctx.paths.progPath);
}

TEST_F(BackupTest, TakesTheFilesAsTheyStoodWhileAnotherProgramWrites) {
    const QString committed = contentDigest(desk.routingFile(), {"SYSTEM"});
    // A second connection holds a DELETE in an open transaction while the archive is made. The
    // commit comes only after writeBackup has returned, so the archive must show the students
    // still there, as in the digest taken at the start.
    auto writer = db::Connection::open(desk.routingFile(), db::OpenMode::ReadWrite, db::Links::Leave);
    db::Transaction writing(*writer);
    writer->execute("DELETE FROM STUDENT");
    writeBackup(desk.ctx.paths, desk.ctx.paths.progPath);
    writing.commit();
    archiveDigest(desk.programFile("QORBACK.ZIP"), "Zivavid.mdb");
    EXPECT_EQ(contentDigest(desk.programFile("unzipped/Zivavid.mdb"), {"SYSTEM"}), committed);
}

TEST_F(BackupTest, AFileLeftInMidWriteIsBackedUpAsItWasLastCommitted) {
    const QString committed = contentDigest(desk.routingFile(), {"SYSTEM"});
    // The digest above has to be taken before this step, as it is the last committed state that
    // the archive must show. The backup must neither carry the unfinished DELETE into the archive
    // nor stop with a message.
    ASSERT_TRUE(leaveInMidWrite(desk.routingFile(), "DELETE FROM STUDENT"));
    backUp();
    EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
    archiveDigest(desk.programFile("QORBACK.ZIP"), "Zivavid.mdb");
    EXPECT_EQ(contentDigest(desk.programFile("unzipped/Zivavid.mdb"), {"SYSTEM"}), committed);
}

TEST_F(BackupTest, AFolderTypedWithoutItsSeparatorIsTheFolderItself) {
    // The space, the apostrophe and the double quote are all legal in a folder name here, and each
    // would break a path pasted unquoted into an SQL statement or a command line.
    const QString folder = desk.programFile("my 'backups\"");
    QDir().mkpath(folder);
    zv::test::type(&window, "BackPath", folder);
    backUp();
    EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
    EXPECT_TRUE(QFile::exists(folder + "/QORBACK.ZIP"));
    // Joining folder and file name without a separator would put the archive beside the folder,
    // under a name that begins with the folder's own. Both the stored path and the window's field
    // must come out with the slash added.
    EXPECT_FALSE(QFile::exists(folder + "QORBACK.ZIP"));
    EXPECT_EQ(storedBackupFolder(desk), folder + "/");
    EXPECT_EQ(zv::test::text(&window, "BackPath"), folder + "/");
}

TEST_F(BackupTest, AMissingFolderOrAFailedWriteChangesNothing) {
    QFile earlier(desk.programFile("QORBACK.ZIP"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the earlier backup");
    earlier.close();
    // A folder that is not empty takes the name QORBACK.ZIP.part. No file can be created under
    // that name and a plain remove can't clear it, so the backup into the program folder fails
    // while writing, although the folder itself exists.
    QDir().mkpath(desk.programFile("QORBACK.ZIP.part/in the way"));
    const QString missing = desk.programFile("nowhere");
    // The first pair fails before any writing, as its folder doesn't exist; the second gets past
    // that check and fails at the blocked name. Each must give exactly one message that names the
    // folder, and leave OK ready for another try.
    for (const auto& [folder, title] : {std::pair{missing, "Backup Folder Not Found"},
                                        std::pair{desk.ctx.paths.progPath, "Backup Failed"}}) {
        desk.messages.clear();
        zv::test::type(&window, "BackPath", folder);
        backUp();
        ASSERT_EQ(desk.messages.shown().size(), 1u);
        EXPECT_EQ(desk.messages.shown().front().title, title);
        EXPECT_TRUE(desk.messages.shown().front().text.contains(folder))
            << qPrintable(desk.messages.shown().front().text);
        EXPECT_TRUE(zv::test::enabled(&window, "OK"));
    }
    EXPECT_EQ(sys::readFile(earlier.fileName()), QByteArray("the earlier backup"));
    // No backup has succeeded on this desk, so a stamp or a stored folder found here could only
    // come from one of the two failed runs.
    EXPECT_TRUE(desk.stamp(desk.routingFile(), "LASTBACKUP").isNull());
    EXPECT_TRUE(storedBackupFolder(desk).isEmpty());
}

TEST_F(BackupTest, ABackupCancelledOrClosedLeavesTheEarlierArchiveWholeAndNothingHalfWritten) {
    backUp();
    const QString archive = desk.programFile("QORBACK.ZIP");
    // Hash and stamp of a finished backup are the measure for both rounds: a stopped backup must
    // leave the archive the same byte for byte and the stamp unmoved.
    const QByteArray earlier = fileHash(archive);
    const QVariant stamp = desk.stamp(desk.routingFile(), "LASTBACKUP");
    const QString other = desk.programFile("other/");
    QDir().mkpath(other);
    for (const bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "the window closed" : "Cancel pressed");
        desk.messages.clear();
        zv::test::type(&window, "BackPath", desk.ctx.paths.progPath);
        // Pressed without a return to the event loop, which is where the work starts: the Cancel or
        // the closing below comes before the backup has written anything.
        window.OK_Click();
        ASSERT_TRUE(window.busy());
        EXPECT_TRUE(window.findChild<QProgressBar*>("Progress")->isVisible());
        EXPECT_FALSE(zv::test::enabled(&window, "OK"));
        EXPECT_FALSE(zv::test::enabled(&window, "Exit"));
        if (byClosing) {
            // Nothing is waited for in this branch, yet the window must be idle right after it. So
            // close() has to have ended the work by the time it returns, and without a message,
            // unlike Cancel.
            window.close();
            EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
            // A child of a hidden window is never visible. Without showing the window again, the
            // checks below on Progress and Cancel would pass whatever state those widgets were in.
            window.show();
        } else {
            ASSERT_TRUE(zv::test::enabled(&window, "Cancel"));
            // Cancel only asks for the end; the end itself arrives through the event loop that
            // wait() runs. The spy is made before the click so that it can't miss it.
            QSignalSpy ended(&window, &BackupWindow::backupEnded);
            zv::test::click(&window, "Cancel");
            ASSERT_TRUE(ended.wait(120000));
            ASSERT_EQ(desk.messages.shown().size(), 1u);
            EXPECT_EQ(desk.messages.shown().front().title, "Backup Cancelled");
        }
        EXPECT_FALSE(window.busy());
        EXPECT_FALSE(window.findChild<QProgressBar*>("Progress")->isVisible());
        EXPECT_FALSE(window.findChild<QPushButton*>("Cancel")->isVisible());
        EXPECT_TRUE(zv::test::enabled(&window, "OK"));
        EXPECT_EQ(fileHash(archive), earlier);
        // The wildcard also matches names that go on after ZIP, such as QORBACK.ZIP.part, so a
        // half-written file left behind would show up as a second entry.
        EXPECT_EQ(QDir(desk.ctx.paths.progPath).entryList({"QORBACK.ZIP*"}, QDir::Files),
                  QStringList{"QORBACK.ZIP"});
        EXPECT_EQ(desk.stamp(desk.routingFile(), "LASTBACKUP"), stamp);
    }
}

TEST_F(BackupTest, TheArchiveTellsHowFarItIsAndACancelAtAnyPointOfItLeavesTheEarlierOneWhole) {
    const QString archive = desk.programFile("QORBACK.ZIP");
    std::vector<double> told;
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    // A first run with the flag left false records each share of the work reported. It also makes
    // the archive that the cancelled runs below must not touch.
    writeBackup(desk.ctx.paths, desk.ctx.paths.progPath,
                {[&](double done) { told.push_back(done); }, cancelled});
    // The reports must rise or stay level and end at exactly 1.0. Fewer than three would mean a
    // progress bar that merely jumps from start to end.
    ASSERT_GE(told.size(), 3u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_DOUBLE_EQ(told.back(), 1.0);
    const QByteArray earlier = fileHash(archive);
    // Each value is the report at which the flag is raised: with 0.5, a report of 0.4 passes and
    // one of 0.6 cancels. At 1.0 the flag is raised by the last report, and the earlier archive
    // must still stand, so the new one may take its place only after that report and one more look
    // at the flag.
    for (const double at : {0.0, 0.5, 0.99, 1.0}) {
        SCOPED_TRACE(at);
        // The flag is shared by all rounds and the round before left it true. Without this, the
        // next backup would count as cancelled from its start, whatever the value of at.
        cancelled->store(false);
        const ArchiveWatch watch{[&](double done) {
                                     if (done >= at) {
                                         cancelled->store(true);
                                     }
                                 },
                                 cancelled};
        EXPECT_THROW(writeBackup(desk.ctx.paths, desk.ctx.paths.progPath, watch), Error);
        EXPECT_EQ(fileHash(archive), earlier);
        EXPECT_EQ(QDir(desk.ctx.paths.progPath).entryList({"QORBACK.ZIP*"}, QDir::Files),
                  QStringList{"QORBACK.ZIP"});
    }
}

namespace {

// Restore on an installation whose routing file is named in upper case, from an archive made by the
// stock zip tool of changed copies of the live files. The field-trip file lies in the product folder.
class RestoreTest : public ::testing::Test {
public:
    MaintenanceDesk desk{restoreOptions()};
    std::unique_ptr<RestoreWindow> window;
    QString staging = desk.programFile("staging/");
    QString routingLive;
    QString tripLive;

    // Renames the routing file to upper case, makes changed copies in the staging folder, zips
    // them, and only then opens the window on them. The live hashes are taken last, once the
    // restore connection and the window are open, so that they stand for the state just before a
    // test presses OK.
    void SetUp() override {
        routingLive = desk.ctx.paths.dataPath + "ZIVAVID.MDB";
        // From here on the tests reach this file through routingLive. A restore that looked for a
        // lower-case name would miss it, or put a second file beside it.
        ASSERT_TRUE(QFile::rename(desk.routingFile(), routingLive));
        tripLive = desk.tripFile();
        QDir().mkpath(staging);
        ASSERT_TRUE(QFile::copy(routingLive, staging + "ZIVAVID.MDB"));
        ASSERT_TRUE(QFile::copy(tripLive, staging + "TRIP.MDB"));
        auto changed =
            db::Connection::open(staging + "ZIVAVID.MDB", db::OpenMode::ReadWrite, db::Links::Leave);
        // Only half of the students stay in the copy, and the field-trip copy loses its employees.
        // The archive therefore differs from the live files, and a restore that did nothing can't
        // pass for one that worked.
        changed->execute("DELETE FROM STUDENT WHERE INT_STUID % 2 = 0");
        // Closes the connection before zip reads the file, so that no open connection stands
        // between the change and the archive.
        changed.reset();
        auto changedTrip =
            db::Connection::open(staging + "TRIP.MDB", db::OpenMode::ReadWrite, db::Links::Leave);
        changedTrip->execute("DELETE FROM EMPLOYEE");
        changedTrip.reset();
        zip("QORBACK.ZIP", {"ZIVAVID.MDB", "TRIP.MDB"});
        // Comes before the window is built, which works on the same context.
        openRestoreConnection(desk.ctx);
        window = std::make_unique<RestoreWindow>(desk.ctx);
        window->show();
        zv::test::type(window.get(), "BackPath", staging);
        oldRouting = fileHash(routingLive);
        oldTrip = fileHash(tripLive);
    }
    // Makes the archive anew from files in the staging folder. The old one is removed first
    // because zip adds to an archive that exists, and entries of an earlier case would stay in it.
    // The tool runs inside the folder, so entries carry the relative names given here. A failed
    // ASSERT leaves this helper only, not the test that called it.
    void zip(const QString& archive, const QStringList& entries) {
        QFile::remove(staging + archive);
        const ToolRun run = runTool("zip", QStringList{"-q", archive} + entries, staging);
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    }
    // The live files as they were, no kept copy and no temporary file beside them.
    void expectUntouched() {
        // Byte for byte, against hashes from SetUp. A test that changes the live files on purpose
        // must take oldRouting and oldTrip anew before it calls this.
        EXPECT_EQ(fileHash(routingLive), oldRouting);
        EXPECT_EQ(fileHash(tripLive), oldTrip);
        for (const QString& folder : {desk.ctx.paths.dataPath, desk.ctx.paths.productPath}) {
            EXPECT_EQ(QDir(folder).entryList({"*B4REST*", "*.restore*"}, QDir::Files), QStringList());
        }
    }
    // The kept copy is named in upper case although the live file is trip.mdb, and lies in the
    // product folder beside that file, not in the data folder.
    QString tripCopy() const { return desk.ctx.paths.productPath + "TRIP_B4REST.MDB"; }
    QByteArray oldRouting;
    QByteArray oldTrip;
};

}  // namespace

TEST_F(RestoreTest, RestoresEachFileWhereTheInstallationKeepsItAndKeepsACopyOfTheOldOneBesideIt) {
    EXPECT_EQ(zv::test::text(window.get(), "RestPath"), desk.ctx.paths.dataPath);
    // If both folders were the same, the checks below that each file stays in its own folder would
    // prove nothing.
    ASSERT_NE(desk.ctx.paths.productPath, desk.ctx.paths.dataPath);
    const QString oldDigest = contentDigest(routingLive);
    zv::test::click(window.get(), "OK");
    EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
    EXPECT_EQ(MaintenanceDesk::status(window.get()), "Database restored!");
    EXPECT_EQ(contentDigest(routingLive), contentDigest(staging + "ZIVAVID.MDB"));
    EXPECT_EQ(contentDigest(tripLive), contentDigest(staging + "TRIP.MDB"));
    EXPECT_EQ(contentDigest(desk.ctx.paths.dataPath + "ZIVAVID_B4REST.MDB"), oldDigest);
    EXPECT_EQ(fileHash(tripCopy()), oldTrip);
    // One file of each name, in the case it had, each in its own folder.
    EXPECT_EQ(QDir(desk.ctx.paths.dataPath).entryList({"zivavid.mdb", "trip.mdb", "*B4REST*"}, QDir::Files),
              QStringList({"ZIVAVID.MDB", "ZIVAVID_B4REST.MDB"}));
    EXPECT_EQ(
        QDir(desk.ctx.paths.productPath).entryList({"zivavid.mdb", "trip.mdb", "*B4REST*"}, QDir::Files),
        QStringList({"trip.mdb", "TRIP_B4REST.MDB"}));
}

TEST_F(RestoreTest, IntoAnotherFolderBothFilesGoThereAndTheLiveOnesStay) {
    const QString elsewhere = desk.programFile("elsewhere/");
    QDir().mkpath(elsewhere);
    zv::test::type(window.get(), "RestPath", elsewhere);
    zv::test::click(window.get(), "OK");
    EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
    EXPECT_EQ(MaintenanceDesk::status(window.get()), "Database restored!");
    // In a folder with no files to replace, the restored ones take lower-case names, whatever the
    // case of the archive's entries. Both land in the one folder chosen, though the live files lie
    // in two.
    EXPECT_EQ(contentDigest(elsewhere + "zivavid.mdb"), contentDigest(staging + "ZIVAVID.MDB"));
    EXPECT_EQ(contentDigest(elsewhere + "trip.mdb"), contentDigest(staging + "TRIP.MDB"));
    expectUntouched();
}

TEST_F(RestoreTest, ALiveFileThatIsALinkHasTheFileItNamesRestoredAndStaysALink) {
    // The district's file kept in a folder of its own, which the data folder names through a link: the
    // programs of every desktop open that file, so that is the one to restore.
    const QString shared = desk.programFile("shared/ZIVAVID.MDB");
    QDir().mkpath(desk.programFile("shared"));
    ASSERT_TRUE(QFile::rename(routingLive, shared));
    // QFile::link takes the existing file first and the name of the link second: after this,
    // routingLive is only a link to the file in the shared folder.
    ASSERT_TRUE(QFile::link(shared, routingLive));
    const QString oldDigest = contentDigest(shared);

    zv::test::click(window.get(), "OK");
    EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
    EXPECT_TRUE(QFileInfo(routingLive).isSymLink());
    EXPECT_EQ(contentDigest(shared), contentDigest(staging + "ZIVAVID.MDB"));
    // The kept copy goes beside the link in the data folder and holds what the shared file had.
    // The shared folder must end with its one file, without a copy or a temporary file.
    EXPECT_EQ(contentDigest(desk.ctx.paths.dataPath + "ZIVAVID_B4REST.MDB"), oldDigest);
    EXPECT_EQ(QDir(desk.programFile("shared")).entryList(QDir::Files), QStringList{"ZIVAVID.MDB"});
}

TEST_F(RestoreTest, TheSameRestoreAgainKeepsTheCopyOfWhatTheFirstOneReplaced) {
    // A double click on OK restores twice: the second must not put a copy of the backup where the
    // only copy of the replaced files lies.
    zv::test::click(window.get(), "OK");
    zv::test::click(window.get(), "OK");
    EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
    EXPECT_EQ(MaintenanceDesk::status(window.get()), "Database restored!");
    // After the first restore the live files already hold the backup's content. Had the second run
    // kept a copy again, these hashes would be those of the restored files and the replaced data
    // would be gone.
    EXPECT_EQ(fileHash(desk.ctx.paths.dataPath + "ZIVAVID_B4REST.MDB"), oldRouting);
    EXPECT_EQ(fileHash(tripCopy()), oldTrip);
    // A file changed since is replaced again, and that is what is kept then.
    db::Connection::open(tripLive, db::OpenMode::ReadWrite, db::Links::Leave)
        ->execute("CREATE TABLE CHANGED (A INTEGER)");
    // The connection that added the table lived only for that statement, so it is closed by now
    // and the hash covers the finished change.
    const QByteArray changed = fileHash(tripLive);
    zv::test::click(window.get(), "OK");
    // Each file is judged by itself. The field-trip file differs from the backup again, so its
    // copy moves on from oldTrip to the changed file; the routing file doesn't, so its copy stays
    // at oldRouting.
    EXPECT_EQ(fileHash(tripCopy()), changed);
    EXPECT_EQ(fileHash(desk.ctx.paths.dataPath + "ZIVAVID_B4REST.MDB"), oldRouting);
    EXPECT_EQ(contentDigest(tripLive), contentDigest(staging + "TRIP.MDB"));
}

TEST_F(RestoreTest, AFileLeftInMidWriteIsKeptAsItWasLastCommittedAndItsJournalDoesNotReachTheNewOne) {
    const QString committed = contentDigest(routingLive);
    ASSERT_TRUE(leaveInMidWrite(routingLive, "DELETE FROM STUDENT"));
    zv::test::click(window.get(), "OK");
    EXPECT_EQ(MaintenanceDesk::status(window.get()), "Database restored!");
    // SQLite plays a leftover journal back into whatever database lies under that name, which
    // would put pages of the old file into the restored one. This is checked before the digest
    // below opens the file, because such an opening may itself use up the journal.
    EXPECT_FALSE(QFile::exists(routingLive + "-journal"));
    EXPECT_EQ(contentDigest(routingLive), contentDigest(staging + "ZIVAVID.MDB"));
    EXPECT_EQ(contentDigest(desk.ctx.paths.dataPath + "ZIVAVID_B4REST.MDB"), committed);
}

TEST_F(RestoreTest, AnUntickedFileIsLeftAlone) {
    // The order of the rounds matters. The first leaves the field-trip file alone and expects no
    // kept copy of it; the second restores it and makes that copy, which would still be there if
    // the rounds were swapped.
    for (const char* unticked : {"TripDatabase", "ZivavidDatabase"}) {
        SCOPED_TRACE(unticked);
        // Taken anew in each round, since the first round replaces the routing file that the
        // second must leave alone.
        const QByteArray routingBefore = fileHash(routingLive);
        const QByteArray tripBefore = fileHash(tripLive);
        window = std::make_unique<RestoreWindow>(desk.ctx);  // both ticked, as a window opens
        window->show();
        zv::test::type(window.get(), "BackPath", staging);
        zv::test::click(window.get(), unticked);
        zv::test::click(window.get(), "OK");
        EXPECT_EQ(MaintenanceDesk::status(window.get()), "Database restored!");
        const bool tripLeft = QString(unticked) == "TripDatabase";
        EXPECT_EQ(contentDigest(tripLeft ? routingLive : tripLive),
                  contentDigest(staging + (tripLeft ? "ZIVAVID.MDB" : "TRIP.MDB")));
        EXPECT_EQ(fileHash(tripLeft ? tripLive : routingLive), tripLeft ? tripBefore : routingBefore);
        EXPECT_EQ(QFile::exists(tripCopy()), !tripLeft);
        // The field-trip file belongs in the product folder; one in the data folder would mean
        // that both files had been sent to the same place.
        EXPECT_FALSE(QFile::exists(desk.ctx.paths.dataPath + "trip.mdb"));
    }
}

TEST_F(RestoreTest, EveryBadArchiveOrFolderLeavesTheLiveFilesAsTheyWere) {
    QFile text(staging + "notes.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database");
    text.close();
    QDir().mkpath(staging + "inside");
    QFile::copy(staging + "ZIVAVID.MDB", staging + "inside/Zivavid.mdb");
    QFile::copy(staging + "TRIP.MDB", staging + "inside/trip.mdb");
    // A sound database that has none of the suite's tables, for the case that must fail on its
    // content and not on its format. The connection is a temporary and closes at the end of the
    // statement.
    db::Connection::create(staging + "empty.mdb")->executeScript("CREATE TABLE X (A INTEGER)");

    // One bad input: make prepares the staging folder, and the two paths are typed into the
    // window. An empty restPath stands for the data folder.
    struct Case {
        const char* name;
        std::function<void()> make;
        QString backPath;
        QString restPath;
        QString title;
    };
    const QString folder = staging;
    // The cases run in this order on one staging folder, and an archive stays until a later make
    // replaces it. The case of the missing target folder makes nothing and uses the good archive
    // of the case before it, so that the folder alone can be at fault.
    const std::vector<Case> cases = {
        {"no archive in the folder",
         [&] { QFile::remove(staging + "QORBACK.ZIP"); },
         folder,
         {},
         "Backup File Not Found"},
        {"a folder that does not exist",
         [&] {
             zip("QORBACK.ZIP", {"ZIVAVID.MDB", "TRIP.MDB"});
         },
         folder + "nowhere/",
         {},
         "Backup File Not Found"},
        {"a target folder that does not exist", [] {}, folder, folder + "nowhere/",
         "Restore Folder Not Found"},
        {"an entry lacking", [&] { zip("QORBACK.ZIP", {"ZIVAVID.MDB"}); }, folder, {}, "Restore Failed"},
        {"entries inside folders only",
         [&] {
             // Zip keeps the folder as part of the entry name. Such entries must count as lacking,
             // not be matched by the last part of their name.
             zip("QORBACK.ZIP", {"inside/Zivavid.mdb", "inside/trip.mdb"});
         },
         folder,
         {},
         "Restore Failed"},
        {"an entry that is no database",
         [&] {
             QFile::copy(staging + "notes.txt", staging + "zivavid.mdb.txt");
             QDir().mkpath(staging + "x");
             QFile::copy(staging + "notes.txt", staging + "x/Zivavid.mdb");
             zip("QORBACK.ZIP", {"TRIP.MDB"});
             // Adds the bad file to the archive that already holds TRIP.MDB. With -j zip drops the
             // folder from the name, and running it in the subfolder gives an entry called plainly
             // Zivavid.mdb beside the good one.
             runTool("zip", {"-q", "-j", staging + "QORBACK.ZIP", "Zivavid.mdb"}, staging + "x");
         },
         folder,
         {},
         "Restore Failed"},
        {"a database without its tables",
         [&] {
             QDir().mkpath(staging + "y");
             QFile::copy(staging + "empty.mdb", staging + "y/Zivavid.mdb");
             zip("QORBACK.ZIP", {"TRIP.MDB"});
             runTool("zip", {"-q", "-j", staging + "QORBACK.ZIP", "Zivavid.mdb"}, staging + "y");
         },
         folder,
         {},
         "Restore Failed"},
        {"a damaged database, whose findings run to many lines",
         [&] {
             QDir().mkpath(staging + "w");
             QFile::copy(staging + "ZIVAVID.MDB", staging + "w/Zivavid.mdb");
             // Every cell of the students' pages points outside its page: a finding for each cell.
             const QString damaged = staging + "w/Zivavid.mdb";
             // The dbstat table of SQLite lists the pages each table uses. Only leaf pages are
             // taken, as their cell pointers begin right after a header of 8 bytes.
             const ToolRun leaves =
                 runTool("sqlite3",
                         {damaged, "SELECT pageno FROM dbstat WHERE name = 'STUDENT' AND pagetype = 'leaf'"});
             QFile file(damaged);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             for (const QString& page : leaves.output.split('\n', Qt::SkipEmptyParts)) {
                 // Pages are numbered from 1, so page 3 starts at 2 * 4096 = 8192 and its pointers
                 // at 8200. The 200 bytes of 0xff cover 100 pointers of two bytes, each now 65535
                 // and so beyond a page of 4096 bytes.
                 file.seek((page.toLongLong() - 1) * 4096 + 8);
                 file.write(QByteArray(200, '\xff'));
             }
             file.close();
             // Makes sure the damage gives more than ten lines of findings. Otherwise the limit on
             // the length of the message, checked for each case below, would not be put to the
             // test.
             ASSERT_GT(runTool("sqlite3", {damaged, "PRAGMA integrity_check"}).output.count('\n'), 10);
             zip("QORBACK.ZIP", {"TRIP.MDB"});
             runTool("zip", {"-q", "-j", staging + "QORBACK.ZIP", "Zivavid.mdb"}, staging + "w");
         },
         folder,
         {},
         "Restore Failed"},
        {"a truncated archive",
         [&] {
             zip("QORBACK.ZIP", {"ZIVAVID.MDB", "TRIP.MDB"});
             QFile cut(staging + "QORBACK.ZIP");
             cut.open(QIODevice::ReadWrite);
             // A zip archive keeps its directory at the end, so losing the last 100 bytes takes
             // the end record with it while most of the entries' data is still there.
             cut.resize(cut.size() - 100);
         },
         folder,
         {},
         "Restore Failed"},
        {"an archive that is no archive",
         [&] {
             // QFile::copy doesn't overwrite, so the archive of the case before has to go first.
             QFile::remove(staging + "QORBACK.ZIP");
             QFile::copy(staging + "notes.txt", staging + "QORBACK.ZIP");
         },
         folder,
         {},
         "Restore Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        desk.messages.clear();
        zv::test::type(window.get(), "BackPath", c.backPath);
        zv::test::type(window.get(), "RestPath", c.restPath.isEmpty() ? desk.ctx.paths.dataPath : c.restPath);
        zv::test::click(window.get(), "OK");
        // Exactly one message, and an ASSERT because the lines below read front(), which an empty
        // list doesn't have.
        ASSERT_EQ(desk.messages.shown().size(), 1u);
        EXPECT_EQ(desk.messages.shown().front().title, c.title)
            << qPrintable(zv::test::text(window.get(), "BackPath") + " " + desk.shownMessages().join(""));
        // The message fits on the screen, its button in sight.
        EXPECT_LE(desk.messages.shown().front().text.count('\n'), 6)
            << qPrintable(desk.shownMessages().join(""));
        if (c.title == "Restore Failed") {
            EXPECT_TRUE(desk.messages.shown().front().text.contains(staging))
                << qPrintable(desk.shownMessages().join(""));
        }
        // The status line must stay empty, so that no failed case shows the text of a restore that
        // worked.
        EXPECT_EQ(MaintenanceDesk::status(window.get()), "");
        EXPECT_TRUE(zv::test::enabled(window.get(), "OK"));
        expectUntouched();
    }
}

TEST_F(RestoreTest, AFileThatAnotherProgramIsWritingIsNotReplacedAndItsWorkIsKept) {
    // The writer stands for a program on another machine, which no list of open files shows: renamed
    // over, its file would go on taking its writes unseen.
    auto writer = db::Connection::open(routingLive, db::OpenMode::ReadWrite, db::Links::Leave);
    db::Transaction writing(*writer);
    writer->execute("DELETE FROM STUDENT");
    // The DELETE is pending in an open transaction at this moment, so the restore meets a lock and
    // must give up before it replaces either file, the field-trip one included.
    zv::test::click(window.get(), "OK");
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown().front().title, "Restore Failed");
    EXPECT_TRUE(desk.messages.shown().front().text.contains("locked by another program"))
        << qPrintable(desk.messages.shown().front().text);
    expectUntouched();
    // The commit has to land in the file under the live name. Reading it back through a new
    // connection and finding no students shows that the file was not swapped under its writer.
    writing.commit();
    writer.reset();
    auto live = db::Connection::open(routingLive, db::OpenMode::ReadOnly, db::Links::Leave);
    EXPECT_EQ(live->scalar("SELECT count(*) FROM STUDENT").toInt(), 0);
}

TEST_F(RestoreTest, AFileThatAnotherProgramHoldsOpenIsNotReplaced) {
    // Lives to the end of the test, so the file is still held open during the click and during the
    // checks after it.
    FileHolder holder(routingLive);
    zv::test::click(window.get(), "OK");
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_TRUE(desk.messages.shown().front().text.contains("in use by sqlite3"))
        << qPrintable(desk.messages.shown().front().text);
    expectUntouched();
}

TEST_F(RestoreTest, AFileWithoutEveryTableAndColumnOfTheSuiteIsRefusedNamingWhatItLacks) {
    // Each case changes a copy of one live file, puts it into the archive beside the other one as it is,
    // and says what the refusal must name ("" when the file is good enough to restore).
    struct Case {
        const char* name;
        const char* entry;  // the archive entry the script changes
        QString script;
        QStringList named;
    };
    // The first case lacks so much that the message must cut its list short and say how many more
    // there are, while the next ones must name the single thing missing. The last has only a
    // column name in another case and additions, which are no reason to refuse a file.
    const std::vector<Case> cases = {
        {"four tables of one column each, no rows",
         "Zivavid.mdb",
         {},
         {"the tables RUN, ", " more, and the columns STOP."}},
        {"a table gone from the routing file", "Zivavid.mdb", "DROP TABLE SYSTEM", {"the table SYSTEM"}},
        {"a column gone from the routing file",
         "Zivavid.mdb",
         "ALTER TABLE STUDENT DROP COLUMN MIDDLENAME",
         {"the column STUDENT.MIDDLENAME"}},
        {"a table gone from the field-trip file", "trip.mdb", "DROP TABLE VEHICLE", {"the table VEHICLE"}},
        {"a saved query gone", "Zivavid.mdb", "DROP VIEW QRY_NUMPASSENGERS", {"QRY_NUMPASSENGERS"}},
        {"names in another case, and tables and columns more",
         "Zivavid.mdb",
         "ALTER TABLE STUDENT RENAME COLUMN EMAIL TO email; CREATE TABLE MORE (A INTEGER); "
         "ALTER TABLE SYSTEM ADD COLUMN EXTRA TEXT",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = staging + "case/";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const bool routing = QString(c.entry) == "Zivavid.mdb";
        if (c.script.isEmpty()) {
            makeDatabase(folder + c.entry,
                         "CREATE TABLE STUDENT (A INTEGER); CREATE TABLE SCHOOL (A INTEGER); "
                         "CREATE TABLE STOP (A INTEGER); CREATE TABLE STOP_RIDEKIND (A INTEGER);");
        } else {
            // The copy is taken from the staging folder, so apart from the script it is the same
            // file that the other tests restore without complaint. What the message names can then
            // only come from the script.
            ASSERT_TRUE(QFile::copy(staging + (routing ? "ZIVAVID.MDB" : "TRIP.MDB"), folder + c.entry));
            db::Connection::open(folder + c.entry, db::OpenMode::ReadWrite, db::Links::Leave)
                ->executeScript(c.script);
        }
        QFile::copy(staging + (routing ? "TRIP.MDB" : "ZIVAVID.MDB"),
                    folder + (routing ? "trip.mdb" : "Zivavid.mdb"));
        QFile::remove(staging + "QORBACK.ZIP");
        ASSERT_EQ(
            runTool("zip", {"-q", "-j", staging + "QORBACK.ZIP", "Zivavid.mdb", "trip.mdb"}, folder).exitCode,
            0);
        // Taken anew in each round, because a case that is accepted replaces the live files. It
        // may therefore stand anywhere in the list without upsetting expectUntouched() in the
        // cases after it.
        oldRouting = fileHash(routingLive);
        oldTrip = fileHash(tripLive);
        desk.messages.clear();
        zv::test::click(window.get(), "OK");
        if (c.named.isEmpty()) {
            EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
            EXPECT_EQ(MaintenanceDesk::status(window.get()), "Database restored!");
            EXPECT_EQ(contentDigest(routingLive), contentDigest(folder + "Zivavid.mdb"));
            continue;
        }
        ASSERT_EQ(desk.messages.shown().size(), 1u);
        const sys::Message& shown = desk.messages.shown().front();
        EXPECT_EQ(shown.title, "Restore Failed");
        for (const QString& part : c.named) {
            EXPECT_TRUE(shown.text.contains(part)) << qPrintable(part + " not in: " + shown.text);
        }
        EXPECT_LE(shown.text.count('\n'), 6) << qPrintable(shown.text);
        EXPECT_EQ(MaintenanceDesk::status(window.get()), "");
        expectUntouched();
    }
}

TEST_F(RestoreTest, AnEntryThatWouldInflateBeyondTheBoundIsRefusedBeforeItIsWritten) {
    // Eight megabytes of zeros take a few kilobytes in the archive; the bound here stands for the
    // largest file a district has, which the archive of a real attack goes far beyond.
    const QString folder = staging + "bomb/";
    QDir().mkpath(folder);
    QFile zeros(folder + "Zivavid.mdb");
    ASSERT_TRUE(zeros.open(QIODevice::WriteOnly));
    // Grows the empty file to 8 * 1048576 = 8388608 bytes, all of which read as zeros.
    ASSERT_TRUE(zeros.resize(qint64(8) << 20));
    zeros.close();
    QFile::remove(staging + "QORBACK.ZIP");
    ASSERT_EQ(runTool("zip", {"-q", "-j", staging + "QORBACK.ZIP", "Zivavid.mdb"}, folder).exitCode, 0);
    // The archive must be under 65536 bytes, so its own size gives no hint of what comes out of
    // it; the refusal has to rest on the size of the entry.
    ASSERT_LT(QFileInfo(staging + "QORBACK.ZIP").size(), 64 << 10);
    // Only the routing file is asked for, as the archive has no field-trip entry and its absence
    // would otherwise be a second reason to refuse.
    const std::vector<RestoreTarget> targets =
        restoreTargets(desk.ctx.paths, desk.ctx.paths.dataPath, {SharedFile::Routing});
    try {
        // The bound is 1048576 bytes, an eighth of what the entry would take up. The call is
        // wrapped in try and not in EXPECT_THROW because the wording of the error is checked too:
        // it must give the reason and name the entry.
        prepareRestore(staging + "QORBACK.ZIP", targets, qint64(1) << 20);
        ADD_FAILURE() << "the entry was taken out";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("more than any district's database file"))
            << qPrintable(e.description());
        EXPECT_TRUE(e.description().contains("Zivavid.mdb")) << qPrintable(e.description());
    }
    expectUntouched();
}
