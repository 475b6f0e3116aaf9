/*
 * Tests the start of a program from its settings to an open, authorised context. Each test builds
 * a MiniInstallation and points the configuration folder at it, then SetPaths or prepareProgram
 * reads route.ini, opens the databases and checks the user. Two tests run the same start twice,
 * once step by step and once with other work alongside, and demand equal results. Messages,
 * started programs and the end of the process are captured, so a failed or refused start can be
 * examined. The proof of sign-on travels in an environment variable, which the tests using it must
 * clear again.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <thread>

#include "foundation/connections.h"
#include "foundation/rights.h"
#include "foundation/settings.h"
#include "foundation/startup.h"
#include "platform/db/database.h"
#include "platform/system/credentials.h"
#include "platform/system/error.h"
#include "platform/system/ini_file.h"
#include "tests/foundation/foundation_fixture.h"
#include "tests/support/seams.h"

using namespace zv;

namespace {

// A program that opens every database and takes a user id from its command line. When the user is
// refused, signOnTag is what the sign-on program receives as its argument.
StartOptions menuOptions() {
    return {.programName = "Hubmenu",
            .title = "Main Menu",
            .startupModule = "HubmenuStartup",
            .databases = Databases::all(),
            .takesUserId = true,
            .signOnTag = "HUBMENU"};
}

// Keeps only the texts, in the order shown, so that two starts can be compared with one equality
// check.
std::vector<QString> shownTexts(const test::ScriptedMessages& messages) {
    std::vector<QString> texts;
    for (const sys::Message& m : messages.shown()) {
        texts.push_back(m.text);
    }
    return texts;
}

}  // namespace

TEST(Settings, SetPathsReadsTheFoldersEachEndingInASeparator) {
    test::MiniInstallation inst;
    // Must come before SetPaths, which finds route.ini through this folder. Declared after the
    // installation, it is destroyed first, so the variable is restored before the folder
    // disappears.
    test::ConfigDirScope scope(inst.configDir());
    AppContext ctx;
    SetPaths(ctx);
    EXPECT_EQ(ctx.paths.dataPath, inst.path("data/"));  // the file has no trailing separator
    EXPECT_EQ(ctx.paths.progPath, inst.path("prog/"));
    // Unlike the two folders above, this one is expected without a separator at its end, so code
    // that adds a file name has to supply it.
    EXPECT_EQ(ctx.paths.reportPath, inst.path("data/RouteRpts"));
    EXPECT_TRUE(ctx.errorHandlingOn);
    EXPECT_EQ(databaseFile(ctx.paths, Database::Security), inst.path("product/VOSTREL.mdb"));

    test::ScriptedMessages messages;
    // A missing key gives an empty text and one message, not an exception. The wording is compared
    // in full, including the path of the file.
    EXPECT_EQ(INIGetSettingString(ctx.paths.iniFile, "AppSettings", "NoSuchKey"), "");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              "Error reading " + ctx.paths.iniFile +
                  ".  Please make sure you have the lastest version of the ini file "
                  "in the correct path.");
}

TEST(Settings, ReportLimitsComeFromRouteIniAndAValueThatIsNoNumberIsRefused) {
    test::MiniInstallation inst;
    test::ConfigDirScope scope(inst.configDir());
    AppContext defaults;
    SetPaths(defaults);
    // The values in force when route.ini says nothing about the limits. This first context also
    // supplies the path of the file that is edited below.
    EXPECT_EQ(defaults.reportPageLimit, 10000);
    EXPECT_EQ(defaults.reportQuerySeconds, 120);

    sys::IniFile ini = sys::IniFile::load(defaults.paths.iniFile);
    ini.setValue("AppSettings", "ReportPageLimit", "50000");
    ini.save();
    AppContext raised;
    SetPaths(raised);
    EXPECT_EQ(raised.reportPageLimit, 50000);

    // Not only words are refused but also zero and negative numbers. The text nan deserves its own
    // case because Qt's conversion to double accepts it, so checking that the conversion worked is
    // not enough.
    for (const char* bad : {"many", "nan", "0", "-5"}) {
        ini.setValue("AppSettings", "ReportQuerySeconds", bad);
        ini.save();
        AppContext refused;
        try {
            SetPaths(refused);
            // Reached only if SetPaths accepted the value; without this line a missing exception
            // would pass unnoticed.
            ADD_FAILURE() << bad;
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().startsWith("Error reading " + defaults.paths.iniFile)) << e.what();
            // The message repeats the key with the refused value, for example
            // ReportQuerySeconds=-5, so the user can find the entry.
            EXPECT_TRUE(e.description().contains(QStringLiteral("ReportQuerySeconds=%1").arg(bad)))
                << e.what();
        }
    }
}

TEST(Startup, AMissingFileIsNamedAndNothingIsCreated) {
    test::MiniInstallation inst;
    test::ConfigDirScope scope(inst.configDir());
    QFile::remove(inst.path("data/zivavid.mdb"));
    test::ScriptedMessages messages;
    AppContext ctx;
    int exitCode = -1;
    // Records the exit code in place of ending the process, so prepareProgram returns and its
    // result can be checked too.
    ctx.endProcess = [&](int code) { exitCode = code; };
    EXPECT_EQ(prepareProgram(ctx, menuOptions(), {"ADMIN"}), StartResult::Failed);
    EXPECT_EQ(exitCode, 1);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_TRUE(messages.shown()[0].text.contains(inst.path("data/zivavid.mdb")));
    // A start that failed must not leave a new, empty database behind, which the next start would
    // take for the real one.
    EXPECT_FALSE(QFile::exists(inst.path("data/zivavid.mdb")));

    QFile::remove(inst.path("route.ini"));
    // Collects the messages of the second start separately, so the first entry is about route.ini
    // and not about the database removed earlier.
    test::ScriptedMessages again;
    AppContext ctx2;
    ctx2.endProcess = [&](int code) { exitCode = code; };
    EXPECT_EQ(prepareProgram(ctx2, menuOptions(), {"ADMIN"}), StartResult::Failed);
    ASSERT_FALSE(again.shown().empty());
    EXPECT_TRUE(again.shown()[0].text.contains("route.ini"));
}

// With other work beside it, the opening names the same file in the same words and ends the same
// way as when the databases open in turn; the other work runs once, on the starting thread.
TEST(Startup, OpeningBesideOtherWorkEndsAsOpeningInTurn) {
    // No user id is taken here, so the command line can stay empty and the outcome depends on the
    // files alone.
    const StartOptions options{.programName = "Hubmenu",
                               .title = "Main Menu",
                               .startupModule = "HubmenuStartup",
                               .databases = Databases::all()};
    struct Case {
        const char* name;
        const char* spoilt;  // a file removed, or garbled with "!"
        StartResult result;
    };
    const Case cases[] = {
        {"all there", "", StartResult::Ready},
        {"no routing file", "data/zivavid.mdb", StartResult::Failed},
        {"no trip file, linked from two others", "product/trip.mdb", StartResult::Failed},
        {"a damaged report catalogue", "!data/QORRpt.mdb", StartResult::Failed},
    };
    for (const Case& c : cases) {
        test::MiniInstallation inst;
        test::ConfigDirScope scope(inst.configDir());
        {
            // These links make the trip file reachable from the routing file and the work file as
            // well as directly. Losing it could then be noticed in several places, yet one message
            // is expected. The inner block drops the connections before a file is removed or
            // overwritten.
            auto routing = db::Connection::open(inst.path("data/zivavid.mdb"));
            routing->addLink("trip", inst.path("product/trip.mdb"));
            auto work = db::Connection::open(inst.path("prog/RouteWrk.mdb"));
            work->addLink("trip", inst.path("product/trip.mdb"));
            work->addLink("zivavid", inst.path("data/zivavid.mdb"));
        }
        const QString spoilt = QString::fromLatin1(c.spoilt);
        // For example, !data/QORRpt.mdb leaves the file in place but fills it with 8192
        // meaningless bytes. It can be found but not read as a database, unlike a removed file.
        if (spoilt.startsWith('!')) {
            QFile file(inst.path(spoilt.mid(1)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(8192, 'x'));
        } else if (!spoilt.isEmpty()) {
            ASSERT_TRUE(QFile::remove(inst.path(spoilt)));
        }
        struct Outcome {
            StartResult result;
            std::vector<QString> texts;
            // Stays -1 when the process is not asked to end, so a successful start and a failed
            // one differ here too.
            int exitCode = -1;
            bool allOpen = false;
        };
        // Each start gets its own context and message collector. The only difference between two
        // starts is the work passed in; an empty function means that everything is done in turn.
        const auto start = [&](const std::function<void()>& meanwhile) {
            test::ScriptedMessages messages;
            AppContext ctx;
            Outcome outcome;
            ctx.endProcess = [&](int code) { outcome.exitCode = code; };
            outcome.result = prepareProgram(ctx, options, {}, meanwhile);
            outcome.texts = shownTexts(messages);
            // Ready promises all six connections, so one that was left unopened must show even if
            // no message appeared.
            outcome.allOpen =
                ctx.zivavid && ctx.work && ctx.trip && ctx.report && ctx.deadHead && ctx.security;
            return outcome;
        };
        // Serves as the reference, so it runs first on the freshly prepared files.
        const Outcome inTurn = start({});
        int runs = 0;
        const std::thread::id caller = std::this_thread::get_id();
        const Outcome beside = start([&] {
            // The databases may be opened on another thread, but the work handed in has to stay on
            // the thread that called prepareProgram.
            EXPECT_EQ(std::this_thread::get_id(), caller);
            ++runs;
        });
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inTurn.result, c.result);
        EXPECT_EQ(beside.result, inTurn.result);
        EXPECT_EQ(beside.texts, inTurn.texts);
        EXPECT_EQ(beside.exitCode, inTurn.exitCode);
        EXPECT_EQ(beside.allOpen, c.result == StartResult::Ready);
        // The count must be one even where a file is missing or damaged: a failed opening neither
        // skips the other work nor repeats it.
        EXPECT_EQ(runs, 1);
        if (c.result == StartResult::Failed) {
            // One cause, one message. The assertion also protects the access to the first text
            // below.
            ASSERT_EQ(inTurn.texts.size(), 1u);
            EXPECT_TRUE(
                inTurn.texts[0].contains(QFileInfo(spoilt.mid(spoilt.startsWith('!') ? 1 : 0)).fileName()))
                << inTurn.texts[0].toStdString();
        }
        // Two starts have now tried to open the removed file, and neither may have created it. An
        // overwritten file still exists, so it is left out.
        if (!spoilt.isEmpty() && !spoilt.startsWith('!')) {
            EXPECT_FALSE(QFile::exists(inst.path(spoilt)));
        }
    }
}

// The user is looked up where the files open, beside the fonts, yet the outcome arrives in its turn:
// after the map software's setting, a refusal sends the user to sign on and a failed look-up is
// reported, in the same words as when everything is done in turn.
TEST(Startup, TheUserLookedUpBesideTheFontsIsAnsweredInItsTurn) {
    struct Case {
        const char* name;
        const char* user;
        // Lets the look-up itself fail, in contrast to an unknown user, where it works and finds
        // nobody.
        bool rightsLost;  // the table of granted rights dropped
        StartResult result;
    };
    const Case cases[] = {
        {"proven user", "ADMIN", false, StartResult::Ready},
        {"unknown user", "GHOST", false, StartResult::SentToSignOn},
        {"rights table lost", "ADMIN", true, StartResult::Failed},
    };
    StartOptions options = menuOptions();
    // Brings the map software's setting into the start, which the options of the menu program
    // leave out.
    options.usesMap = true;
    for (const Case& c : cases) {
        test::MiniInstallation inst;
        test::ConfigDirScope scope(inst.configDir());
        inst.addUser("ADMIN", "right horse", {"RTG300"});
        // Set for the unknown user as well, although the proof was made for ADMIN.
        qputenv(sys::SignOnProofVariable, inst.proofFor("ADMIN", "right horse").toUtf8());
        sys::IniFile ini = sys::IniFile::load(inst.path("route.ini"));
        ini.setValue("AppSettings", "MAPSoftware", "");  // its own message comes first
        ini.save();
        // Done after addUser and proofFor, which need the installation whole.
        if (c.rightsLost) {
            db::Connection::open(inst.path("product/VOSTREL.mdb"))->execute(db::Sql("DROP TABLE VORDU_PP"));
        }
        struct Outcome {
            StartResult result;
            std::vector<QString> texts;
            QStringList started;
            bool granted = false;
        };
        const auto start = [&](const std::function<void()>& meanwhile) {
            test::ScriptedMessages messages;
            test::RecordingPrograms programs;
            AppContext ctx;
            ctx.endProcess = [](int) {};
            // The braces fill only the first member with the result; the others keep their
            // defaults until the lines below.
            Outcome outcome{prepareProgram(ctx, options, {c.user}, meanwhile)};
            outcome.texts = shownTexts(messages);
            for (const sys::StartRequest& r : programs.started) {
                outcome.started << r.program;
            }
            // A start that ended early may have no rights loaded, so the pointer is tested before
            // HasRight is called. Passing false asks the question without showing a message.
            outcome.granted = ctx.rights && HasRight(ctx, "RTG300", false);
            return outcome;
        };
        const Outcome inTurn = start({});
        // The function does nothing, but it is not empty, and that is enough to choose the way
        // with work alongside.
        const Outcome beside = start([] {});
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inTurn.result, c.result);
        EXPECT_EQ(beside.result, c.result);
        EXPECT_EQ(beside.texts, inTurn.texts);
        EXPECT_EQ(beside.started, inTurn.started);
        EXPECT_EQ(beside.granted, c.result == StartResult::Ready);
        EXPECT_EQ(beside.started,
                  c.result == StartResult::SentToSignOn ? QStringList{"Signgate"} : QStringList{});
        // The blank map setting accounts for one message in each case. A failed look-up adds the
        // second; a refused user adds none, because that start goes on to the sign-on program.
        ASSERT_EQ(beside.texts.size(), c.result == StartResult::Failed ? 2u : 1u);
        EXPECT_TRUE(beside.texts[0].startsWith("Error reading")) << beside.texts[0].toStdString();
        if (c.result == StartResult::Failed) {
            EXPECT_TRUE(beside.texts[1].contains("VORDU_PP")) << beside.texts[1].toStdString();
        }
    }
    // Environment variables belong to the whole process, so the proof would otherwise still be
    // there for later tests.
    qunsetenv(sys::SignOnProofVariable);
}

// To be admitted a user needs an id, a proof made for that same id, and at least one right. The
// cases take away one of these at a time; only the case of the letters in the id may differ.
TEST(Startup, OnlyAProvenUserWithRightsGetsIn) {
    test::MiniInstallation inst;
    test::ConfigDirScope scope(inst.configDir());
    inst.addUser("ADMIN", "right horse", {"RTG220", "RTG300"});
    inst.addUser("NORIGHTS", "pw", {});
    const QString proof = inst.proofFor("ADMIN", "right horse");
    // Checked first because most cases below expect a refusal. With an empty proof they would pass
    // for the wrong reason.
    ASSERT_FALSE(proof.isEmpty());
    EXPECT_TRUE(inst.proofFor("ADMIN", "wrong").isEmpty());
    EXPECT_TRUE(inst.proofFor("NOBODY", "right horse").isEmpty());

    struct Case {
        const char* name;
        QStringList commandLine;
        // Kept apart from the command line so that a proof can be paired with another user's id,
        // as in the case with NORIGHTS and the proof of ADMIN.
        QString proof;
        bool admitted;
    };
    const Case cases[] = {
        {"proven user", {"ADMIN"}, proof, true},
        {"id in another case", {"admin"}, inst.proofFor("admin", "right horse"), true},
        {"blank id", {" "}, proof, false},
        {"no proof", {"ADMIN"}, "", false},
        {"another user's proof", {"NORIGHTS"}, proof, false},
        {"forged proof", {"ADMIN"}, "99999999999:AAAA", false},
        {"user without rights", {"NORIGHTS"}, inst.proofFor("NORIGHTS", "pw"), false},
        {"unknown user", {"GHOST"}, proof, false},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so no proof is left over from the one before. The case without a
        // proof sets an empty value rather than removing the variable.
        qputenv(sys::SignOnProofVariable, c.proof.toUtf8());
        test::RecordingPrograms programs;
        test::ScriptedMessages messages;
        AppContext ctx;
        const StartResult result = prepareProgram(ctx, menuOptions(), c.commandLine);
        // A refusal is not a failure: the result is SentToSignOn, whatever the reason, so the
        // caller does not learn which check turned the user away.
        EXPECT_EQ(result, c.admitted ? StartResult::Ready : StartResult::SentToSignOn) << c.name;
        if (c.admitted) {
            EXPECT_TRUE(programs.started.empty()) << c.name;
            EXPECT_TRUE(HasRight(ctx, "RTG220", false));
            // This right was not granted. Passing true makes HasRight tell the user so, which the
            // next line looks for; the call above with false stays silent.
            EXPECT_FALSE(HasRight(ctx, "RTG270", true));
            EXPECT_TRUE(messages.sawText("Oops, you do not have authority to perform this task"));
        } else {
            ASSERT_EQ(programs.started.size(), 1u) << c.name;
            EXPECT_EQ(programs.started[0].program, "Signgate");
            // This is the signOnTag from menuOptions. The user id is not passed along.
            EXPECT_EQ(programs.started[0].arguments, QStringList{"HUBMENU"});
        }
    }
    qunsetenv(sys::SignOnProofVariable);
}
