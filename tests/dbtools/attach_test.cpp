// Attach on the demo district: the files named are checked before anything is written, and then the
// settings, the links and the data source all point at them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "dbtools/attach/attach_window.h"
#include "dbtools/shared/start_options.h"
#include "foundation/settings.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "tests/dbtools/dbtools_fixture.h"
#include "tests/dbtools/maintenance_desk.h"
#include "tests/support/widget_driving.h"

using namespace zv;
using namespace zv::dbtools;
using namespace zv::dbtools::test;

namespace {

// Presses the window's Attach button with copies of the two databases in a second folder, and
// judges the outcome from outside: the ini file, the data source file and the rows reached through
// the links. The copied field-trip file has fewer employees than the old one, so a row count tells
// which of the two a link leads to. A success must turn settings, links and data source to the new
// folder together. A refusal or a failed write must leave them as they were, which is checked by
// file hashes and row counts taken beforehand.
class AttachTest : public ::testing::Test {
public:
    // The desk has to be declared first: members are built in the order of declaration, and the
    // window and both paths below use it. The window is also destroyed before the desk it refers
    // to.
    MaintenanceDesk desk{attachOptions()};
    AttachWindow window{desk.ctx};
    // Ends in a slash because file names are appended directly and the stored folder settings are
    // compared with it as it stands. The space in the name tests that paths with spaces work.
    QString moved = desk.inst->configDir() + "/moved files/";
    QString dataSource = dataSourcePath(desk.ctx.paths.configDir, QString::fromLatin1(RoutingDataSource));

    void SetUp() override {
        window.show();
        QDir().mkpath(moved);
        ASSERT_TRUE(QFile::copy(desk.tripFile(), moved + "Trip.mdb"));
        ASSERT_TRUE(QFile::copy(desk.routingFile(), moved + "Zivavid.mdb"));
        // The moved field-trip file differs, so that a link to it can be told from one to the old file.
        auto trip = db::Connection::open(moved + "Trip.mdb", db::OpenMode::ReadWrite, db::Links::Leave);
        // Deletes the rows with an even rowid: of rowids 1 to 4, 1 and 3 stay.
        trip->execute("DELETE FROM EMPLOYEE WHERE rowid % 2 = 0");
    }
    QString setting(const QString& key) const {
        // Loads the file again on each call, so it shows what is on disk and not what the context
        // holds in memory. A missing key gives an empty string, which then fails the comparison.
        return sys::IniFile::load(desk.ctx.paths.iniFile).valueOr("AppPaths", key, {});
    }
    // Counts the employees as the work database sees them, so the result depends on where its link
    // leads. The connection is opened anew on each call to follow the link as it stands after a
    // press.
    qint64 employeesThroughWork() const {
        auto work = db::Connection::open(desk.workFile(), db::OpenMode::ReadOnly);
        return work->scalar("SELECT count(*) FROM EMPLOYEE").toLongLong();
    }
    // Counts the rows of the named file itself, as the measure for the count made through a link.
    qint64 employeesIn(const QString& file) const {
        auto db = db::Connection::open(file, db::OpenMode::ReadOnly, db::Links::Leave);
        return db->scalar("SELECT count(*) FROM EMPLOYEE").toLongLong();
    }
    void attach(const QString& trip, const QString& routing) {
        zv::test::type(&window, "TripPath", trip);
        zv::test::type(&window, "ZivavidPath", routing);
        zv::test::click(&window, "Attach");
    }
};

}  // namespace

TEST_F(AttachTest, PointsTheSettingsTheLinksAndTheDataSourceAtTheNamedFiles) {
    EXPECT_EQ(zv::test::text(&window, "TripPath"), desk.ctx.paths.productPath + "Trip.mdb");
    // If both files had the same number of employees, the comparisons after the attach would hold
    // even for a link to the old file.
    ASSERT_NE(employeesIn(moved + "Trip.mdb"), employeesThroughWork());
    // Typed relative to the working folder, the paths are made whole.
    const QString previous = QDir::currentPath();
    // The working folder belongs to the whole process, so it is put back after the loop. The loop
    // uses only EXPECT, so a failed check in it still reaches that line.
    QDir::setCurrent(moved);
    // The second press meets settings and links that already point at the named files and must
    // succeed in the same way.
    for (int press = 0; press < 2; ++press) {
        attach("Trip.mdb", moved + "Zivavid.mdb");
        EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
        EXPECT_EQ(MaintenanceDesk::status(&window, "Status"),
                  "Q.O.R. Zivavid Software now attached to databases!");
    }
    QDir::setCurrent(previous);
    EXPECT_EQ(zv::test::text(&window, "TripPath"), moved + "Trip.mdb");
    EXPECT_EQ(setting("QORpath"), moved);
    EXPECT_EQ(setting("datapath"), moved);
    EXPECT_EQ(setting("progpath"), desk.ctx.paths.progPath);  // the rest of the file as it was
    EXPECT_EQ(dataSourceFile(desk.ctx.paths.configDir, QString::fromLatin1(RoutingDataSource)),
              moved + "Zivavid.mdb");
    EXPECT_EQ(employeesThroughWork(), employeesIn(moved + "Trip.mdb"));
    // The routing database reaches EMPLOYEE through a link of its own, which has to follow as
    // well; one still leading to the old field-trip file would give the larger count.
    auto routing = db::Connection::open(moved + "Zivavid.mdb", db::OpenMode::ReadOnly);
    EXPECT_EQ(routing->scalar("SELECT count(*) FROM EMPLOYEE").toLongLong(), employeesIn(moved + "Trip.mdb"));
    EXPECT_EQ(desk.ctx.paths.dataPath, moved);  // read again
}

TEST_F(AttachTest, TheFilesItOffersAreFoundWhateverTheirCase) {
    zv::test::click(&window,
                    "Attach");  // "Trip.mdb" and "Zivavid.mdb", where the files are trip.mdb and zivavid.mdb
    EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
    EXPECT_EQ(MaintenanceDesk::status(&window, "Status"),
              "Q.O.R. Zivavid Software now attached to databases!");
    // What gets stored is the name the file has on disk, not the spelling offered in the box.
    EXPECT_EQ(dataSourceFile(desk.ctx.paths.configDir, QString::fromLatin1(RoutingDataSource)),
              desk.routingFile());
}

TEST_F(AttachTest, EveryRefusalComesBeforeAnythingIsWritten) {
    QFile text(moved + "text/Trip.mdb");
    QDir().mkpath(moved + "text");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // A file with the right name that exists but is no database, so it passes the name and
    // existence checks and fails on opening.
    text.write(QByteArray(4096, 't'));
    text.close();
    QDir().mkpath(moved + "bare");
    // A real database, but with a single table that has one made-up column. It is refused as well,
    // so being readable as a database is not enough.
    db::Connection::create(moved + "bare/Zivavid.mdb")->executeScript("CREATE TABLE STOP (A INTEGER)");
    // Hashes taken once before the loop and compared once after it: a write in any of the cases
    // would show at the end.
    const QByteArray ini = fileHash(desk.ctx.paths.iniFile);
    const QByteArray source = fileHash(dataSource);
    const QByteArray work = fileHash(desk.workFile());

    // Each row passes the checks before the one it names. The file routing.mdb does not exist, yet
    // the complaint is about its name, so names are judged before existence. TRIP.MDB in capitals
    // passes the name check and is refused only because its folder is missing.
    const struct {
        QString trip;
        QString routing;
        const char* title;
    } cases[] = {
        {moved + "Other.mdb", moved + "Other.mdb",
         "Wrong Field Trip Database File Name"},  // the first check only
        {moved + "Trip.mdb", moved + "routing.mdb", "Wrong Zivavid Database File Name"},
        {moved + "gone/TRIP.MDB", moved + "Zivavid.mdb", "Can't Find Field Trip Database"},
        {moved + "Trip.mdb", moved + "gone/zivavid.MDB", "Can't Find Zivavid Database"},
        {moved + "text/Trip.mdb", moved + "Zivavid.mdb", "Can't Open Field Trip Database"},
        {moved + "Trip.mdb", moved + "bare/Zivavid.mdb", "Can't Open Zivavid Database"},
        {"", "", "Wrong Field Trip Database File Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Without this the messages of earlier cases would add up and the count of one would fail
        // from the second case on.
        desk.messages.clear();
        attach(c.trip, c.routing);
        ASSERT_EQ(desk.messages.shown().size(), 1u);
        EXPECT_EQ(desk.messages.shown().front().title, c.title);
        EXPECT_EQ(MaintenanceDesk::status(&window, "Status"), "");
    }
    EXPECT_EQ(fileHash(desk.ctx.paths.iniFile), ini);
    EXPECT_EQ(fileHash(dataSource), source);
    EXPECT_EQ(fileHash(desk.workFile()), work);
}

TEST_F(AttachTest, ARealTableWhereALinkBelongsIsNeverDropped) {
    {
        // The inner block closes this connection before the button is pressed, so that the window
        // does not meet the work file held open by the test.
        auto work = db::Connection::open(desk.workFile(), db::OpenMode::ReadWrite, db::Links::Leave);
        work->executeScript("CREATE TABLE STUDENT (INT_STUID INTEGER); INSERT INTO STUDENT VALUES (7);");
    }
    const QByteArray ini = fileHash(desk.ctx.paths.iniFile);
    attach(moved + "Trip.mdb", moved + "Zivavid.mdb");
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown().front().title, "Table In The Way");
    EXPECT_TRUE(desk.messages.shown().front().text.contains("STUDENT"));
    EXPECT_EQ(fileHash(desk.ctx.paths.iniFile), ini);
    auto work = db::Connection::open(desk.workFile(), db::OpenMode::ReadOnly, db::Links::Leave);
    // The prefix main reads the table stored in the work file itself, whatever other table of that
    // name the connection may see. The 7 inserted above proves that the table and its row are
    // still there.
    EXPECT_EQ(work->scalar("SELECT INT_STUID FROM main.STUDENT").toInt(), 7);
}

TEST_F(AttachTest, AWriteThatFailsPutsBackWhatWasWritten) {
    // The data source cannot be written: a folder stands in its place.
    QFile::remove(dataSource);
    // The folder is not empty, so neither renaming a file over it nor a plain removal of an empty
    // folder can clear the way.
    QDir().mkpath(dataSource + "/in the way");
    const QByteArray ini = fileHash(desk.ctx.paths.iniFile);
    const qint64 before = employeesThroughWork();
    attach(moved + "Trip.mdb", moved + "Zivavid.mdb");
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    EXPECT_EQ(desk.messages.shown().front().title, "Attach Failed");
    EXPECT_EQ(MaintenanceDesk::status(&window, "Status"), "");
    EXPECT_EQ(fileHash(desk.ctx.paths.iniFile), ini);
    // The links are compared by what they reach and not by a hash of the work file: writing a link
    // and putting it back may change the bytes of the file without changing its meaning.
    EXPECT_EQ(employeesThroughWork(), before);
}

TEST_F(AttachTest, AFolderNameWithALineBreakIsRefusedAndTheSettingsStayReadable) {
    // A line of its own in route.ini would garble the file, or set a key of its own choosing, and no
    // program could start again.
    const QString odd = desk.inst->configDir() + "/two\n[AppSettings]\nERRORHANDLING=False/";
    ASSERT_TRUE(QDir().mkpath(odd));
    // Proper copies under the expected names, so that the checks of name, existence and content
    // have nothing to object to and the line break alone decides.
    ASSERT_TRUE(QFile::copy(moved + "Trip.mdb", odd + "Trip.mdb"));
    ASSERT_TRUE(QFile::copy(moved + "Zivavid.mdb", odd + "Zivavid.mdb"));
    const QByteArray ini = fileHash(desk.ctx.paths.iniFile);
    const QByteArray source = fileHash(dataSource);
    const qint64 before = employeesThroughWork();
    // Chosen with the Browse buttons: a line break is not typed.
    desk.chosen.answer(odd + "Trip.mdb");
    // The answers are queued in the order of the clicks below, field-trip file first.
    desk.chosen.answer(odd + "Zivavid.mdb");
    zv::test::click(&window, "Trip_Browse");
    zv::test::click(&window, "Zivavid_Browse");
    // Makes sure the line break reached the box; had the box dropped it, the refusal below would
    // be tested with another path.
    ASSERT_EQ(zv::test::text(&window, "TripPath"), odd + "Trip.mdb");
    ASSERT_EQ(desk.chosen.asked.size(), 2u);
    EXPECT_EQ(desk.chosen.asked[0].title, "Field Trip Database File (Trip.mdb) Selection");
    EXPECT_EQ(desk.chosen.asked[1].title, "Zivavid Database File (Zivavid.mdb) Selection");
    EXPECT_TRUE(desk.chosen.asked[1].filter.startsWith("Shape files (*.mdb)"))
        << qPrintable(desk.chosen.asked[1].filter);
    zv::test::click(&window, "Attach");
    ASSERT_EQ(desk.messages.shown().size(), 1u);
    // The same title as for a write that fails, not one of the titles of the earlier checks, so
    // the message text has to tell the reason.
    EXPECT_EQ(desk.messages.shown().front().title, "Attach Failed");
    EXPECT_TRUE(desk.messages.shown().front().text.contains("line break"))
        << qPrintable(desk.shownMessages().join(""));
    EXPECT_EQ(fileHash(desk.ctx.paths.iniFile), ini);
    EXPECT_EQ(fileHash(dataSource), source);
    EXPECT_EQ(employeesThroughWork(), before);
    EXPECT_NO_THROW(sys::IniFile::load(desk.ctx.paths.iniFile));
}
