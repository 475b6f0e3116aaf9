// The zivavid-install program as a person runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "installation/layout.h"
#include "platform/db/database.h"
#include "platform/system/credentials.h"
#include "platform/system/ini_file.h"
#include "tests/support/installation_fixture.h"

namespace zv::install {
namespace {

// What one run of the installer left behind. The exit code stays -1 when the program did not start
// or did not end normally, which matches none of the codes the tests expect.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// The programs are built beside the tests when ZIVAVID_BIN_DIR does not say otherwise.
QString programFolder() {
    const QString named = qEnvironmentVariable("ZIVAVID_BIN_DIR");
    return named.isEmpty() ? QCoreApplication::applicationDirPath() : named;
}

// Runs the installer to its end with input as its whole standard input. The tests see just its
// exit code, its two output streams and the files it leaves.
Outcome runInstall(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.setProgram(programFolder() + QStringLiteral("/zivavid-install"));
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted(10000)) {
        return {};
    }
    process.write(input);
    // Ends the input once the bytes are written. A program that reads on after the last line would
    // otherwise wait for more.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Opens the users file afresh, so it sees what the latest installer run wrote. The codes come back
// sorted, and expected lists have to be written in that order.
QStringList grants(const QString& usersFile, const QString& userId) {
    auto users = db::Connection::open(usersFile, db::OpenMode::ReadOnly);
    QStringList codes;
    for (const db::Row& row :
         users->rows(db::Sql("SELECT RIGHTCODE FROM VORDU_PP WHERE USERID = ? AND PRODUCT = "
                             "'ZIVAVID' ORDER BY RIGHTCODE",
                             {userId}))) {
        codes << row.text(QStringLiteral("RIGHTCODE"));
    }
    return codes;
}

TEST(InstallProgram, RefusesWithoutAFolderOrOnAFolderInUse) {
    const Outcome noDir = runInstall({QStringLiteral("--demo")});
    // A command line that lacks the folder ends with 2, while a request that was understood but
    // refused ends with 1.
    EXPECT_EQ(noDir.exitCode, 2);
    EXPECT_TRUE(noDir.err.contains(QLatin1String("--dir DIR is required"))) << noDir.err.toStdString();

    QTemporaryDir tmp;
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. An empty file is enough to make the folder count as in use.
    QFile(tmp.path() + QStringLiteral("/data.txt")).open(QIODevice::WriteOnly);
    const Outcome busy = runInstall({QStringLiteral("--dir"), tmp.path()});
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_TRUE(busy.err.contains(QLatin1String("is not empty"))) << busy.err.toStdString();
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/route.ini")));

    // The password is supplied, so the missing installation is the only thing left to refuse.
    const Outcome noInstallation = runInstall({QStringLiteral("--dir"), tmp.path() + QStringLiteral("/none"),
                                               QStringLiteral("--add-user"), QStringLiteral("CLERK")},
                                              "secret\n");
    EXPECT_EQ(noInstallation.exitCode, 1);
    EXPECT_TRUE(noInstallation.err.contains(QLatin1String("no installation")))
        << noInstallation.err.toStdString();
}

TEST(InstallProgram, MakesAnInstallationThatTheSettingsSelect) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QStringLiteral("/new");
    const Outcome made = runInstall({QStringLiteral("--dir"), dir});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("ZIVAVID_CONFIG_DIR=") + dir));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/route.ini")));
    EXPECT_EQ(runInstall({QStringLiteral("--dir"), dir}).exitCode, 1) << "a second run never writes over it";

    // Folder names as people and the system allow them, up to the longest a name may be.
    for (const QString& name :
         {QStringLiteral("a b 'q\" ;$HOME"), QStringLiteral("\u00fcn\u00ef c\u00f8d\u00e9"),
          QString(250, QLatin1Char('y'))}) {
        // The 250 character name is close to the 255 bytes that Linux file systems commonly allow,
        // so there is little room for a working name derived from it by adding to it.
        const QString odd = tmp.path() + QLatin1Char('/') + name;
        const Outcome oddMade = runInstall({QStringLiteral("--dir"), odd});
        EXPECT_EQ(oddMade.exitCode, 0) << name.toStdString() << ": " << oddMade.err.toStdString();
        // Reads the path back through the INI reader, because quotes, a semicolon or accented
        // letters could be changed on the way into the file or out of it. A missing key gives an
        // empty string and fails the comparison.
        EXPECT_EQ(sys::IniFile::load(odd + QStringLiteral("/route.ini"))
                      .valueOr(QStringLiteral("AppPaths"), QStringLiteral("datapath"), QString()),
                  odd + QStringLiteral("/data/"));
    }
}

TEST(InstallProgram, AddsUsersWithPasswordsFromStandardInput) {
    test::TempInstallation inst;
    const QString users = inst.path(DatabaseFile::Users);
    const QStringList base{QStringLiteral("--dir"), inst.configDir(), QStringLiteral("--add-user")};

    // The id has a trailing blank and small letters and one right is in small letters, yet the
    // rights must be found under CLERK as RTG150 and RTG300.
    Outcome added = runInstall(base + QStringList{QStringLiteral("clerk "), QStringLiteral("--rights"),
                                                  QStringLiteral("rtg150,RTG300")},
                               "first secret\n");
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_EQ(grants(users, QStringLiteral("CLERK")),
              (QStringList{QStringLiteral("RTG150"), QStringLiteral("RTG300")}));
    // Opens the file again on each call, so it returns the row as the last installer run left it.
    // This asks for 'clerk' while grants asks for 'CLERK', and both must find the user.
    auto hashOf = [&] {
        auto db = db::Connection::open(users, db::OpenMode::ReadOnly);
        return db->firstRow(db::Sql("SELECT * FROM VORDU WHERE USERID = 'clerk'"));
    };
    const auto first = hashOf();
    ASSERT_TRUE(first);
    // The prefix is the one Argon2id hashes carry in their encoded form, so the column holds a
    // hash and not the password.
    EXPECT_TRUE(first->text(QStringLiteral("PASSWORDHASH")).startsWith(QLatin1String("$argon2id$")));
    EXPECT_FALSE(first->text(QStringLiteral("PASSWORDHASH")).contains(QLatin1String("first secret")));
    EXPECT_TRUE(
        sys::verifyPassword(first->text(QStringLiteral("PASSWORDHASH")), QStringLiteral("first secret")));
    // Makes a sign-on proof from the stored salt and key, valid for 60 seconds. It tests the
    // second thing derived from the password, which the hash check above does not touch.
    const auto proof = sys::makeSignOnProof(QStringLiteral("CLERK"), QStringLiteral("first secret"),
                                            {first->value(QStringLiteral("SIGNSALT")).toByteArray(),
                                             first->value(QStringLiteral("SIGNKEY")).toByteArray()},
                                            QDateTime::currentDateTimeUtc().addSecs(60));
    EXPECT_TRUE(proof.has_value()) << "the stored identity belongs to the password";

    // A new password keeps the rights; an unknown code changes nothing.
    ASSERT_EQ(runInstall(base + QStringList{QStringLiteral("CLERK")}, "second\r\n").exitCode, 0);
    const auto second = hashOf();
    // This password was sent with a Windows line end. Had the carriage return been kept as part of
    // it, "second" would not verify.
    EXPECT_TRUE(sys::verifyPassword(second->text(QStringLiteral("PASSWORDHASH")), QStringLiteral("second")));
    EXPECT_EQ(grants(users, QStringLiteral("CLERK")).size(), 2);
    // Sends a new password together with an unknown right. The refusal has to cover both, so
    // "second" must still verify afterwards.
    const Outcome unknown = runInstall(
        base + QStringList{QStringLiteral("CLERK"), QStringLiteral("--rights"), QStringLiteral("RTG999")},
        "third\n");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QLatin1String("RTG999")));
    EXPECT_TRUE(
        sys::verifyPassword(hashOf()->text(QStringLiteral("PASSWORDHASH")), QStringLiteral("second")));

    const Outcome all = runInstall(
        base + QStringList{QStringLiteral("BOSS"), QStringLiteral("--rights"), QStringLiteral("all")},
        "boss pw\n");
    ASSERT_EQ(all.exitCode, 0);
    // Stays open for the rest of the test and is used again further down to count users whose id
    // starts with a dash.
    auto db = db::Connection::open(users, db::OpenMode::ReadOnly);
    EXPECT_EQ(grants(users, QStringLiteral("BOSS")).size(),
              db->scalar("SELECT COUNT(*) FROM VORDPP").toInt());

    // The line holds nothing but its end, so the password read from it is empty.
    EXPECT_EQ(runInstall(base + QStringList{QStringLiteral("NOPASS")}, "\n").exitCode, 1)
        << "an empty password";

    // A password longer than the sign-on box takes could never be typed there, and a line without end
    // (a file or device given by mistake) is not read to its end.
    for (const QByteArray& line :
         {QByteArray(sys::LongestPassword + 1, 'x') + "\n", QByteArray(1 << 20, 'x')}) {
        // CLERK exists already, so a password that was cut short and stored would show in the
        // check after the loop. The second line is 1048576 bytes with no line end at all.
        const Outcome refused = runInstall(base + QStringList{QStringLiteral("CLERK")}, line);
        EXPECT_EQ(refused.exitCode, 1) << line.size();
        EXPECT_TRUE(refused.err.contains(QLatin1String("nothing was changed"))) << refused.err.toStdString();
    }
    EXPECT_TRUE(
        sys::verifyPassword(hashOf()->text(QStringLiteral("PASSWORDHASH")), QStringLiteral("second")));

    // Every program takes the user id on its command line, where the toolkit reads "-reverse" or
    // "-style" as its own option: such a user could sign on but never reach the menu.
    for (const char* id : {"-reverse", "-style"}) {
        const Outcome dashed = runInstall(base + QStringList{QString::fromLatin1(id)}, "pw\n");
        EXPECT_EQ(dashed.exitCode, 1) << id;
        EXPECT_TRUE(dashed.err.contains(QLatin1String("dash"))) << dashed.err.toStdString();
    }
    // Looks in the table itself: an installer that reported the error after adding the user would
    // pass the checks in the loop.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM VORDU WHERE USERID LIKE '-%'").toInt(), 0);

    // A terminal in another encoding: "caf\xe9" can never be typed at the sign-on, which reads UTF-8.
    const Outcome encoded = runInstall(base + QStringList{QStringLiteral("CLERK")}, "caf\xe9\n");
    // In UTF-8 the byte E9 opens a sequence of three bytes, and here the line ends right after it,
    // so the input is not valid text. It must be refused, not stored with a replacement character.
    EXPECT_EQ(encoded.exitCode, 1);
    EXPECT_TRUE(encoded.err.contains(QLatin1String("UTF-8"))) << encoded.err.toStdString();
    EXPECT_TRUE(
        sys::verifyPassword(hashOf()->text(QStringLiteral("PASSWORDHASH")), QStringLiteral("second")));
}

TEST(InstallProgram, DemoPrintsAndKeepsItsGeneratedSignOn) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QStringLiteral("/demo");
    const Outcome demo = runInstall({QStringLiteral("--dir"), dir, QStringLiteral("--demo"),
                                     QStringLiteral("--students"), QStringLiteral("150")});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    QFile signOn(dir + QStringLiteral("/demo-signon.txt"));
    ASSERT_TRUE(signOn.open(QIODevice::ReadOnly));
    // The file holds a password in plain text, so neither the group nor other users may read it.
    // The mask leaves just those two bits, and both must be off.
    EXPECT_EQ(signOn.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    const QString text = QString::fromUtf8(signOn.readAll());
    // section takes what follows the first "Password: " up to the end of the text, so the password
    // has to be the last thing in the file. Any further line would make it longer than the 12
    // characters expected.
    const QString password = text.section(QStringLiteral("Password: "), 1).trimmed();
    EXPECT_EQ(password.size(), 12);
    EXPECT_TRUE(demo.out.contains(password));
    auto users = db::Connection::open(Layout(dir).database(DatabaseFile::Users), db::OpenMode::ReadOnly);
    // Ties the three places together: the password in the file, the one printed and the hash
    // stored for ADMIN must belong to each other.
    EXPECT_TRUE(sys::verifyPassword(
        users->scalar("SELECT PASSWORDHASH FROM VORDU WHERE USERID = 'ADMIN'").toString(), password));
}

// A folder is a whole installation or absent: a failing --streets makes nothing and says so, and leaves an
// existing installation as it was.
TEST(InstallProgram, AFailedStreetFileMakesOrChangesNothing) {
    QTemporaryDir tmp;
    const QString garbled = tmp.path() + QStringLiteral("/streets.shp");
    QFile file(garbled);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 400 bytes of the same letter are no shapefile, but the file exists and can be read, so the
    // refusal has to come from its contents.
    file.write(QByteArray(400, 'x'));
    file.close();

    const QString dir = tmp.path() + QStringLiteral("/new");
    const Outcome refused = runInstall({QStringLiteral("--dir"), dir, QStringLiteral("--streets"), garbled});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(refused.out.contains(QLatin1String("Installation made"))) << refused.out.toStdString();
    EXPECT_TRUE(refused.err.contains(garbled)) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir));
    // Hidden entries are listed as well, since the installer's drafts have names that begin with a
    // dot.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("streets.shp")})
        << "nothing is left beside it either";

    // The same folder is used again, which also shows that the failed attempt does not stand in
    // the way of a good one.
    ASSERT_EQ(runInstall({QStringLiteral("--dir"), dir}).exitCode, 0);
    const QString settings = dir + QStringLiteral("/route.ini");
    QFile before(settings);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The settings are kept byte for byte and compared at the very end, after both refused street
    // files.
    const QByteArray old = before.readAll();
    before.close();
    const Outcome again = runInstall({QStringLiteral("--dir"), dir, QStringLiteral("--streets"), garbled});
    EXPECT_EQ(again.exitCode, 1);

    // A street file that is a fifo is refused rather than waited on.
    const QString fifo = tmp.path() + QStringLiteral("/piped");
    for (const char* extension : {".shp", ".shx", ".dbf"}) {
        // Opening a fifo to read normally blocks until someone opens it to write, and nobody does
        // here. An installer that simply opened one would hang until runInstall stops waiting.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo + QLatin1String(extension)).constData(), 0600), 0);
    }
    const Outcome piped = runInstall(
        {QStringLiteral("--dir"), dir, QStringLiteral("--streets"), fifo + QStringLiteral(".shp")});
    EXPECT_EQ(piped.exitCode, 1) << piped.err.toStdString();
    EXPECT_TRUE(piped.err.contains(QLatin1String("cannot be read"))) << piped.err.toStdString();

    QFile after(settings);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
}

// Starts a demo installation into `dir` and waits until a draft of it exists below `watched`, which is long
// before the district is complete. False when no draft came.
bool startUntilDrafted(QProcess& process, const QString& dir, const QString& watched) {
    // Notes the folders that are there already, so a draft left by an earlier installer is not
    // taken for the one this process makes.
    const QStringList before = QDir(watched).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    process.setProgram(programFolder() + QStringLiteral("/zivavid-install"));
    process.setArguments({QStringLiteral("--dir"), dir, QStringLiteral("--demo")});
    process.start();
    if (!process.waitForStarted(10000)) {
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    // Ends after a minute, or sooner if the installer is no longer running; either way the caller
    // learns that no draft was seen.
    while (waited.elapsed() < 60000 && process.state() == QProcess::Running) {
        for (const QString& entry :
             QDir(watched).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            // A new folder alone is not enough. Waiting for its zivavid.mdb means the installer
            // has begun to write the databases.
            if (!before.contains(entry) &&
                QFile::exists(watched + QLatin1Char('/') + entry + QStringLiteral("/data/zivavid.mdb"))) {
                return true;
            }
        }
        // Paces the polling and also lets QProcess notice that the program has ended: no event
        // loop runs here, so state() would otherwise go on saying Running.
        process.waitForFinished(5);
    }
    return false;
}

// The same, killing the installer then.
void killOnceDrafted(const QString& dir, const QString& watched) {
    QProcess process;
    // A fatal assertion only leaves this helper, not the test that called it. It also needs a
    // function that returns void.
    ASSERT_TRUE(startUntilDrafted(process, dir, watched));
    // On Unix this sends SIGKILL, which the installer cannot catch, so it has no chance to tidy up
    // its draft.
    process.kill();
    // Waits for the process to be really gone, so that the next installer does not meet one that
    // is still ending.
    process.waitForFinished(10000);
}

// The pattern begins with a dot, so QDir::Hidden is needed for anything to match. AllEntries takes
// in files as well as folders, and an empty list therefore means that no file of that name is left
// either.
QStringList draftsIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".installing-*")}, QDir::AllEntries | QDir::Hidden);
}

// Killed while it fills the district, the installer leaves no installation that the programs could open.
TEST(InstallProgram, AKilledInstallerLeavesNoHalfInstallation) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QStringLiteral("/district");
    // The target does not exist yet, so the draft is looked for beside it, in the parent folder.
    killOnceDrafted(dir, tmp.path());
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/route.ini")));
    EXPECT_FALSE(QFileInfo::exists(dir));
    const Outcome afterwards = runInstall({QStringLiteral("--dir"), dir});
    EXPECT_EQ(afterwards.exitCode, 0) << "the folder can be made afresh: " << afterwards.err.toStdString();
    EXPECT_EQ(draftsIn(tmp.path()), QStringList()) << "nor is the killed installer's draft left";
}

// The next installation into the same folder removes the drafts that killed installers left, and never the
// draft of an installer that still runs (one stopped for the while).
TEST(InstallProgram, TheNextInstallRemovesOnlyTheDraftsOfInstallersThatNoLongerRun) {
    QTemporaryDir tmp;
    for (const char* killed : {"/first", "/second"}) {
        killOnceDrafted(tmp.path() + QLatin1String(killed), tmp.path());
    }
    const QStringList left = draftsIn(tmp.path());
    // Asks for at least one draft, not two, because starting the second installer may already have
    // removed the draft of the first.
    ASSERT_FALSE(left.isEmpty());

    QProcess running;
    ASSERT_TRUE(startUntilDrafted(running, tmp.path() + QStringLiteral("/running"), tmp.path()));
    // A stopped process is still alive but cannot finish or rename its draft meanwhile, so the
    // next installer is sure to meet a draft in use. Should an assertion fail before it is
    // resumed, the QProcess destructor kills it.
    ASSERT_EQ(::kill(static_cast<pid_t>(running.processId()), SIGSTOP), 0);
    // Whatever is new since the earlier listing belongs to the running installer. Its start may
    // have cleared away old drafts too, which is why names are subtracted and not counted.
    QStringList its = draftsIn(tmp.path());
    for (const QString& name : left) {
        its.removeAll(name);
    }
    ASSERT_FALSE(its.isEmpty());

    const Outcome next = runInstall({QStringLiteral("--dir"), tmp.path() + QStringLiteral("/next")});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_EQ(draftsIn(tmp.path()), its) << "only the running installer's draft is left";

    // Without this the wait below would run into its time limit, as a stopped process does not end
    // by itself.
    ASSERT_EQ(::kill(static_cast<pid_t>(running.processId()), SIGCONT), 0);
    ASSERT_TRUE(running.waitForFinished(120000));
    // The running installer must also succeed, which shows that the other one took nothing it
    // still needed.
    EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().constData();
    EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/running/route.ini")));
    EXPECT_EQ(draftsIn(tmp.path()), QStringList());
}

// An empty folder made for the installation may be a link to a share (or a mount point, or lie where the user
// may not write): it is filled where it is, and a killed run leaves it open to the next.
TEST(InstallProgram, FillsAnEmptyFolderBehindALinkEvenAfterAKill) {
    QTemporaryDir tmp;
    const QString share = tmp.path() + QStringLiteral("/share");
    const QString dir = tmp.path() + QStringLiteral("/district");
    ASSERT_TRUE(QDir().mkpath(share));
    // The target is now a link to an empty folder, so the program has to treat it as empty and not
    // as a name already in use.
    ASSERT_TRUE(QFile::link(share, dir));

    // The draft is awaited inside the share itself, not beside the link as for a target that does
    // not exist yet.
    killOnceDrafted(dir, share);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/route.ini")));

    const Outcome afterwards = runInstall({QStringLiteral("--dir"), dir});
    ASSERT_EQ(afterwards.exitCode, 0) << afterwards.err.toStdString();
    // The link must still be one: putting a finished folder in its place would leave the share
    // empty.
    EXPECT_TRUE(QFileInfo(dir).isSymLink());
    EXPECT_TRUE(QFile::exists(share + QStringLiteral("/route.ini")));
    EXPECT_TRUE(QFile::exists(share + QStringLiteral("/data/zivavid.mdb")));
    EXPECT_EQ(QDir(share).entryList({QStringLiteral(".installing-*")}, QDir::AllEntries | QDir::Hidden),
              QStringList())
        << "neither the killed draft nor the lock is left";
    EXPECT_EQ(runInstall({QStringLiteral("--dir"), dir}).exitCode, 1) << "and it is never written over";
}

}  // namespace
}  // namespace zv::install
