// Each maintenance program killed at many points of its work, as a power cut or a crash would stop it:
// every database is whole afterwards, holds all its old contents or all its new ones, and the program
// then does its work to the end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "foundation/settings.h"
#include "installation/layout.h"
#include "platform/db/database.h"
#include "platform/db/snapshot.h"
#include "platform/system/ini_file.h"
#include "tests/dbtools/dbtools_fixture.h"
#include "tests/support/installation_fixture.h"

using namespace zv;
using namespace zv::dbtools::test;

namespace {

// The text is looked for anywhere in the driver's standard output. {"zevavad", "Preparing
// Zivavid", 5} kills the program about 5 ms after the test has seen that text, which is slightly
// later than when it was printed.
struct KillPoint {
    const char* program;
    const char* after;  // the output line after which the kill comes
    int delayMs;        // and how long after it
};

// gtest finds this function by the argument's type and uses it in failure messages, where it would
// otherwise print the raw bytes of the struct.
void PrintTo(const KillPoint& point, std::ostream* out) {
    *out << point.program << " killed " << point.delayMs << " ms after \"" << point.after << "\"";
}

// Every kill point gets its own new installation, so what one kill leaves behind cannot affect the
// next. run starts the driver with or without a kill, and the expect methods then judge the files
// against the digests taken in SetUp.
class KillTest : public ::testing::TestWithParam<KillPoint> {
public:
    void SetUp() override {
        inst->select();
        // Enough rows that the work takes a while, and rows deleted, so that compacting has work.
        for (const QString& file : {routing(), trip()}) {
            auto db = db::Connection::open(file, db::OpenMode::ReadWrite, db::Links::Leave);
            const int rows = file == routing() ? 120000 : 30000;
            // Every third row is deleted again: of 120000 rows in the routing file 80000 stay, and
            // of 30000 in the trip file 20000. The text is random, so contents differ on every run
            // and can only be compared with digests taken after this step.
            db->executeScript(
                QStringLiteral("CREATE TABLE BULK (ID INTEGER PRIMARY KEY, LINE TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                               "i < %1) INSERT INTO BULK (LINE) SELECT printf('%d %s', i, "
                               "hex(randomblob(24))) FROM n;"
                               "DELETE FROM BULK WHERE ID % 3 = 0;")
                    .arg(rows));
        }
        for (const QString& file : files()) {
            before[file] = contentDigest(file, {"SYSTEM"});
        }
    }

    QString routing() const { return inst->path(install::DatabaseFile::Routing); }
    QString trip() const { return inst->path(install::DatabaseFile::Trip); }
    QString work() const { return inst->path(install::DatabaseFile::Work); }
    QString prog(const QString& name) const { return inst->folder(install::Folder::Program) + name; }
    QStringList files() const { return {routing(), trip(), work()}; }

    // Runs the driver; with `point`, kills it once the line has come and the delay passed.
    bool run(const QStringList& arguments, const KillPoint* point) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the driver at this test's own configuration folder; the offscreen platform lets
        // Qt run without a display.
        env.insert(QStringLiteral("ZIVAVID_CONFIG_DIR"), inst->configDir());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        // Kept apart so that text on the error channel can neither trigger the kill nor count as
        // "finished".
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dbtools_driver"), arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
        QByteArray output;
        const QDeadlineTimer deadline(120000);
        bool triggered = false;
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            process.waitForReadyRead(5);
            // Output is gathered and searched as a whole because a line may arrive in pieces. If
            // the program ends before the text comes, the loop stops without a trigger and nothing
            // is killed.
            output += process.readAllStandardOutput();
            if (point != nullptr && output.contains(point->after)) {
                triggered = true;
                break;
            }
        }
        if (triggered) {
            if (point->delayMs > 0) {
                // Waiting for the end serves as the delay and returns early if the program is done
                // sooner. With a delay of 0 the kill follows at once.
                process.waitForFinished(point->delayMs);
            }
            // On Unix this sends SIGKILL, which the program cannot catch, so none of its own
            // cleanup runs.
            process.kill();
        }
        process.waitForFinished(30000);
        // Picks up what was still in the pipe, so a "finished" printed just before the kill is
        // counted.
        output += process.readAllStandardOutput();
        const bool finished = output.contains("finished");
        if (point != nullptr) {
            ::testing::Test::RecordProperty("killed", finished ? "after the work" : "in mid-work");
        }
        // Only a run without a kill has to finish. With one, both outcomes are allowed, since a
        // fast machine may complete the work before the delay is over.
        if (point == nullptr) {
            EXPECT_TRUE(finished) << output.constData() << process.readAllStandardError().constData();
        }
        return finished;
    }

    void expectWhole(const QString& file) {
        EXPECT_TRUE(db::integrityProblemsOfFile(file).isEmpty())
            << qPrintable(file + ": " + db::integrityProblemsOfFile(file).join("; "));
    }
    // Both checks are needed: a sound file may hold the wrong rows, and matching rows say nothing
    // about a broken index.
    void expectUnchanged() {
        for (const QString& file : files()) {
            expectWhole(file);
            EXPECT_EQ(contentDigest(file, {"SYSTEM"}), before[file]) << qPrintable(file);
        }
    }

    std::unique_ptr<zv::test::TempInstallation> inst = zv::test::TempInstallation::demo(300);
    std::map<QString, QString> before;
};

}  // namespace

// Each branch has the same shape: kill the program at the point, check that the files are usable,
// then run it again without a kill and check the final result. The second run starts from whatever
// the killed one left behind.
TEST_P(KillTest, EveryDatabaseIsWholeAndAllOldOrAllNewAndTheWorkCanBeDoneAgain) {
    const KillPoint point = GetParam();
    const QString program = QString::fromLatin1(point.program);
    QStringList arguments{program};

    // Neither program changes any rows, so old and new contents are the same and a single set of
    // digests serves after both runs.
    if (program == "zevavad" || program == "repair") {
        run(arguments, &point);
        expectUnchanged();
        for (const char* copy : {"ZIVAVIDB4CMP.MDB", "TRIPB4CMP.MDB"}) {
            if (QFile::exists(prog(copy))) {  // a kept copy is whole or not there
                expectWhole(prog(copy));
            }
        }
        run(arguments, nullptr);
        expectUnchanged();
        return;
    }

    if (program == "backup") {
        run(arguments, nullptr);  // an earlier backup to be replaced; it stored its folder
        const QByteArray earlier = fileHash(prog("QORBACK.ZIP"));
        // The first backup wrote its folder into the work database, so the digest from SetUp no
        // longer applies to it.
        before[work()] = contentDigest(work(), {"SYSTEM"});
        run(arguments, &point);
        expectUnchanged();
        // The archive is the earlier one or a whole new one.
        if (fileHash(prog("QORBACK.ZIP")) != earlier) {
            // unzip -t reads every entry and checks its checksum, so an archive that was only
            // partly written gives an exit code other than 0.
            const ToolRun tested = runTool("unzip", {"-t", prog("QORBACK.ZIP")});
            EXPECT_EQ(tested.exitCode, 0) << qPrintable(tested.output);
        }
        run(arguments, nullptr);
        const ToolRun tested = runTool("unzip", {"-t", prog("QORBACK.ZIP")});
        EXPECT_EQ(tested.exitCode, 0) << qPrintable(tested.output);
        return;
    }

    if (program == "restore") {
        // An archive of changed copies, made by the stock tool; each file goes back to its own folder.
        const QString staging = prog("staging/");
        QDir().mkpath(staging);
        QFile::copy(routing(), staging + "Zivavid.mdb");
        QFile::copy(trip(), staging + "trip.mdb");
        for (const QString& copy : {staging + "Zivavid.mdb", staging + "trip.mdb"}) {
            // Makes the archived copies differ from the live files, so that old and restored
            // contents can be told apart. Of the IDs 1 to 499, the 166 multiples of 3 are already
            // gone, so 333 rows are deleted here.
            db::Connection::open(copy, db::OpenMode::ReadWrite, db::Links::Leave)
                ->execute("DELETE FROM BULK WHERE ID < 500");
        }
        // Run inside the staging folder so that the archive holds bare file names without a path.
        ASSERT_EQ(runTool("zip", {"-q", "QORBACK.ZIP", "Zivavid.mdb", "trip.mdb"}, staging).exitCode, 0);
        const QString oldRouting = contentDigest(routing());
        const QString oldTrip = contentDigest(trip());
        const QString newRouting = contentDigest(staging + "Zivavid.mdb");
        const QString newTrip = contentDigest(staging + "trip.mdb");
        arguments << "--type"
                  << "BackPath=" + staging;
        run(arguments, &point);
        // Each database is judged by itself: a kill between the two may leave one restored and the
        // other still old, but neither may be a mixture.
        for (const auto& [live, old, restored] :
             {std::tuple{routing(), oldRouting, newRouting}, std::tuple{trip(), oldTrip, newTrip}}) {
            expectWhole(live);
            const QString now = contentDigest(live);
            EXPECT_TRUE(now == old || now == restored) << qPrintable(live);
        }
        expectWhole(work());
        // After the full run the choice is gone: both files have to hold the archive's contents.
        run(arguments, nullptr);
        EXPECT_EQ(contentDigest(routing()), newRouting);
        EXPECT_EQ(contentDigest(trip()), newTrip);
        return;
    }

    // attach: to copies in another folder.
    const QString moved = inst->configDir() + "/moved/";
    QDir().mkpath(moved);
    QFile::copy(routing(), moved + "Zivavid.mdb");
    QFile::copy(trip(), moved + "Trip.mdb");
    const QString oldData = inst->folder(install::Folder::Data);
    const QString oldDbq = dataSourceFile(inst->configDir(), QString::fromLatin1(RoutingDataSource));
    const auto links = [](const QString& file) {
        QStringList paths;
        for (const auto& link :
             db::Connection::open(file, db::OpenMode::ReadOnly, db::Links::Leave)->links()) {
            // The trailing slash gives the folder the same form as the installation's folders and
            // `moved`, with which it is compared.
            paths << QFileInfo(link.path).absolutePath() + "/";
        }
        return paths;
    };
    arguments << "--type"
              << "TripPath=" + moved + "Trip.mdb"
              << "--type"
              << "ZivavidPath=" + moved + "Zivavid.mdb";
    run(arguments, &point);
    // As the next program reads them: route.ini and the data source both name the old files or both
    // the new ones.
    const QString dbq = dataSourceFile(inst->configDir(), QString::fromLatin1(RoutingDataSource));
    const sys::IniFile ini = sys::IniFile::load(inst->settingsFile());
    const QString datapath = ini.valueOr("AppPaths", "datapath", {});
    const QString qorpath = ini.valueOr("AppPaths", "QORpath", {});
    // The three values have to change together. A new datapath beside an old data source would
    // send programs to two different sets of files.
    EXPECT_TRUE((datapath == oldData && qorpath == inst->folder(install::Folder::Product) && dbq == oldDbq) ||
                (datapath == moved && qorpath == moved && dbq == moved + "Zivavid.mdb"))
        << qPrintable(datapath + " " + qorpath + " " + dbq);
    // The links in the work database are held to less: each has to name a known folder, old or
    // new, but after a kill they may disagree with one another.
    for (const QString& folder : links(work())) {
        EXPECT_TRUE(folder == oldData || folder == inst->folder(install::Folder::Product) || folder == moved)
            << qPrintable(folder);
    }
    for (const QString& file : {work(), moved + "Zivavid.mdb", moved + "Trip.mdb"}) {
        expectWhole(file);
    }
    run(arguments, nullptr);
    EXPECT_EQ(sys::IniFile::load(inst->settingsFile()).valueOr("AppPaths", "datapath", {}), moved);
    // The repeated run has to bring both links to the new folder, whatever mixture the kill left.
    EXPECT_EQ(links(work()), QStringList({moved, moved}));
    EXPECT_EQ(dataSourceFile(inst->configDir(), QString::fromLatin1(RoutingDataSource)),
              moved + "Zivavid.mdb");
}

// The points lie both at the start of a step and some milliseconds into it, so kills land between
// steps as well as within one.
INSTANTIATE_TEST_SUITE_P(
    Points, KillTest,
    ::testing::Values(
        KillPoint{"zevavad", "started", 0}, KillPoint{"zevavad", "Preparing Zivavid", 5},
        KillPoint{"zevavad", "Preparing Zivavid", 40}, KillPoint{"zevavad", "Zevavading Zivavid", 0},
        KillPoint{"zevavad", "Zevavading Zivavid", 20}, KillPoint{"zevavad", "Zevavading Zivavid", 80},
        KillPoint{"zevavad", "Zevavading Trip", 10}, KillPoint{"zevavad", "Zevavading Working", 5},
        KillPoint{"repair", "Repairing Zivavid", 0}, KillPoint{"repair", "Repairing Zivavid", 30},
        KillPoint{"repair", "Repairing Trip", 5}, KillPoint{"backup", "started", 0},
        KillPoint{"backup", "started", 30}, KillPoint{"backup", "started", 90},
        KillPoint{"backup", "started", 200}, KillPoint{"backup", "started", 400},
        KillPoint{"restore", "Preparing Data", 0}, KillPoint{"restore", "Preparing Data", 30},
        KillPoint{"restore", "Preparing Data", 100}, KillPoint{"restore", "Now restoring", 0},
        KillPoint{"restore", "Now restoring", 10}, KillPoint{"restore", "Now restoring", 40},
        KillPoint{"attach", "started", 0}, KillPoint{"attach", "started", 10},
        KillPoint{"attach", "Relinking work db", 0}, KillPoint{"attach", "Relinking routing db", 0},
        KillPoint{"attach", "Relinking routing db", 5},
        KillPoint{"attach", "routing db to Field Trip Vehicle Type", 0},
        KillPoint{"attach", "routing db to Field Trip Vehicle Type", 1},
        KillPoint{"attach", "routing db to Field Trip Vehicle Type", 2},
        KillPoint{"attach", "routing db to Field Trip Vehicle Type", 4}),
    [](const ::testing::TestParamInfo<KillPoint>& c) {
        // Many points share a program, so the index is added to make the test names unique, as
        // gtest requires: the first is zevavad0 and the first repair is repair8.
        return std::string(c.param.program) + std::to_string(c.index);
    });
