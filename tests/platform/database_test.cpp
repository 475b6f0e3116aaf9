/*
 * Exercises the database layer on files made for each test in a temporary folder: opening and its
 * refusals, bound values and typed reading, nested transactions, links between files, and the
 * state after a writer is killed. A test builds its file with a script, works through a
 * connection, and compares the values read or the Error thrown. The read-only test also starts
 * this program again as a child process, which makes the checks while the parent judges its exit
 * code and output.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <limits>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/db/database.h"
#include "platform/system/error.h"
#include "tests/support/programs.h"

using namespace zv;
using db::Connection;
using db::Sql;

namespace {

// The caller owns the connection. Tests that need just the file drop the result at once, so that
// connection is gone before they open the file again.
std::unique_ptr<Connection> makeDb(const QString& path, const QString& script) {
    auto c = Connection::create(path);
    c->executeScript(script);
    return c;
}

}  // namespace

// The two refusals have different numbers, so a caller can tell a file that is not there from one
// that is no database. Both must come from open itself, not from the first query.
TEST(Database, OpeningNeverCreatesAndNamesTheFileItCannotUse) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("zivavid.mdb");
    try {
        Connection::open(missing);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrDatabaseMissing);
        EXPECT_TRUE(e.description().contains(missing));
    }
    // SQLite by default creates a missing file when it opens one for writing, so the thrown error
    // is not enough: nothing may be left on disk either.
    EXPECT_FALSE(QFile::exists(missing));

    QFile garbage(dir.filePath("garbage.mdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The file exists and can be read, but 4096 letters x do not begin with the header of an
    // SQLite file.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    try {
        Connection::open(garbage.fileName());
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrDatabaseCorrupt);
        EXPECT_TRUE(e.description().contains("garbage.mdb"));
    }
}

// A file its user may not write is refused for writing, naming it, and opens for reading. The checks run
// as the user who cannot write it: as themselves for an ordinary user, and for root (who can write any
// file) in a copy of this test program started as the user "nobody".
TEST(Database, AReadOnlyFileIsNamedAndOpensOnlyForReading) {
    // The variable is set just for the child. The same test body thus runs twice: the parent,
    // without it, builds the file and starts the child; the child, with it, makes the checks and
    // returns before it could start another.
    const QString given = qEnvironmentVariable("ZIVAVID_READONLY_DB");
    if (!given.isEmpty()) {
        try {
            Connection::open(given);
            ADD_FAILURE() << "a read-only file was opened for writing";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrDatabaseReadOnly);
            EXPECT_TRUE(e.description().contains(given));
        }
        auto reader = Connection::open(given, db::OpenMode::ReadOnly);
        EXPECT_EQ(reader->scalar(Sql("SELECT COUNT(*) FROM T")).toInt(), 1);
        EXPECT_THROW(reader->execute(Sql("INSERT INTO T VALUES (2)")), Error);
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.mdb");
    makeDb(path, "CREATE TABLE T (A); INSERT INTO T VALUES (1)");
    // The right to write is taken away only after the script has filled the table, as the script
    // could not run otherwise.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QProcess check;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZIVAVID_READONLY_DB", path);
    check.setProcessEnvironment(env);
    check.setProcessChannelMode(QProcess::MergedChannels);
    // Limits the child to this test. The name is written out here and has to follow the test's own
    // name if that changes.
    const QStringList filter{"--gtest_filter=Database.AReadOnlyFileIsNamedAndOpensOnlyForReading"};
    if (geteuid() == 0) {
        // Another user must reach the program and the file: both go into a folder everyone may read.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                              QFile::ExeGroup);
        const QString copy = dir.filePath("test_platform");
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                        QFile::ReadGroup | QFile::ExeGroup);
        // setpriv runs the copy in its own place, so the exit code read below is that of the
        // tests. Clearing the groups matters too: a group kept from root could still give access.
        check.start("setpriv",
                    QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", copy} + filter);
    } else {
        check.start(QCoreApplication::applicationFilePath(), filter);
    }
    // Also fails when the child could not be started at all, for example where setpriv is not
    // installed.
    ASSERT_TRUE(check.waitForFinished(60000));
    const QString output = QString::fromUtf8(check.readAll());
    EXPECT_EQ(check.exitCode(), 0) << output.toStdString();
    // A run whose filter matches nothing ends with code 0 as well, so the output must say that one
    // test did pass.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(Database, ValuesAreBoundAndRowsTyped) {
    QTemporaryDir dir;
    auto c =
        makeDb(dir.filePath("a.mdb"),
               "CREATE TABLE STOP (INT_STOPID INTEGER PRIMARY KEY AUTOINCREMENT, STOPID TEXT COLLATE NOCASE, "
               "XPOS REAL, ACTIVE INTEGER NOT NULL DEFAULT 1, TIME_AT_STOP TEXT)");
    // The apostrophe would end the literal if the value were pasted into the SQL. The time is
    // stored as text with seconds: 7:05 is read back as 07:05:00.
    c->execute(Sql("INSERT INTO STOP (STOPID, XPOS, TIME_AT_STOP) VALUES (?, ?, ?)",
                   {QString("O'HARA"), 1.5, QTime(7, 5)}));
    EXPECT_EQ(c->lastInsertId(), 1);
    c->execute(Sql("INSERT INTO STOP (STOPID) VALUES (?)", {QVariant()}));

    // The lower-case o'hara finds O'HARA because the column is declared NOCASE. The NULL row needs
    // its own condition, since = does not match NULL.
    const auto rows = c->rows(Sql("SELECT * FROM STOP WHERE STOPID = ? OR STOPID IS NULL ORDER BY INT_STOPID",
                                  {QString("o'hara")}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("stopid"), "O'HARA");
    EXPECT_DOUBLE_EQ(rows[0].real("XPOS"), 1.5);
    EXPECT_TRUE(rows[0].flag("ACTIVE"));
    EXPECT_EQ(rows[0].text("TIME_AT_STOP"), "07:05:00");
    EXPECT_TRUE(rows[1].isNull("STOPID"));
    // NULL reads as an empty text or as 0, so code that must tell it from a stored value has to
    // ask isNull.
    EXPECT_EQ(rows[1].text("STOPID"), "");
    EXPECT_EQ(rows[1].integer("XPOS"), 0);
    EXPECT_THROW(rows[0].value("NO_SUCH_COLUMN"), Error);
    // No row at all gives a null value, not an error.
    EXPECT_TRUE(c->scalar(Sql("SELECT STOPID FROM STOP WHERE 0")).isNull());
    EXPECT_THROW(c->rows(Sql("SELECT * FROM STOP WHERE STOPID = ?")), Error);  // a parameter is missing

    // The first row is all that firstRow and scalar step to: a later row that fails is never reached,
    // and the statement is ready again at once.
    const Sql failsOnSecondRow(
        "SELECT CASE WHEN N = 1 THEN 'first' ELSE abs(-9223372036854775807 - 1) END AS V FROM (SELECT 1 AS N "
        "UNION ALL SELECT 2)");
    // The second row takes abs of the smallest 64-bit integer, whose positive counterpart does not
    // fit, so SQLite stops there with an overflow. Rows reads on to that row and must throw.
    EXPECT_EQ(c->firstRow(failsOnSecondRow)->text("V"), "first");
    EXPECT_EQ(c->scalar(failsOnSecondRow).toString(), "first");
    EXPECT_THROW(c->rows(failsOnSecondRow), Error);
}

TEST(Database, AWholeNumberReadFromAnyStoredValueIsTheNearestTheRangeHolds) {
    QTemporaryDir dir;
    // N turns text that looks like a number into one on storing; V has no type and keeps it as
    // text. The text 1e300 is therefore read once from a real and once from a string, and both
    // ways must agree.
    auto c = makeDb(dir.filePath("a.mdb"), "CREATE TABLE T (N INTEGER, V)");
    struct Case {
        QVariant stored;
        qint64 read;
    };
    const std::vector<Case> cases = {
        {1e300, std::numeric_limits<qint64>::max()},
        {-1e300, std::numeric_limits<qint64>::min()},
        {QStringLiteral("1e300"), std::numeric_limits<qint64>::max()},
        {QStringLiteral(" -7.9 "), -7},
        {QStringLiteral("inf"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("nan"), 0},
        {QStringLiteral("banana"), 0},
        {42.9, 42},
        {QVariant(qint64{-9223372036854775807LL - 1}), std::numeric_limits<qint64>::min()},
    };
    for (const Case& k : cases) {
        // One row at a time, so that firstRow can only return the case at hand.
        c->execute(Sql("DELETE FROM T"));
        c->execute(Sql("INSERT INTO T (N, V) VALUES (?, ?)", {k.stored, k.stored}));
        const auto row = c->firstRow(Sql("SELECT N, V FROM T"));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->integer("N"), k.read) << k.stored.toString().toStdString();
        EXPECT_EQ(row->integer("V"), k.read) << k.stored.toString().toStdString();
    }
}

TEST(Database, RenderedQueryRunsAsTheBoundOneAndCannotBeBrokenOutOf) {
    QTemporaryDir dir;
    auto c = makeDb(dir.filePath("a.mdb"),
                    "CREATE TABLE T (NAME TEXT, N INTEGER); INSERT INTO T VALUES ('A', 1), "
                    "('O''HARA', 2), ('x'' OR ''1''=''1', 3)");
    // Pasted without escaping, the second value would close the literal and make the condition
    // true for other rows. Rendered properly it finds just the row of that name, as the bound
    // query does: one row for each of the first two values, none for the third.
    for (const QString& value : {QString("O'HARA"), QString("x' OR '1'='1"), QString("nothing")}) {
        const Sql q("SELECT N FROM T WHERE NAME = ? AND N > ?", {value, 0});
        EXPECT_EQ(c->rows(q).size(), c->rows(Sql(q.render())).size()) << q.render().toStdString();
    }
    // Of the three question marks only the one outside quotes is a parameter, so a single value is
    // enough.
    EXPECT_EQ(Sql("SELECT '?', ? , \"?\"", {QString("a")}).render(), "SELECT '?', 'a' , \"?\"");
    EXPECT_EQ(db::literal(QVariant()), "NULL");
    EXPECT_EQ(db::literal(true), "1");
}

TEST(Database, TransactionsNestAndRollBackWhenNotCommitted) {
    QTemporaryDir dir;
    auto c = makeDb(dir.filePath("a.mdb"), "CREATE TABLE T (N INTEGER)");
    {
        auto outer = c->transaction();
        c->execute(Sql("INSERT INTO T VALUES (1)"));
        {
            // Leaving the block without commit is what rolls back. Only the 2 may go; the 1
            // written before by the outer transaction has to stay.
            auto inner = c->transaction();
            c->execute(Sql("INSERT INTO T VALUES (2)"));
        }  // inner rolled back
        {
            auto inner = c->transaction();
            c->execute(Sql("INSERT INTO T VALUES (3)"));
            inner.commit();
        }
        // The inner commit of 3 lasts only because the outer one commits too, which leaves 1 and
        // 3.
        outer.commit();
    }
    EXPECT_EQ(c->scalar(Sql("SELECT group_concat(N) FROM T")).toString(), "1,3");
    {
        auto t = c->transaction();
        c->execute(Sql("DELETE FROM T"));
    }
    // The delete was undone when t went out of scope, so both rows are back.
    EXPECT_EQ(c->scalar(Sql("SELECT count(*) FROM T")).toInt(), 2);
    EXPECT_EQ(c->transactionDepth(), 0);
}

TEST(Database, LinksAreSeenByEveryConnectionToTheFile) {
    QTemporaryDir dir;
    makeDb(dir.filePath("trip.mdb"),
           "CREATE TABLE FLEETKIND (FLEETKIND TEXT); INSERT INTO FLEETKIND VALUES ('BUS')");
    {
        auto c = makeDb(dir.filePath("zivavid.mdb"), "CREATE TABLE RUN (RUN TEXT)");
        c->addLink("trip", dir.filePath("trip.mdb"));
        // The linked table is read by its bare name, as if it were in the file itself.
        EXPECT_EQ(c->scalar(Sql("SELECT FLEETKIND FROM FLEETKIND")).toString(), "BUS");
    }
    // The first connection is gone by now, so the link must have been kept in the file. The name
    // differs in case from the one on disk and must still be found.
    auto again = Connection::open(dir.filePath("ZIVAVID.MDB"));
    EXPECT_EQ(again->scalar(Sql("SELECT count(*) FROM FLEETKIND")).toInt(), 1);
    ASSERT_EQ(again->links().size(), 1u);

    // Only a new open notices the loss. Its error has to name the linked file, not the one that
    // was asked for.
    QFile::remove(dir.filePath("trip.mdb"));
    try {
        Connection::open(dir.filePath("zivavid.mdb"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("trip.mdb"));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("trip.mdb")));  // attaching never creates the file
}

TEST(Database, AKilledWriterLeavesTheEarlierStateForWritersAndReaders) {
    // Opened itself, or read through a link of another file (as the reports and the map read the trip
    // file), in either mode.
    for (const bool linked : {false, true}) {
        // Four rounds in all, each in a new folder, so nothing left by one killed writer reaches
        // the next.
        for (const db::OpenMode mode : {db::OpenMode::ReadWrite, db::OpenMode::ReadOnly}) {
            SCOPED_TRACE(std::string(linked ? "linked, " : "") +
                         (mode == db::OpenMode::ReadOnly ? "read-only" : "read-write"));
            QTemporaryDir dir;
            const QString path = dir.filePath("a.mdb");
            // N is 1 in one row and 0 in 200 others, so the sum is 1. Had the killed update
            // stayed, 201 rows of 2 would give 402, and a part of it some other number.
            makeDb(path,
                   "CREATE TABLE T (N INTEGER, B BLOB); INSERT INTO T VALUES (1, NULL);"
                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 200) "
                   "INSERT INTO T SELECT 0, zeroblob(4000) FROM c");
            const QString main = dir.filePath("main.mdb");
            if (linked) {
                // The temporary connection lives to the end of the statement, long enough to store
                // the link.
                makeDb(main, "CREATE TABLE M (N)")->addLink("a", path);
            }
            test::killWriterInMidTransaction(path, "UPDATE T SET N = 2, B = randomblob(4000)");
            // Reading needs the check as much as writing, because undoing what a dead writer left
            // can itself need a write to the file.
            auto c = Connection::open(linked ? main : path, mode);
            EXPECT_EQ(c->scalar(Sql("SELECT SUM(N) FROM T")).toInt(), 1);
        }
    }
}
