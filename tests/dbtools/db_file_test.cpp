// The database class on real files: opening, compacting, repairing and emptying, and what each leaves
// behind when it fails.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dbtools/database/db_file.h"
#include "platform/db/database.h"
#include "platform/db/snapshot.h"
#include "platform/system/error.h"
#include "tests/dbtools/dbtools_fixture.h"
#include "tests/support/queries.h"
#include "tests/support/seams.h"

using namespace zv;
using namespace zv::dbtools;
using namespace zv::dbtools::test;

namespace {

// Row i holds STOPID 'S' followed by i and a padded address, so i = 2 gives 'S2' and '2 Long
// Street Name For Padding 14'. The 3000 rows spread STOP over many pages, which the damage tests
// need when they go a few pages past its root. The two MSys tables differ in the case of their
// prefix because emptying treats them differently.
constexpr const char* Schema = R"(
CREATE TABLE STOP (INT_STOPID INTEGER PRIMARY KEY, STOPID TEXT COLLATE NOCASE, ADDR1 TEXT);
CREATE INDEX STOP_STOPID ON STOP (STOPID);
CREATE TABLE MSysKeep (X INTEGER);
CREATE TABLE msysLower (X INTEGER);
INSERT INTO MSysKeep VALUES (1);
INSERT INTO msysLower VALUES (1);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO STOP (STOPID, ADDR1) SELECT 'S' || i, printf('%d Long Street Name For Padding %d', i, i * 7) FROM n;
)";

// Members are initialised in the order they are declared: path is built from dir, so dir has to
// stay above it. file comes last and is therefore destroyed first, while the recorded messages and
// the folder still exist.
class DbFileTest : public ::testing::Test {
public:
    // gtest builds a new fixture object for each test, so damage or deletions in one test never
    // reach the file of the next.
    void SetUp() override { makeDatabase(path, QString::fromLatin1(Schema)); }
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("zivavid.mdb"));
    zv::test::ScriptedMessages messages;
    DbFile file;

    // Names of plain files only, without subfolders; comparing two such lists shows whether an
    // operation left something beside the database.
    QStringList folder() const { return QDir(dir.path()).entryList(QDir::Files); }
    // An empty title stands for "no message", so a missing message fails the comparison instead of
    // calling back() on an empty list.
    QString lastTitle() const { return messages.shown().empty() ? QString() : messages.shown().back().title; }
};

}  // namespace

// Each unusable file has to give exactly one message that names it and leave no connection. The
// same DbFile object is used throughout, so the test also shows that a failed open does not spoil
// later ones.
TEST_F(DbFileTest, AFileThatCannotBeOpenedIsReportedByNameAndNothingIsHeld) {
    const QString notADatabase = dir.filePath(QStringLiteral("text.mdb"));
    QFile text(notADatabase);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The file needs some content that is not an SQLite header, since SQLite accepts a file of
    // zero length as an empty database.
    text.write(QByteArray(8192, 'x'));
    text.close();
    const QString readOnly = dir.filePath(QStringLiteral("ro.mdb"));
    QFile::copy(path, readOnly);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);

    QStringList cases{dir.filePath(QStringLiteral("missing.mdb")), notADatabase};
    if (::geteuid() != 0) {  // the superuser writes a read-only file
        cases << readOnly;
    }
    for (const QString& bad : cases) {
        // Clearing here lets the size check below count the messages of this case alone.
        messages.clear();
        EXPECT_FALSE(file.OpenDB(bad, true, false)) << qPrintable(bad);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(lastTitle(), "OpenDB");
        EXPECT_TRUE(messages.shown().back().text.startsWith("Error: "))
            << qPrintable(messages.shown().back().text);
        EXPECT_TRUE(messages.shown().back().text.contains(QFileInfo(bad).fileName()));
        // The requested mode is recorded even though the open failed: the exclusive flag reads
        // true while there is no connection.
        EXPECT_TRUE(file.OpenExclusive());
        EXPECT_EQ(file.Database(), nullptr);
    }
    // An open that let SQLite create files would have left an empty database under this name.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.mdb"))));
    // Nothing held: the close fails and says so; the open flag stays, so it says so again.
    file.CloseDB();
    EXPECT_EQ(lastTitle(), "CloseDB");
    // A read-only file opens read-only.
    EXPECT_TRUE(file.OpenDB(readOnly, false, true, QStringLiteral("secret")));
    EXPECT_TRUE(file.OpenReadOnly());
    // Compacting has to write, so on a read-only open it returns 0 and reports the refusal under
    // its own name.
    EXPECT_EQ(file.ZevavadDatabase(), 0);
    EXPECT_EQ(lastTitle(), "ZevavadDatabase");
    file.CloseDB();
    file.CloseDB();  // the second does nothing
    EXPECT_TRUE(file.OpenDB(path, false, false));
    EXPECT_EQ(file.DatabasePassword(), "secret");  // remembered from the earlier open
    EXPECT_EQ(file.Name(), "zivavid.mdb");
    EXPECT_EQ(file.Path(), dir.path() + "/");
}

TEST_F(DbFileTest, AnExclusiveOpenKeepsOtherProgramsOutUntilItCloses) {
    ASSERT_TRUE(file.OpenDB(path, true, false));
    // Opening a handle does not yet read the database, so a lock first shows when the SELECT runs,
    // and the result of that call is what counts. No busy timeout is set on this handle, so a
    // locked file fails at once instead of waiting. SQLite keeps track of locks between
    // connections of one process too, so this handle is shut out as another program would be.
    const auto otherCanRead = [&] {
        sqlite3* other = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr);
        const int rc = sqlite3_exec(other, "SELECT count(*) FROM STOP", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        return rc == SQLITE_OK;
    };
    EXPECT_FALSE(otherCanRead());
    file.CloseDB();
    EXPECT_TRUE(otherCanRead());
    // Beyond reading, a read-write open has to work again after the close, with all 3000 rows in
    // place.
    auto other = db::Connection::open(path, db::OpenMode::ReadWrite, db::Links::Leave);
    EXPECT_EQ(other->scalar("SELECT count(*) FROM STOP").toInt(), 3000);
}

TEST_F(DbFileTest, CompactingShrinksTheFileInPlaceAndKeepsEveryRow) {
    {
        // The inner block closes this connection before the file is measured and compacted.
        // Deleting 2900 of the 3000 rows leaves their pages in the file as free space, which is
        // what compacting can win back.
        auto db = db::Connection::open(path);
        db->execute("DELETE FROM STOP WHERE INT_STOPID > 100");
    }
    // Taken after the deletion, so it describes the 100 rows that have to survive.
    const QString before = contentDigest(path);
    const qint64 oldSize = QFileInfo(path).size();
    const QStringList files = folder();
    ASSERT_TRUE(file.OpenDB(path, false, false));
    const qint64 size = file.ZevavadDatabase();
    EXPECT_GT(size, 0);
    EXPECT_LT(size, oldSize);
    // The returned size has to match the file on disk while the database is still open, so the
    // smaller file is already in place before CloseDB.
    EXPECT_EQ(size, QFileInfo(path).size());
    EXPECT_EQ(folder(), files);  // no temporary copy beside it
    EXPECT_NE(file.Database(), nullptr);
    file.CloseDB();
    EXPECT_EQ(contentDigest(path), before);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DbFileTest, CompactingIsRefusedWhileAnotherProgramWritesAndTheFileStaysAsItWas) {
    auto writer = db::Connection::open(path);
    db::Transaction writing(*writer);
    // The uncommitted DELETE is what holds the write lock; in SQLite a transaction that has only
    // begun may hold none.
    writer->execute("DELETE FROM STOP WHERE INT_STOPID > 10");
    // Opening works beside a writer. The refusal comes from the compaction, which needs the file
    // to itself.
    ASSERT_TRUE(file.OpenDB(path, false, false));
    EXPECT_EQ(file.ZevavadDatabase(), 0);
    EXPECT_EQ(lastTitle(), "ZevavadDatabase");
    EXPECT_TRUE(messages.shown().back().text.contains("locked by another program"))
        << qPrintable(messages.shown().back().text);
    // The count below goes through the writer's own connection, which would see 10 rows if its
    // deletion were still pending. After the rollback, 3000 shows that the refused compaction
    // changed nothing either.
    writing.rollback();
    file.CloseDB();
    EXPECT_EQ(zv::test::count(*writer, "SELECT count(*) FROM STOP"), 3000);
}

TEST_F(DbFileTest, EncryptionIsNotPretended) {
    // A hash of the bytes, not of the contents: the refused call may not rewrite the file even in
    // a form that holds the same rows.
    const QByteArray before = fileHash(path);
    ASSERT_TRUE(file.OpenDB(path, false, false));
    EXPECT_EQ(file.EncryptDatabase(), 0);
    EXPECT_EQ(lastTitle(), "EncryptDatabase");
    EXPECT_TRUE(messages.shown().back().text.contains("no encryption"));
    file.CloseDB();
    EXPECT_EQ(fileHash(path), before);
}

TEST_F(DbFileTest, EmptyingAllTablesAsksFirstAndEmptiesAllOrNone) {
    ASSERT_TRUE(file.OpenDB(path, false, false));
    // Only the first call gets a scripted No. The later calls have no scripted answer, and there
    // the emptying goes ahead.
    messages.answer(sys::Answer::No);
    file.EmptyAllTables();
    EXPECT_EQ(zv::test::count(*file.Database(), "SELECT count(*) FROM STOP"), 3000);
    EXPECT_EQ(messages.shown().back().text, "About to delete *all* data from *all* tables! Are you sure? ");

    // A table that refuses to be emptied: the tables before it keep their rows too.
    file.Database()->executeScript(
        "CREATE TABLE ZZ_GUARD (X INTEGER); INSERT INTO ZZ_GUARD VALUES (1);"
        "CREATE TRIGGER ZZ_GUARD_KEEP BEFORE DELETE ON ZZ_GUARD BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    // The trigger fires once for each deleted row, so ZZ_GUARD needs its one row to refuse at all.
    // RAISE(ABORT) undoes only the statement that failed; that STOP still has 3000 rows therefore
    // depends on all the deletions sharing one transaction that is rolled back.
    file.EmptyAllTables();
    EXPECT_EQ(lastTitle(), "EmptyAllTables");
    EXPECT_EQ(zv::test::count(*file.Database(), "SELECT count(*) FROM STOP"), 3000);

    file.Database()->execute("DROP TRIGGER ZZ_GUARD_KEEP");
    // The link is written into the file by path and not through this object, so the database is
    // closed first and opened again with the link in place.
    file.CloseDB();
    makeDatabase(dir.filePath("trip.mdb"), "CREATE TABLE T (A INTEGER)");
    db::Connection::recordLinks(path, {{"trip", dir.filePath("trip.mdb")}});
    ASSERT_TRUE(file.OpenDB(path, false, false));
    file.EmptyAllTables();
    EXPECT_EQ(zv::test::count(*file.Database(), "SELECT count(*) FROM STOP"), 0);
    EXPECT_EQ(zv::test::count(*file.Database(), "SELECT count(*) FROM ZZ_GUARD"), 0);
    EXPECT_EQ(zv::test::count(*file.Database(), "SELECT count(*) FROM msysLower"), 0);  // case counts
    EXPECT_EQ(zv::test::count(*file.Database(), "SELECT count(*) FROM MSysKeep"), 1);
    // The record of linked files is not user data: emptied with the rest, the database would no
    // longer know where trip.mdb is.
    EXPECT_EQ(zv::test::count(*file.Database(), "SELECT count(*) FROM ZV_LINKS"), 1);
}

TEST_F(DbFileTest, ARepairRebuildsADamagedIndexAndKeepsEveryRow) {
    const QString before = contentDigest(path);
    // Only the index's root page is overwritten. The rows lie in the table's own pages, so the
    // index can be built again from them without loss.
    damagePage(path, rootPage(path, QStringLiteral("STOP_STOPID")));
    ASSERT_TRUE(file.OpenDB(path, false, false));
    const qint64 size = file.RepairDatabase();
    EXPECT_GT(size, 0) << qPrintable((messages.shown().empty() ? QString() : messages.shown().back().text));
    file.CloseDB();
    EXPECT_EQ(contentDigest(path), before);
    auto db = db::Connection::open(path, db::OpenMode::ReadOnly, db::Links::Leave);
    EXPECT_EQ(zv::test::value(*db, "PRAGMA integrity_check").toString(), "ok");
    // An equality test on STOPID can be answered through the rebuilt index, so this checks that a
    // lookup finds its row, beyond the structure being sound.
    EXPECT_EQ(zv::test::count(*db, "SELECT count(*) FROM STOP WHERE STOPID = 'S2999'"), 1);
}

TEST_F(DbFileTest, ARepairThatCannotReadEveryTableWholeKeepsTheFileAndSaysSo) {
    // A leaf page of the rows themselves, and a file cut short.
    const QString truncated = dir.filePath(QStringLiteral("trip.mdb"));
    // The copy is made before damagePage below, so this file suffers from the cut alone and the
    // other from the bad page alone.
    QFile::copy(path, truncated);
    QFile cut(truncated);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    // The header still gives the full number of pages, so the second half is referred to but no
    // longer there.
    cut.resize(cut.size() / 2);
    cut.close();
    damagePage(path, rootPage(path, QStringLiteral("STOP")) + 3);

    for (const QString& damaged : {path, truncated}) {
        messages.clear();
        const QByteArray before = fileHash(damaged);
        // Cut short, the file may not open at all; then the open says so.
        if (file.OpenDB(damaged, false, false)) {
            EXPECT_EQ(file.RepairDatabase(), 0) << qPrintable(damaged);
            EXPECT_EQ(lastTitle(), "RepairDatabase");
        }
        // Whichever step refused, the open or the repair, a message has to exist and give the full
        // path.
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_TRUE(messages.shown().back().text.contains(damaged))
            << qPrintable(messages.shown().back().text);
        // This comes after the message checks because closing after a failed open reports a
        // message of its own, which would then be the last one.
        file.CloseDB();
        EXPECT_EQ(fileHash(damaged), before);
        EXPECT_FALSE(QFileInfo::exists(damaged + ".rebuild"));
    }
}

TEST_F(DbFileTest, ARepairIsRefusedWhileAnotherProgramWritesAndItsWorkIsKept) {
    // The writer stands for a program on another machine, which no list of open files shows: a file
    // it locks is not damaged, and no rebuilt copy may be renamed over the file it is writing.
    auto writer = db::Connection::open(path);
    db::Transaction writing(*writer);
    writer->execute("DELETE FROM STOP WHERE INT_STOPID > 10");
    ASSERT_TRUE(file.OpenDB(path, false, false));
    EXPECT_EQ(file.RepairDatabase(), 0);
    EXPECT_EQ(lastTitle(), "RepairDatabase");
    EXPECT_TRUE(messages.shown().back().text.contains("locked by another program"))
        << qPrintable(messages.shown().back().text);
    EXPECT_FALSE(messages.shown().back().text.contains("damaged"))
        << qPrintable(messages.shown().back().text);
    file.CloseDB();
    writing.commit();
    // The writer is closed and the file read again by its path. Had a rebuilt copy been renamed
    // over it, the commit would have gone to the replaced file and the reader would not find the
    // 10 remaining rows here.
    writer.reset();
    auto reader = db::Connection::open(path, db::OpenMode::ReadOnly, db::Links::Leave);
    EXPECT_EQ(zv::test::count(*reader, "SELECT count(*) FROM STOP"), 10);
}

TEST_F(DbFileTest, AFileBehindALinkIsRebuiltInItsOwnPlaceAndTheLinkStays) {
    // The file kept in a folder of its own that the data folder names through a link; its free pages are
    // lost from its header, which a rebuild mends.
    QDir(dir.path()).mkpath(QStringLiteral("shared"));
    const QString shared = dir.filePath(QStringLiteral("shared/zivavid.mdb"));
    ASSERT_TRUE(QFile::rename(path, shared));
    ASSERT_TRUE(QFile::link(shared, path));
    // The temporary connection closes at the end of this statement, before the header is edited.
    // The 2000 deleted rows supply the free pages.
    db::Connection::open(shared, db::OpenMode::ReadWrite, db::Links::Leave)
        ->execute("DELETE FROM STOP WHERE INT_STOPID > 1000");
    {
        QFile header(shared);
        ASSERT_TRUE(header.open(QIODevice::ReadWrite));
        // In an SQLite file, bytes 32 to 39 give the first page of the free list and the number of
        // free pages. With both zero, the freed pages belong to nothing, which an integrity check
        // reports, while every row can still be read, as the digest below requires.
        header.seek(32);
        header.write(QByteArray(8, '\0'));
    }
    const QString before = contentDigest(shared);

    ASSERT_TRUE(file.OpenDB(path, false, false));
    EXPECT_GT(file.RepairDatabase(), 0) << qPrintable(lastTitle());
    file.CloseDB();
    // Renaming the new file onto the link's own name would turn the link into a plain file and
    // leave the shared one unmended.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(contentDigest(shared), before);
    EXPECT_TRUE(db::integrityProblemsOfFile(shared).isEmpty())
        << qPrintable(db::integrityProblemsOfFile(shared).join('\n'));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("shared"))).entryList(QDir::Files),
              QStringList{"zivavid.mdb"});
}

TEST_F(DbFileTest, ARebuildIsRefusedWhileAnotherProgramHoldsTheFileOpen) {
    // A file that cannot be mended in place needs a new one, which must not be renamed over a file
    // that another program goes on using.
    damagePage(path, rootPage(path, QStringLiteral("STOP")) + 3);
    const QByteArray before = fileHash(path);
    // The holder is a separate process that only reads, so the hash taken before it starts stays
    // valid for the comparison at the end.
    FileHolder holder(path);
    ASSERT_TRUE(file.OpenDB(path, false, false));
    EXPECT_EQ(file.RepairDatabase(), 0);
    EXPECT_TRUE(messages.shown().back().text.contains("sqlite3")) << qPrintable(messages.shown().back().text);
    file.CloseDB();
    EXPECT_EQ(fileHash(path), before);
}
