/*
 * Runs Hubmenu as a separate process on a temporary demo installation and judges it by exit code,
 * output and files. The first test gets proofs from signOn in this process and passes them in
 * ZIVAVID_SIGNON, with the user id as argument; a recorder installed as Signgate shows whether the
 * menu started it. The second damages the routing database before the start and compares its bytes
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/rights.h"
#include "installation/users.h"
#include "platform/db/database.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/programs.h"

using namespace zv;

// A signed-on user opens the menu; a forged user id, a forged proof and a user without rights are
// sent to the sign-on program instead.
TEST(SignOnJourney, OnlyASignedOnUserReachesTheMenu) {
    auto inst = test::TempInstallation::demo();
    install::setUser(inst->layout(), "NORIGHTS", "some pass", install::parseRights("RTG150"));
    auto users = db::Connection::open(inst->path(install::DatabaseFile::Users), db::OpenMode::ReadOnly);
    const QString proof = signOn(*users, inst->userId(), inst->password()).value();
    EXPECT_FALSE(signOn(*users, inst->userId(), "guess").has_value());

    const QString prog = inst->folder(install::Folder::Program);
    const QString started = test::installRecorder(prog, "Signgate");

    // The menu opens for the signed-on user, and says when its window is on screen.
    const auto menu = test::runProgram("Hubmenu", {inst->userId()}, inst->configDir(),
                                       {"ZIVAVID_SIGNON=" + proof, "ZIVAVID_REPORT_FIRST_WINDOW=1"});
    ASSERT_TRUE(menu.finished) << menu.output.toStdString();
    EXPECT_EQ(menu.exitCode, 0) << menu.output.toStdString();
    EXPECT_TRUE(menu.output.contains("first-window")) << menu.output.toStdString();
    EXPECT_FALSE(QFile::exists(started));

    struct Refusal {
        const char* name;
        QString userId;
        QString proof;
    };
    const auto norights = signOn(*users, "NORIGHTS", "some pass").value();
    // The last two cases use proofs that signOn really issued, each paired with a user id it was
    // not issued for.
    const Refusal refusals[] = {
        {"user id alone", inst->userId(), ""},
        {"forged proof", inst->userId(), "99999999999:" + QString(88, 'A')},
        {"another user's proof", inst->userId(), norights},
        {"unknown user", "INTRUDER", proof},
    };
    for (const Refusal& r : refusals) {
        // The record of the previous case would otherwise satisfy the check below even if this run
        // started nothing.
        QFile::remove(started);
        const auto run = test::runProgram("Hubmenu", {r.userId}, inst->configDir(),
                                          {"ZIVAVID_SIGNON=" + r.proof, "ZIVAVID_REPORT_FIRST_WINDOW=1"});
        ASSERT_TRUE(run.finished) << r.name;
        EXPECT_FALSE(run.output.contains("first-window")) << r.name;
        EXPECT_EQ(test::recordedStarts(started, 1).trimmed(), "HUBMENU") << r.name;
    }
}

TEST(SignOnJourney, ABrokenInstallationIsNamedAndNothingIsChanged) {
    auto inst = test::TempInstallation::demo();
    const QString routing = inst->path(install::DatabaseFile::Routing);
    QFile file(routing);
    // ReadWrite keeps the existing content, so only the first 100 bytes are replaced and the rest
    // of the database stays.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(0);
    file.write(QByteArray(100, 'x'));  // the header no longer says it is a database
    file.close();
    // Read after the damage and before the run, so a program that repaired, recreated or wrote to
    // the file would show up in the last comparison.
    const QByteArray before = [&] {
        QFile f(routing);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const auto run = test::runProgram("Hubmenu", {inst->userId()}, inst->configDir(), {});
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("zivavid.mdb")) << run.output.toStdString();
    QFile after(routing);
    after.open(QIODevice::ReadOnly);
    EXPECT_EQ(after.readAll(), before);
}
