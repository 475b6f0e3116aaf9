// A new installation: its folders, files, installed rows, links, settings and permissions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "installation/installer.h"
#include "installation/users.h"
#include "platform/db/database.h"
#include "platform/system/error.h"
#include "platform/system/ini_file.h"
#include "signon/menu_items.h"
#include "tests/support/installation_fixture.h"

namespace zv::install {
namespace {

// Creates installations in temporary folders and reads them back through new database connections,
// settings loads and file checks, so the tests judge what lies on disk. The first case calls
// createInstallation itself, the next two take a ready one from test::TempInstallation, and the
// last tries createInstallation on folders that are already in use. Each test has its own folder,
// so their order does not matter and rows added in one are not seen in another. count runs a
// single-value statement through scalar and gives it as a 64-bit number.
qint64 count(db::Connection& db, const char* sql) {
    return db.scalar(db::Sql(sql)).toLongLong();
}

TEST(Installation, CreatesTheSevenFilesWithTheirInstalledRows) {
    QTemporaryDir tmp;
    const Layout layout = createInstallation(tmp.path() + QStringLiteral("/district"));
    // The loop follows databaseFiles(), so a file added to that list is checked here without a
    // change. SQLite gives a new file user_version 0, which is how a file that was made but never
    // stamped with its schema shows up.
    for (const DatabaseFileInfo& info : databaseFiles()) {
        auto db = db::Connection::open(layout.database(info.file));
        EXPECT_EQ(db->scalar("PRAGMA user_version").toInt(), SchemaVersion) << info.fileName;
    }
    auto routing = db::Connection::open(layout.database(DatabaseFile::Routing));
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM SYSTEM"), 1);
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM DISTRICT"), 1);
    EXPECT_EQ(routing->scalar("SELECT MATCHPREF_SPELLWEIGHT FROM DISTRICT").toInt(), 80);
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM STOPTYPE WHERE ACTIVE = 1"), 4);
    // SQLite's = heeds case unless the column has another collation, so lower case in the literal
    // tests the column's own collation, not the installed row alone.
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM ELIGIBILITY WHERE ELIGIBILITY = 'walkzone'"), 1)
        << "codes compare without regard to case";
    EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'"), 5);
    // The defaults that writers rely on when they insert only the key.
    routing->execute("INSERT INTO STOP_RIDEKIND (INT_STOPID) VALUES (7)");
    // The query has no key or order, so it lands on the row just inserted only because the table
    // is installed empty; a row installed there would call for a WHERE.
    const db::Row sr = *routing->firstRow("SELECT * FROM STOP_RIDEKIND");
    EXPECT_EQ(sr.integer(QStringLiteral("NUM_STUDENTS")), 0);
    EXPECT_EQ(sr.integer(QStringLiteral("UPDATE_TIME")), 1);
    routing->execute("INSERT INTO RUN (RUN) VALUES ('R1')");
    // Unlike the two columns above, which default to numbers, a route left out of the insert must
    // stay null.
    EXPECT_TRUE(routing->firstRow("SELECT INT_ROUTEID FROM RUN")->isNull(QStringLiteral("INT_ROUTEID")));

    auto work = db::Connection::open(layout.database(DatabaseFile::Work));
    EXPECT_EQ(count(*work, "SELECT COUNT(*) FROM StartEnd"), 1);
    EXPECT_EQ(count(*work, "SELECT COUNT(*) FROM BACKUP WHERE BackupPath IS NULL"), 1);
    EXPECT_EQ(count(*work, "SELECT COUNT(*) FROM RUNLOG_ACTIVITY_CODES"), 5);
    // The IN list limits the count to these three names, so further sort fields can be installed
    // without failing this check, while the plain counts around it are exact.
    EXPECT_EQ(
        count(*work, "SELECT COUNT(*) FROM RUNSORTLIST WHERE SORTFIELD IN ('StartTime', 'EndTime', 'Run')"),
        3);

    auto trip = db::Connection::open(layout.database(DatabaseFile::Trip));
    EXPECT_EQ(count(*trip, "SELECT COUNT(*) FROM EMPTYPE"), 2);
    EXPECT_EQ(count(*trip, "SELECT COUNT(*) FROM SYSTEM"), 1);

    auto reports = db::Connection::open(layout.database(DatabaseFile::ReportCatalogue));
    EXPECT_EQ(count(*reports, "SELECT COUNT(*) FROM RptProfile WHERE Standard = 1"), 20);
    // Counts the profiles with no enrolment for the product, standard or not. An empty RptProfile
    // would give 0 as well, which the count of 20 above rules out.
    EXPECT_EQ(count(*reports,
                    "SELECT COUNT(*) FROM RptProfile p WHERE NOT EXISTS "
                    "(SELECT 1 FROM RptEnroll e WHERE e.ID = p.ID AND e.Product = 'Zivavid')"),
              0);
    EXPECT_TRUE(QFileInfo(layout.reportsFolder()).isDir());

    auto users = db::Connection::open(layout.database(DatabaseFile::Users));
    EXPECT_EQ(count(*users, "SELECT COUNT(*) FROM VORDU"), 0) << "no user is built in";
    const QStringList codes = rightCodes(*users);
    for (const char* code : {"RTG150", "RTG220", "RTG270", "VJM720"}) {
        EXPECT_TRUE(codes.contains(QLatin1String(code))) << code;
    }
    // A new entry in signon::menuItems() needs its right code installed in the Users file too, or
    // it fails here by name.
    for (const signon::MenuItem& item : signon::menuItems()) {
        EXPECT_TRUE(codes.contains(QLatin1String(item.rightCode))) << item.rightCode;
    }
}

// Rows go in through the file that owns the table and are read back from the others: EMPLOYEE is
// filled in Trip and seen from Routing and Work, STUDENT is filled in Routing and seen from Work.
// Each block drops its connection before the next file is opened, so the row can only come from
// the file.
TEST(Installation, LinksReachTheOtherFiles) {
    test::TempInstallation inst;
    {
        auto trip = db::Connection::open(inst.path(DatabaseFile::Trip));
        trip->execute("INSERT INTO EMPLOYEE (FIRSTNAME, LASTNAME) VALUES ('ANNA', 'BERG')");
    }
    {
        auto routing = db::Connection::open(inst.path(DatabaseFile::Routing));
        routing->execute("INSERT INTO STUDENT (STUID, LASTNAME, FIRSTNAME) VALUES ('1', 'BERG', 'ANNA')");
        EXPECT_EQ(count(*routing, "SELECT COUNT(*) FROM EMPLOYEE"), 1);
        // Trip has a SYSTEM table with one row of its own, so with the links in place the plain
        // name must still give a single row.
        EXPECT_EQ(routing->scalar("SELECT COUNT(*) FROM SYSTEM").toInt(), 1);
    }
    auto work = db::Connection::open(inst.path(DatabaseFile::Work));
    EXPECT_EQ(count(*work, "SELECT COUNT(*) FROM EMPLOYEE"), 1);
    EXPECT_EQ(count(*work, "SELECT COUNT(*) FROM STUDENT"), 1);
    EXPECT_EQ(count(*work, "SELECT \"Count\" FROM Qry_PUPILSYNC_DupFirstLast"), 1);
    for (const db::Connection::Link& link : work->links()) {
        EXPECT_TRUE(link.path.startsWith(inst.configDir())) << "a copied installation links its own files";
    }
}

TEST(Installation, SettingsTemplatesAndPermissions) {
    test::TempInstallation inst;
    const sys::IniFile ini = sys::IniFile::load(inst.settingsFile());
    // Folders are compared as exact text, closing slash included; the file checks below join
    // folder and name without adding one.
    EXPECT_EQ(ini.value(QStringLiteral("AppPaths"), QStringLiteral("datapath")), inst.folder(Folder::Data));
    EXPECT_EQ(ini.value(QStringLiteral("AppPaths"), QStringLiteral("progpath")),
              inst.folder(Folder::Program));
    EXPECT_EQ(ini.value(QStringLiteral("AppPaths"), QStringLiteral("QORpath")), inst.folder(Folder::Product));
    EXPECT_EQ(ini.value(QStringLiteral("AppSettings"), QStringLiteral("ERRORHANDLING")),
              QStringLiteral("True"));
    EXPECT_EQ(ini.value(QStringLiteral("WebAppPaths"), QStringLiteral("MapDatapath")),
              inst.folder(Folder::Map));
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("FromLeft")),
              QStringLiteral("LFROMADD"));
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("MinScore")), QStringLiteral("60"));

    const sys::IniFile dsn = sys::IniFile::load(inst.layout().dataSourceFile(RoutingDataSource));
    // A data source file left pointing elsewhere would send its ODBC readers to another
    // installation's data.
    EXPECT_EQ(dsn.value(QStringLiteral("ODBC"), QStringLiteral("DBQ")), inst.path(DatabaseFile::Routing));
    const sys::IniFile work = sys::IniFile::load(inst.layout().dataSourceFile(WorkDataSource));
    EXPECT_EQ(work.value(QStringLiteral("ODBC"), QStringLiteral("DBQ")), inst.path(DatabaseFile::Work));

    for (const char* name :
         {"RunsOrg.txt", "RunDoneOrg.txt", "ValDoneOrg.txt", "BndryResOrg.Txt", "BndryDoneOrg.Txt"}) {
        const QFileInfo file(inst.folder(Folder::Program) + QLatin1String(name));
        // QFileInfo gives size 0 for a missing file too, so the size check means something only
        // together with isFile. The mixed .txt and .Txt endings matter where the file system heeds
        // case.
        EXPECT_TRUE(file.isFile()) << name;
        EXPECT_EQ(file.size(), 0) << name;
    }
    for (const char* name :
         {"stops.avl", "students.avl", "school.avl", "arun.avl", "runstop.avl", "closedstreets.avl",
          "manyerr.avl", "longerr.avl", "bellerror.avl", "handierr.avl", "righterr.avl"}) {
        QFile file(inst.folder(Folder::Program) + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(file.readAll().contains("color=#")) << name;
    }

    // Qt also reports what the current user may do, in separate flags, so permissions are masked
    // before they are compared. ExeOwner is in neither mask: the folder needs it to be entered,
    // and for the folder and the settings file only the absence of group and other rights is
    // checked. The Users file must in addition be readable and writable by its owner.
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(inst.configDir()).permissions() & others, 0);
    EXPECT_EQ(QFileInfo(inst.path(DatabaseFile::Users)).permissions() & (owner | others), owner);
    EXPECT_EQ(QFileInfo(inst.settingsFile()).permissions() & others, 0);
}

TEST(Installation, NeverWritesOverAFolderThatHoldsSomething) {
    QTemporaryDir tmp;
    QFile keep(tmp.path() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("keep me");
    // Closing flushes the text, so the folder holds a finished file before the installer looks at
    // it.
    keep.close();
    try {
        createInstallation(tmp.path());
        FAIL() << "an installation was made in a folder with a file";
    } catch (const Error& e) {
        // The wording is checked because createInstallation could throw the same Error type for
        // another reason, which would not prove that the folder's contents were noticed.
        EXPECT_TRUE(e.description().contains(QLatin1String("not empty"))) << e.description().toStdString();
    }
    // The refusal has to come before the first folder or file is made, so notes.txt is still the
    // only entry.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("notes.txt")});

    // An existing installation is refused as well, and stays as it was.
    test::TempInstallation inst;
    EXPECT_THROW(createInstallation(inst.configDir()), Error);
    // Finding STUDENT shows that the refused call did not put an empty database in place of the
    // old one.
    EXPECT_TRUE(db::Connection::open(inst.path(DatabaseFile::Routing))->hasTable(QStringLiteral("STUDENT")));
}

}  // namespace
}  // namespace zv::install
