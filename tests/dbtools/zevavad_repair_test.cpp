// Zevavad and Repair on the demo district: what each file, copy and stamp holds after a run that
// worked, and after a step that failed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dbtools/repair/repair_window.h"
#include "dbtools/shared/start_options.h"
#include "dbtools/zevavad/zevavad_window.h"
#include "tests/dbtools/dbtools_fixture.h"
#include "tests/dbtools/maintenance_desk.h"
#include "tests/support/widget_driving.h"

using namespace zv;
using namespace zv::dbtools;
using namespace zv::dbtools::test;

namespace {

const QString Today = QStringLiteral("9/2/2025");  // the fake clock's

// The desk is declared before the window because the window is built on its context; members are
// destroyed in reverse order, so the window also goes first.
class ZevavadTest : public ::testing::Test {
public:
    MaintenanceDesk desk{zevavadOptions()};
    ZevavadWindow window{desk.ctx};
    void SetUp() override { window.show(); }
};

// Keeps the same member order as ZevavadTest, for the same reason: the window uses the desk's
// context for as long as it lives.
class RepairTest : public ::testing::Test {
public:
    MaintenanceDesk desk{repairOptions()};
    RepairWindow window{desk.ctx};
    void SetUp() override { window.show(); }
};

}  // namespace

TEST_F(ZevavadTest, CompactsKeepsWholeCopiesAndStampsEachFileAgainAndAgain) {
    EXPECT_FALSE(desk.ctx.zivavid);  // closed while the window waits
    // The digests leave out SYSTEM, since the run writes its stamp there and the content would
    // otherwise differ after each successful run.
    const QString routing = contentDigest(desk.routingFile(), {"SYSTEM"});
    const QString trip = contentDigest(desk.tripFile(), {"SYSTEM"});
    for (int run = 0; run < 2; ++run) {  // the second run has the stamps' connections open before it
        zv::test::click(&window, "OK");
        EXPECT_EQ(MaintenanceDesk::status(&window), "Zevavadion completed.");
        EXPECT_TRUE(zv::test::enabled(&window, "OK"));
        EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
    }
    // Both copies must still match the digests taken before the first run, although the second run
    // made them again from files already compacted.
    EXPECT_EQ(contentDigest(desk.programFile("ZIVAVIDB4CMP.MDB"), {"SYSTEM"}), routing);
    EXPECT_EQ(contentDigest(desk.programFile("TRIPB4CMP.MDB"), {"SYSTEM"}), trip);
    EXPECT_EQ(contentDigest(desk.routingFile(), {"SYSTEM"}), routing);
    EXPECT_EQ(desk.stamp(desk.routingFile(), "LASTZEVAVAD").toString(), Today);
    EXPECT_EQ(desk.stamp(desk.tripFile(), "LASTZEVAVAD").toString(), Today);
    EXPECT_EQ(desk.endedWith, -1);
}

TEST_F(ZevavadTest, AnUntickedFileIsNeitherCopiedNorCompactedNorStamped) {
    // A known text stands in for an earlier copy, so that a copy made by mistake would show as a
    // changed file.
    QFile earlier(desk.programFile("ZIVAVIDB4CMP.MDB"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier copy");
    earlier.close();
    // This compares the file itself and not the digest without SYSTEM, because here even a new
    // stamp would be a fault.
    const QByteArray routing = fileHash(desk.routingFile());
    zv::test::click(&window, "ZivavidDatabase");
    EXPECT_FALSE(zv::test::ticked(&window, "ZivavidDatabase"));
    zv::test::click(&window, "TripDatabase");  // unticking the last ticks the other
    EXPECT_TRUE(zv::test::ticked(&window, "ZivavidDatabase"));
    // At this point only ZivavidDatabase is ticked. Unticking it as the last one ticks
    // TripDatabase again, so the run that follows handles the trip file alone.
    zv::test::click(&window, "ZivavidDatabase");
    zv::test::click(&window, "OK");
    EXPECT_EQ(MaintenanceDesk::status(&window), "Zevavadion completed.");
    EXPECT_EQ(fileHash(desk.routingFile()), routing);
    EXPECT_EQ(fileHash(desk.programFile("ZIVAVIDB4CMP.MDB")), fileHash(earlier.fileName()));
    // The demo district starts without a LASTZEVAVAD value, so Null shows that the run did not
    // stamp this file.
    EXPECT_TRUE(desk.stamp(desk.routingFile(), "LASTZEVAVAD").isNull());
    EXPECT_EQ(desk.stamp(desk.tripFile(), "LASTZEVAVAD").toString(), Today);
}

TEST_F(ZevavadTest, AFileWhoseCopyFailedIsLeftAloneAndTheRunDoesNotClaimToBeComplete) {
    // A folder where the copy belongs: the copy cannot be written.
    QDir().mkpath(desk.programFile("ZIVAVIDB4CMP.MDB/in the way"));
    const QByteArray routing = fileHash(desk.routingFile());
    zv::test::click(&window, "OK");
    // An empty status means that the box is hidden: the run neither claims completion nor leaves a
    // progress text standing.
    EXPECT_EQ(MaintenanceDesk::status(&window), "");
    EXPECT_TRUE(zv::test::enabled(&window, "OK"));
    EXPECT_TRUE(zv::test::enabled(&window, "Exitcmd"));
    ASSERT_EQ(desk.messages.shown().size(), 1u) << qPrintable(desk.shownMessages().join('\n'));
    EXPECT_EQ(desk.messages.shown().front().title, "CopyFile");
    EXPECT_TRUE(desk.messages.shown().front().text.contains("ZIVAVIDB4CMP.MDB"));
    // Without its copy the routing file must not be compacted, so it has to stay the same to the
    // byte.
    EXPECT_EQ(fileHash(desk.routingFile()), routing);
    EXPECT_TRUE(desk.stamp(desk.routingFile(), "LASTZEVAVAD").isNull());
    // The failure stays with its own file: the trip database is still handled and stamped.
    EXPECT_EQ(desk.stamp(desk.tripFile(), "LASTZEVAVAD").toString(), Today);
}

TEST_F(ZevavadTest, AKeptCopyTakesThePlaceOfALinkOfItsNameAndNeverWritesThroughIt) {
    // A link stands where a copy belongs.
    const QString elsewhere = desk.programFile("elsewhere.txt");
    QFile victim(elsewhere);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("not a database");
    victim.close();
    ASSERT_TRUE(QFile::link(elsewhere, desk.programFile("ZIVAVIDB4CMP.MDB")));
    // This link points at the live routing database. A copy written through it would replace the
    // routing data with the trip data, which the digest of the routing file below would show.
    ASSERT_TRUE(QFile::link(desk.routingFile(), desk.programFile("TRIPB4CMP.MDB")));
    const QString routing = contentDigest(desk.routingFile(), {"SYSTEM"});
    const QString trip = contentDigest(desk.tripFile(), {"SYSTEM"});
    zv::test::click(&window, "OK");
    EXPECT_EQ(MaintenanceDesk::status(&window), "Zevavadion completed.");
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_TRUE(victim.readAll() == "not a database") << "written through the link";
    EXPECT_EQ(contentDigest(desk.routingFile(), {"SYSTEM"}), routing) << "the trip copy went into it";
    for (const char* copy : {"ZIVAVIDB4CMP.MDB", "TRIPB4CMP.MDB"}) {
        // Equal content alone would not prove the point, since a link also reads as its target;
        // the name itself must now be a plain file.
        EXPECT_FALSE(QFileInfo(desk.programFile(copy)).isSymLink()) << copy;
    }
    EXPECT_EQ(contentDigest(desk.programFile("ZIVAVIDB4CMP.MDB"), {"SYSTEM"}), routing);
    EXPECT_EQ(contentDigest(desk.programFile("TRIPB4CMP.MDB"), {"SYSTEM"}), trip);
}

TEST_F(ZevavadTest, ASystemTableWithoutItsRowIsPassedOver) {
    {
        // The inner block ends the test's hold on this connection before OK is pressed, so that it
        // does not stand in the way of the run.
        auto db = db::Connection::open(desk.routingFile(), db::OpenMode::ReadWrite, db::Links::Leave);
        db->execute("DELETE FROM SYSTEM");
    }
    zv::test::click(&window, "OK");
    EXPECT_EQ(MaintenanceDesk::status(&window), "Zevavadion completed.");
    auto db = db::Connection::open(desk.routingFile(), db::OpenMode::ReadOnly, db::Links::Leave);
    // Stamping must not insert a row to have something to write in: a table that was empty stays
    // empty.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM main.SYSTEM").toInt(), 0);
    EXPECT_EQ(desk.endedWith, -1);
}

TEST_F(ZevavadTest, ExitStartsTheMenuWithTheUserIdAsReceived) {
    // This replaces the id set by the desk. The spaces around it show whether the id is trimmed on
    // its way to the menu.
    desk.ctx.userId = QStringLiteral(" ADMIN ");
    zv::test::click(&window, "Exitcmd");
    ASSERT_EQ(desk.programs.started.size(), 1u);
    EXPECT_EQ(desk.programs.started.front().program, "Hubmenu");
    EXPECT_EQ(desk.programs.started.front().arguments, QStringList{" ADMIN "});
    EXPECT_FALSE(window.isVisible());
}

TEST_F(RepairTest, RepairsStampsAndKeepsNoCopy) {
    // An empty name gives the program folder itself. The listing comes sorted by name, so the two
    // lists can be compared directly, and a copy left behind would show as an extra entry.
    const QStringList before = QDir(desk.programFile("")).entryList(QDir::Files);
    const QString routing = contentDigest(desk.routingFile(), {"SYSTEM"});
    zv::test::click(&window, "OK");
    EXPECT_EQ(MaintenanceDesk::status(&window), "Repairs completed.");
    EXPECT_TRUE(desk.messages.shown().empty()) << qPrintable(desk.shownMessages().join('\n'));
    EXPECT_EQ(desk.stamp(desk.routingFile(), "LASTREPAIR").toString(), Today);
    EXPECT_EQ(desk.stamp(desk.tripFile(), "LASTREPAIR").toString(), Today);
    EXPECT_EQ(contentDigest(desk.routingFile(), {"SYSTEM"}), routing);
    EXPECT_EQ(QDir(desk.programFile("")).entryList(QDir::Files), before);
}

TEST_F(RepairTest, ADamagedFileThatCannotBeMendedIsReportedKeptAndNotStamped) {
    damagePage(desk.routingFile(), leafPage(desk.routingFile(), "STUDENT"));
    // The hash is taken after the damage, so the test asks for the damaged file exactly as it was
    // found, not half mended or replaced.
    const QByteArray damaged = fileHash(desk.routingFile());
    zv::test::click(&window, "OK");
    EXPECT_EQ(MaintenanceDesk::status(&window), "");
    EXPECT_TRUE(zv::test::enabled(&window, "OK"));
    // An ASSERT, because front() on an empty list below would be undefined.
    ASSERT_FALSE(desk.messages.shown().empty());
    EXPECT_EQ(desk.messages.shown().front().title, "RepairDatabase");
    EXPECT_TRUE(desk.messages.shown().front().text.contains(desk.routingFile()))
        << qPrintable(desk.messages.shown().front().text);
    EXPECT_EQ(fileHash(desk.routingFile()), damaged);
    // One file that cannot be mended does not keep the other from being repaired and stamped.
    EXPECT_EQ(desk.stamp(desk.tripFile(), "LASTREPAIR").toString(), Today);
}

TEST_F(RepairTest, ExitStartsTheMenuWithoutAUserId) {
    zv::test::click(&window, "Exitcmd");
    ASSERT_EQ(desk.programs.started.size(), 1u);
    EXPECT_EQ(desk.programs.started.front().program, "Hubmenu");
    // The desk did set a user id in the context, so an empty list shows that Repair leaves it out,
    // where Zevavad passes it on.
    EXPECT_TRUE(desk.programs.started.front().arguments.isEmpty());
}
