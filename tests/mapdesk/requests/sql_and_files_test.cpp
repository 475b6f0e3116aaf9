// The SQL a request carries must be one read-only SELECT; the database it names; the dead-head
// lines of stops that cannot be placed.

#include "mapdesk/requests/data_source.h"
#include "mapdesk/requests/dead_head_request.h"
#include "mapdesk/requests/exchange_files.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using namespace zv;
using namespace zv::mapdesk;

// A semicolon inside quotes, brackets or a comment does not end the statement. One closing
// semicolon is dropped together with a comment after it, but a second one is refused even with
// nothing behind it. SELECT must be a whole word, and a WITH that leads to a DELETE is refused as
// well.
TEST(RequestSql, OnlyOneSelectPasses) {
    struct Case {
        const char* sql;
        const char* statement;  // empty: refused
    };
    const Case cases[] = {
        {"SELECT * FROM STOP", "SELECT * FROM STOP"},
        {"  select STOP.* from STOP where STOPTYPE = 'REGULAR';  ",
         "select STOP.* from STOP where STOPTYPE = 'REGULAR'"},
        {"SELECT * FROM STOP WHERE ADDR1 = 'A;B' ORDER BY STOPID;",
         "SELECT * FROM STOP WHERE ADDR1 = 'A;B' ORDER BY STOPID"},
        {"SELECT [a;b] FROM T -- ; DROP TABLE T\n", "SELECT [a;b] FROM T -- ; DROP TABLE T"},
        {"SELECT 1; -- trailing comment", "SELECT 1"},
        {"(SELECT 1)", "(SELECT 1)"},
        {"DELETE FROM STOP", ""},
        {"SELECT 1; DELETE FROM STOP", ""},
        {"SELECT 1;; ", ""},
        {"PRAGMA writable_schema = 1", ""},
        {"WITH x AS (SELECT 1) DELETE FROM STOP", ""},
        {"SELECT 'unclosed", ""},
        {"SELECT 1 /* open", ""},
        {"SELECTED FROM x", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        QString why;
        const QString statement = singleSelectStatement(QString::fromUtf8(c.sql), &why);
        EXPECT_EQ(statement, QString::fromUtf8(c.statement)) << c.sql;
        // A reason is given exactly when the statement is refused: never both a statement and a
        // reason, and never neither.
        EXPECT_EQ(why.isEmpty(), statement.isEmpty() == false) << c.sql;
    }
}

TEST(RequestSql, TheConnectionTextNamesTheDatabaseAndOnlyTheInstallationsOwnIsOpened) {
    QTemporaryDir dir;
    for (const char* folder : {"data", "prog", "elsewhere"}) {
        QDir(dir.path()).mkpath(QString::fromLatin1(folder));
    }
    const QString data = dir.filePath(QStringLiteral("data")) + u'/';
    const QString prog = dir.filePath(QStringLiteral("prog")) + u'/';
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere")) + u'/';
    // The names on disk differ in case from the names asked for below, and the expected paths
    // carry the spelling on disk.
    sys::writeFileAtomically(data + QStringLiteral("zivavid.MDB"), "");
    sys::writeFileAtomically(prog + QStringLiteral("RouteWrk.mdb"), "");
    // A real file stands here, so a refusal below is about where it lies and not about a missing
    // database.
    sys::writeFileAtomically(elsewhere + QStringLiteral("Zivavid.mdb"), "");
    MapSettings installation;
    installation.dataFolder = data;
    installation.programFolder = prog;
    const QString routing = QStringLiteral("MS Access Zivavid");
    // The connection text may name the file, just its folder, or be a bare path without DATABASE=.
    // The connection name is compared without regard to case, and it decides which database is
    // meant: the "- Working" one leads to RouteWrk.mdb in the program folder.
    EXPECT_EQ(
        databaseOfConnection(installation, routing, QStringLiteral("DATABASE='%1Zivavid.mdb'").arg(data)),
        data + QStringLiteral("zivavid.MDB"));
    EXPECT_EQ(databaseOfConnection(installation, QStringLiteral("ms access zivavid"),
                                   QStringLiteral("DATABASE='%1'").arg(data)),
              data + QStringLiteral("zivavid.MDB"));
    EXPECT_EQ(databaseOfConnection(installation, QStringLiteral("MS Access Zivavid - Working"),
                                   QStringLiteral("DATABASE='%1'").arg(prog)),
              prog + QStringLiteral("RouteWrk.mdb"));
    EXPECT_EQ(databaseOfConnection(installation, routing, data + QStringLiteral("zivavid.mdb")),
              data + QStringLiteral("zivavid.MDB"));
    // An unknown connection name is an error even with the installation's own data folder.
    EXPECT_THROW(databaseOfConnection(installation, QStringLiteral("Other"), data), Error);
    // Another database of the same name, or another file of the installation, is refused by name.
    for (const QString& foreign :
         {elsewhere + QStringLiteral("Zivavid.mdb"), data + QStringLiteral("../elsewhere/"),
          dir.filePath(QStringLiteral("data/../elsewhere/Zivavid.mdb"))}) {
        try {
            databaseOfConnection(installation, routing, QStringLiteral("DATABASE='%1'").arg(foreign));
            // Reached when nothing was thrown; the loop still goes on to the next path. An error
            // of another kind fails on its number in the catch below.
            ADD_FAILURE() << "opened " << foreign.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrPermissionDenied) << foreign.toStdString();
        }
    }
    // A statement that would write never reaches the database.
    EXPECT_THROW(readSelection(installation, routing, data, QStringLiteral("DROP TABLE STOP")), Error);

    // Folders of requests lie in the installation; links are followed before the test.
    EXPECT_NO_THROW(requestFolder(installation, prog));
    // The link's own path lies in the program folder while its target does not, so a test of the
    // path text alone would accept it. Without the link that case would prove nothing, hence the
    // assertion.
    ASSERT_TRUE(QFile::link(elsewhere, prog + QStringLiteral("out")));
    for (const QString& outside :
         {elsewhere, prog + QStringLiteral("../elsewhere"), prog + QStringLiteral("out")}) {
        try {
            requestFolder(installation, outside);
            ADD_FAILURE() << "served " << outside.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrPermissionDenied) << outside.toStdString();
        }
    }
}

// A request's SELECT may never end, or end only after more rows than memory holds; the map answers
// on its window's thread, so each is refused at its bound instead of freezing it or running it out of memory.
TEST(RequestSql, AnEndlessOrEnormousSelectionStopsAtItsBound) {
    QTemporaryDir dir;
    const QString data = dir.path() + u'/';
    sys::writeFileAtomically(data + QStringLiteral("Zivavid.mdb"), "");
    MapSettings installation;
    installation.dataFolder = data;
    installation.programFolder = data;
    const QString routing = QStringLiteral("MS Access Zivavid");
    // The recursion has no end condition and counts 1, 2, 3 and on without end.
    const QString endless =
        QStringLiteral("(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c)");
    struct Case {
        QString sql;
        SelectionBounds bounds;
    };
    // The first selection yields row after row, each with a 1000-byte blob, so its result grows
    // until it meets the bound. The second never yields a row, because the count must read
    // everything first, so the size of a result could not stop it.
    const Case cases[] = {
        {QStringLiteral("SELECT x, randomblob(1000) FROM ") + endless, {1 << 20, 0}},
        {QStringLiteral("SELECT count(*) FROM ") + endless, {qint64(1) << 30, 50}},
    };
    for (const Case& c : cases) {
        try {
            readSelection(installation, routing, data, c.sql, c.bounds);
            ADD_FAILURE() << "ended: " << c.sql.toStdString();
        } catch (const Error& e) {
            // Both bounds report the same error number.
            EXPECT_EQ(e.number(), ErrDatabaseTimeLimit) << c.sql.toStdString();
        }
    }
    // The same endless source passes under the first case's bounds once LIMIT ends it after the
    // rows 1, 2 and 3. The second bound of 0 therefore does not refuse a selection by itself. The
    // column named x is found as X.
    const db::Rows within =
        readSelection(installation, routing, data,
                      QStringLiteral("SELECT x FROM ") + endless + QStringLiteral(" LIMIT 3"), {1 << 20, 0});
    ASSERT_EQ(within.size(), 3u);
    EXPECT_EQ(within[2].value(QStringLiteral("X")).toInt(), 3);
}

// The second argument of shortNumberText is the most decimals kept, and closing zeros are dropped:
// 2600.004 is cut to 2600.00 and written as 2600.
TEST(ExchangeFiles, NumbersWithFullPrecisionAndNoExponent) {
    EXPECT_EQ(coordinateText(2000), QStringLiteral("2000"));
    EXPECT_EQ(coordinateText(-83.01), QStringLiteral("-83.01"));
    EXPECT_EQ(coordinateText(1e-7), QStringLiteral("0.0000001"));
    EXPECT_EQ(coordinateText(760512.123456789), QStringLiteral("760512.123456789"));
    EXPECT_EQ(shortNumberText(2600.004, 2), QStringLiteral("2600"));
    EXPECT_EQ(shortNumberText(1320.5, 2), QStringLiteral("1320.5"));
}

TEST(DeadHeadLines, StopsOffTheNetworkAndPairsWithoutAPath) {
    const geo::StreetPlace somewhere{};
    const std::vector<DeadHeadStop> destinations = {
        {"12", somewhere}, {"13", std::nullopt}, {"14", somewhere}};
    const std::vector<DeadHeadStop> ends = {
        {"345", somewhere}, {"13", std::nullopt}, {"14", somewhere}, {"99", std::nullopt}};
    // One travel for each end that has a place, in the order of the ends: the first belongs to 345
    // and the second to 14. Stops 13 and 99 have no place and take no entry, so matching by plain
    // index would give 14's travel to 13.
    const std::vector<geo::Travel> fromTwelve = {{true, 90, 0.75 * 5280}, {false, 0, 0}};

    const DeadHeadLines twelve = deadHeadLinesOfDestination(destinations[0], ends, fromTwelve);
    // A pair without a path and a pair with an unplaced end look the same: -180 in the seconds, -3
    // in the miles.
    EXPECT_EQ(twelve.seconds, (QStringList{"12,345,90", "12,13,-180", "12,14,-180", "12,99,-180"}));
    EXPECT_EQ(twelve.miles, (QStringList{"12,345,0.75", "12,13,-3", "12,14,-3", "12,99,-3"}));

    // An unplaced destination gets a single line in place of one for each end, and needs no
    // travels.
    const DeadHeadLines thirteen = deadHeadLinesOfDestination(destinations[1], ends, {});
    EXPECT_EQ(thirteen.seconds, QStringList{"13,NONE FOUND,0"});
    EXPECT_EQ(thirteen.miles, QStringList{"13,NONE FOUND,0"});

    const DeadHeadLines fourteen =
        deadHeadLinesOfDestination(destinations[2], ends, {{true, 60, 5280}, {true, 0, 0}});
    // Index 2 is the pair of 14 with itself. A travel that was found with zero cost is written as
    // 0, not as a missing path.
    EXPECT_EQ(fourteen.seconds[2], QStringLiteral("14,14,0"));

    // 13 has its line as a destination already; 99 gets one.
    const DeadHeadLines unplaced = deadHeadLinesOfUnplacedEnds(destinations, ends);
    EXPECT_EQ(unplaced.seconds, QStringList{"99,NONE FOUND,0"});
}
