// How the code-table programs and the district program start: which of them report a start-up
// failure through the error handler (and its log) whatever the settings say, under which name, and
// that a settings failure ends with a status.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "foundation/error_handler.h"
#include "foundation/startup.h"
#include "setup/codetables/code_tables.h"
#include "setup/district/district_program.h"
#include "tests/setup/code_table_desk.h"
#include "tests/support/seams.h"

namespace zv::test {
namespace {

// A throw-away installation in a temporary folder, reached through ZIVAVID_CONFIG_DIR for as long
// as the object lives. The variable belongs to the whole process, so nested installations must end
// in reverse order, as locals of one test do.
class Installation {
public:
    // The old variable is read in the initializer list, before the body overwrites it. The files
    // themselves are not made here, so a program started now finds its settings but no routing
    // file.
    explicit Installation(const char* errorHandling) : m_previous(qgetenv("ZIVAVID_CONFIG_DIR")) {
        for (const char* f : {"data", "prog", "product"}) {
            QDir(m_dir.path()).mkpath(QLatin1String(f));
        }
        QFile ini(m_dir.filePath("route.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[AppPaths]\ndatapath=%1/data/\nprogpath=%1/prog/\nQORpath=%1/product/\n"
                                 "[AppSettings]\nERRORHANDLING=%2\nMAPSoftware=Mapdesk\n")
                      .arg(m_dir.path(), QLatin1String(errorHandling))
                      .toUtf8());
        qputenv("ZIVAVID_CONFIG_DIR", (m_dir.path() + "/").toUtf8());
    }
    ~Installation() { qputenv("ZIVAVID_CONFIG_DIR", m_previous); }
    // A log that is missing or cannot be opened reads as an empty string, so the tests can ask
    // isEmpty() whether anything was written.
    QString errorLog() const {
        QFile f(m_dir.filePath("prog/Error.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void removeIni() const { QFile::remove(m_dir.filePath("route.ini")); }
    // Only a test that expects Ready calls this. The other tests rely on the databases being
    // absent, since that is the failure they provoke.
    void createFiles() const {
        createRoutingFile(m_dir.filePath("data/zivavid.mdb"));
        for (const char* f :
             {"prog/RouteWrk.mdb", "product/trip.mdb", "data/QORRpt.mdb", "data/DEADCROSS.mdb"}) {
            db::Connection::create(m_dir.filePath(QLatin1String(f)))
                ->executeScript("CREATE TABLE SYSTEM (X INTEGER)");
        }
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

struct Start {
    StartResult result;
    // The status handed to endProcess, or -1 when it was never called.
    int ended;
};

// Replaces endProcess with a lambda that notes the status, so a failed start returns to the test
// and does not end the test run. The lambda holds a reference to a local, which works because the
// context lives no longer than this call.
Start start(const StartOptions& options) {
    AppContext ctx;
    int ended = -1;
    ctx.endProcess = [&](int code) { ended = code; };
    const StartResult result = prepareProgram(ctx, options, {"MANAGER"});
    return {result, ended};
}

Start start(const setup::CodeTable& table) {
    return start(setup::startOptions(table));
}

TEST(CodeTableStartup, AMissingRoutingFileIsLoggedByTheAlwaysTrappingProgramsOnly) {
    struct Case {
        const setup::CodeTable& table;
        bool logged;
    };
    for (const Case& c : {Case{setup::placekindTable(), true}, Case{setup::campuskindTable(), true},
                          Case{setup::legclanTable(), false}, Case{setup::pathclanTable(), false},
                          Case{setup::agetierTable(), true}, Case{setup::fleetkindTable(), false}}) {
        // Each case gets its own folder, so a log written by one program cannot count for the
        // next. With ERRORHANDLING=False a log can only come from a program that reports whatever
        // the setting says.
        Installation inst("False");
        ScriptedMessages messages;
        const Start s = start(c.table);
        EXPECT_EQ(s.result, StartResult::Failed) << c.table.program.toStdString();
        EXPECT_GT(s.ended, 0) << c.table.program.toStdString();
        ASSERT_EQ(messages.shown().size(), 1u);
        // Checks both directions: a program that should log must have done so, and one that should
        // not must have left nothing.
        EXPECT_EQ(!inst.errorLog().isEmpty(), c.logged) << c.table.program.toStdString();
        if (c.logged) {
            EXPECT_TRUE(inst.errorLog().contains("Main of Module: " + c.table.startupModule + "."))
                << inst.errorLog().toStdString();
        }
    }
}

// The district program's start-up routine is named in lower case.
TEST(DistrictStartup, AMissingRoutingFileIsLoggedUnderTheStartUpRoutine) {
    Installation inst("False");
    ScriptedMessages messages;
    const Start s = start(setup::districtStartOptions());
    EXPECT_EQ(s.result, StartResult::Failed);
    EXPECT_GT(s.ended, 0);
    // contains() is case-sensitive, so "Main of Module" would not satisfy this.
    EXPECT_TRUE(inst.errorLog().contains("main of Module: District_Startup."))
        << inst.errorLog().toStdString();
}

TEST(CodeTableStartup, TheRouteFamilyProgramNeverWritesALog) {
    // The setting is on here, so the missing log is the program's own doing. The same setting
    // makes legclanTable() log, though it logged nothing under False.
    Installation inst("True");
    ScriptedMessages messages;
    EXPECT_GT(start(setup::pathclanTable()).ended, 0);
    EXPECT_TRUE(inst.errorLog().isEmpty());
    // Opened while inst still lives. It is destroyed first and puts back inst's folder, and then
    // inst puts back the value from before the test.
    Installation again("True");
    EXPECT_GT(start(setup::legclanTable()).ended, 0);
    EXPECT_TRUE(again.errorLog().contains("OpenZivavidDatabase of Module: mdlDBConnection."));
}

TEST(CodeTableStartup, ASettingsFailureEndsWithAStatusAndAPlainMessage) {
    Installation inst("True");
    // The variable still points at the folder, but there is no route.ini left in it. The prog
    // folder stays, so an empty log does not come from a lack of somewhere to write.
    inst.removeIni();
    ScriptedMessages messages;
    const Start s = start(setup::gradeTable());
    EXPECT_GT(s.ended, 0);
    EXPECT_FALSE(messages.shown().empty());
    EXPECT_TRUE(inst.errorLog().isEmpty());
}

TEST(CodeTableStartup, AnInstalledDistrictStartsAndTheUserIdIsIgnored) {
    Installation inst("False");
    inst.createFiles();
    ScriptedMessages messages;
    const Start s = start(setup::clockbeltTable());
    EXPECT_EQ(s.result, StartResult::Ready);
    EXPECT_EQ(s.ended, -1);
    EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
}  // namespace zv::test
