// Ridertally's recount and Idlemiles' steps killed at any point of their write: the tables are all old or
// all new. The pass runs in a child process (this test program, asked for one pass), which is killed with
// SIGKILL once its transaction has begun and after a few more looks at it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <variant>

#include "batch/deadhead/run_end_points.h"
#include "batch/deadhead/travel_matrix.h"
#include "batch/recount/passenger_recount.h"
#include "installation/layout.h"
#include "platform/system/files.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/queries.h"

namespace zv::test {
namespace {

constexpr const char* ChildPassVariable = "ZIVAVID_BATCH_KILL_PASS";

// One pass on the installation of ZIVAVID_CONFIG_DIR, as the program's button does. It is a test only in
// the child that the kill tests start with the pass named, so an ordinary run neither lists nor skips it.
void runChildPass(const QString& pass) {
    const QString data = qEnvironmentVariable("ZIVAVID_KILL_DATA");
    auto routing = db::Connection::open(data + "zivavid.mdb");
    if (pass == "recount") {
        batch::recountPassengers(*routing, QStringLiteral("2025-09-02 07:05:00"));
    } else if (pass == "endpoints") {
        batch::identifyRunEndPoints(*routing);
    } else {
        auto deadCross = db::Connection::open(data + "DEADCROSS.mdb");
        const auto parsed = batch::parseTravelMatrix(sys::readFile(data + "DeadResS.txt"),
                                                     sys::readFile(data + "DeadResS_Miles.txt"));
        batch::storeTravelMatrix(*deadCross, std::get<batch::TravelMatrix>(parsed).rows);
    }
}

class ChildPass final : public ::testing::Test {
public:
    explicit ChildPass(QString pass) : m_pass(std::move(pass)) {}
    void TestBody() override { runChildPass(m_pass); }

private:
    QString m_pass;
};

const bool childPassRegistered = [] {
    const QString pass = qEnvironmentVariable(ChildPassVariable);
    if (pass.isEmpty()) {
        return false;
    }
    ::testing::RegisterTest("KillChild", "RunsOnePassWhenAsked", nullptr, nullptr, __FILE__, __LINE__,
                            [pass]() -> ::testing::Test* { return new ChildPass(pass); });
    return true;
}();

class KillTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { inst = TempInstallation::demo(2000); }
    QString data() const { return inst->folder(install::Folder::Data); }
    // Starts the pass, and kills it once its database file has a journal and `looks` more looks have passed.
    // False when the pass ended before the kill.
    bool killDuring(const char* pass, const QString& file) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(ChildPassVariable, pass);
        env.insert("ZIVAVID_KILL_DATA", data());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=KillChild.RunsOnePassWhenAsked"});
        EXPECT_TRUE(child.waitForStarted(10000));
        const QString journal = data() + file + "-journal";
        int looks = -1;
        while (child.state() != QProcess::NotRunning && looks < GetParam()) {
            if (looks >= 0 || QFile::exists(journal)) {
                ++looks;
            }
            child.waitForFinished(1);
        }
        const bool killed = child.state() != QProcess::NotRunning;
        child.kill();
        child.waitForFinished(10000);
        RecordProperty("killed", killed ? "in the pass" : "after it");
        return killed;
    }
    std::unique_ptr<db::Connection> open(const QString& file) { return db::Connection::open(data() + file); }
    std::unique_ptr<TempInstallation> inst;
};

TEST_P(KillTest, TheRecountLeavesEveryCountOldOrNew) {
    {
        auto db = open("zivavid.mdb");
        db->execute("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = 0 WHERE INT_STUID % 3 = 0");
        db->execute("UPDATE STOP_RIDEKIND SET NUM_STUDENTS = NUM_STUDENTS + 2");
    }
    const QString fingerprint =
        "SELECT group_concat(ID || ':' || NUM_STUDENTS) FROM (SELECT ID, NUM_STUDENTS FROM STOP_RIDEKIND "
        "ORDER BY ID)";
    const QString before = test::value(*open("zivavid.mdb"), fingerprint).toString();
    killDuring("recount", "zivavid.mdb");
    auto db = open("zivavid.mdb");  // a hot journal is rolled back here
    const qint64 wrong =
        test::count(*db,
                    "SELECT COUNT(*) FROM STOP_RIDEKIND AS SR LEFT JOIN QRY_NUMPASSENGERS AS Q ON "
                    "Q.INT_STOPID = SR.INT_STOPID AND Q.RIDEKIND = SR.RIDEKIND WHERE "
                    "SR.NUM_STUDENTS IS NOT coalesce(Q.NUMPASSENGERS, 0)");
    EXPECT_TRUE(test::value(*db, fingerprint).toString() == before || wrong == 0);
}

TEST_P(KillTest, TheEndPointsAreOldOrNew) {
    const QString fingerprint =
        "SELECT (SELECT group_concat(RUN || ':' || FirstStop || ':' || LastStop) FROM RUN) || '|' || (SELECT "
        "group_concat(INT_STOPID) FROM STOP WHERE RUNENDPOINT = 1)";
    {
        auto db = open("zivavid.mdb");
        db->execute("UPDATE RUN SET FirstStop = 0, LastStop = 0");
        db->execute("UPDATE STOP SET RUNENDPOINT = 1 WHERE INT_STOPID % 2 = 0");
    }
    const QString before = test::value(*open("zivavid.mdb"), fingerprint).toString();
    killDuring("endpoints", "zivavid.mdb");
    const QString after = test::value(*open("zivavid.mdb"), fingerprint).toString();
    if (after != before) {
        auto db = open("zivavid.mdb");
        EXPECT_EQ(test::count(*db, "SELECT COUNT(*) FROM RUN WHERE FirstStop = 0"), 0) << "all new";
        EXPECT_EQ(test::count(*db,
                              "SELECT COUNT(*) FROM STOP WHERE RUNENDPOINT = 1 AND INT_STOPID NOT IN (SELECT "
                              "FirstStop FROM RUN UNION SELECT LastStop FROM RUN)"),
                  0);
    }
}

TEST_P(KillTest, TheTravelMatrixIsOldOrNew) {
    QByteArray seconds = "DEST,ORIG,SECONDS\r\n", miles = "DEST,ORIG,MILES\r\n";
    for (int dest = 1; dest <= 100; ++dest) {
        for (int end = 1000; end < 2000; ++end) {
            seconds += QByteArray::number(dest) + ',' + QByteArray::number(end) + ",90\r\n";
            miles += QByteArray::number(dest) + ',' + QByteArray::number(end) + ",0.5\r\n";
        }
    }
    sys::writeFileAtomically(data() + "DeadResS.txt", seconds);
    sys::writeFileAtomically(data() + "DeadResS_Miles.txt", miles);
    const QString before =
        test::value(*open("DEADCROSS.mdb"), "SELECT COUNT(*) FROM DEADHEAD_CROSS").toString();
    ASSERT_NE(before, "100000");
    killDuring("matrix", "DEADCROSS.mdb");
    const QString after =
        test::value(*open("DEADCROSS.mdb"), "SELECT COUNT(*) FROM DEADHEAD_CROSS").toString();
    EXPECT_TRUE(after == before || after == "100000") << qPrintable(after);
}

INSTANTIATE_TEST_SUITE_P(Looks, KillTest, ::testing::Values(0, 1, 3, 10, 30));

}  // namespace
}  // namespace zv::test
