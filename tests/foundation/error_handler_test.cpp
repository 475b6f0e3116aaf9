/*
 * Checks the error log text, the message text and what trap and trapAndContinue do with an
 * exception. Code runs inside a trap, which reports what was thrown; trap then ends the program
 * through ctx.endProcess, while trapAndContinue lets it go on. The tests replace endProcess with a
 * recorder, so the test process survives and the exit code can be read.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "platform/system/error.h"
#include "tests/support/seams.h"

using namespace zv;

namespace {

// The code stays -1 until the program is ended; the error exits tested here give 1.
struct ShutDownSeen {
    int code = -1;
};

// The lambda keeps a reference to seen, which must live for as long as ctx may end the process.
void watchShutDown(AppContext& ctx, ShutDownSeen& seen) {
    ctx.endProcess = [&seen](int code) { seen.code = code; };
}

}  // namespace

TEST(ErrorHandler, LogAndMessageHaveTheirExactForm) {
    // Single digits show that the month, day and hour are written without a leading zero, but the
    // minutes and seconds with one: 9/2/2025 7:05:09 AM.
    test::FakeClock clock(QDateTime(QDate(2025, 9, 2), QTime(7, 5, 9)));
    cErrorHandler handler("unused", errorMessageTitle("Run Maintenance"));
    handler.Push("Main");
    handler.Push("cmdOK_Click");
    handler.CurrentOperation = "cmdOK_Click of Module: frmRun.";
    // Longer than the log allows: of the 300 characters only the first 255 are expected in it.
    const QString description = QString(300, 'x');
    EXPECT_EQ(handler.logText(3021, description),
              "Q.O.R. Zivavid - Run Maintenance Application Error Information\r\n"
              "====================================\r\n"
              "Current Time   : 9/2/2025 7:05:09 AM\r\n"
              "Error String   : " +
                  QString(255, 'x') +
                  "\r\n"
                  "Error Number   : 3021\r\n"
                  "Error Line     : 0\r\n"
                  "Error Procedure: cmdOK_Click\r\n"
                  "\r\n"
                  "Procedure Stack\r\n"
                  "---------------\r\n"
                  "00 Main\r\n"
                  "  01 cmdOK_Click\r\n"
                  "Current Operation: cmdOK_Click of Module: frmRun.\r\n");
    // The message names the current operation, where the log's procedure line takes the last name
    // pushed.
    EXPECT_EQ(handler.messageText(3021, "No current record."),
              "The following error has occurred in procedure: \ncmdOK_Click of Module: frmRun.\n\n"
              "Error (3021) No current record.");
}

TEST(ErrorHandler, TrappedErrorIsLoggedShownAndEndsTheProgram) {
    QTemporaryDir dir;
    test::ScriptedMessages messages;
    AppContext ctx;
    ShutDownSeen seen;
    watchShutDown(ctx, seen);
    ctx.title = "Run Maintenance";
    ctx.paths.progPath = dir.path() + "/";
    // A real connection, so that the test can see it closed on the way out.
    ctx.zivavid = db::Connection::create(dir.filePath("zivavid.mdb"));
    SetErrorHandling(ctx);
    QFile old(dir.filePath("Error.txt"));
    old.open(QIODevice::WriteOnly);
    // If the new log were written over the start of the old one without truncating it, a run of
    // 'o' would remain after it.
    old.write(QByteArray(5000, 'o'));  // an older, longer log
    old.close();

    const bool ok =
        trap(ctx, "cmdOK_Click of Module: frmRun.", [] { throw Error(3021, "No current record."); });

    EXPECT_FALSE(ok);
    EXPECT_EQ(seen.code, 1);
    EXPECT_EQ(ctx.zivavid, nullptr);  // ShutDown closed the connections
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Q.O.R. Zivavid - Run Maintenance");
    EXPECT_TRUE(messages.shown()[0].text.endsWith("Error (3021) No current record."));
    QFile log(dir.filePath("Error.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray content = log.readAll();
    EXPECT_TRUE(content.startsWith("Q.O.R. Zivavid - Run Maintenance Application Error Information\r\n"));
    EXPECT_FALSE(content.contains("ooo"));  // the log holds the last error only
}

TEST(ErrorHandler, WithoutHandlerOrWithHandlingOffAPlainMessageAndANonZeroExit) {
    QTemporaryDir dir;
    // Without a handler, and with one made but switched off, the outcome must be the same: one
    // plain message, exit code 1 and no Error.txt.
    for (const bool handlerMade : {false, true}) {
        test::ScriptedMessages messages;
        AppContext ctx;
        ShutDownSeen seen;
        watchShutDown(ctx, seen);
        ctx.title = "Sign On";
        ctx.paths.progPath = dir.path() + "/";
        if (handlerMade) {
            SetErrorHandling(ctx);
            ctx.errorHandlingOn = false;
        }
        trap(ctx, "Main of Module: SigngateStartup.", [] { throw std::runtime_error("boom"); });
        EXPECT_EQ(seen.code, 1);
        ASSERT_EQ(messages.shown().size(), 1u);
        // A standard exception carries no error number, so it is reported under ErrDatabase.
        EXPECT_EQ(messages.shown()[0].text, QString("Error (%1) boom").arg(ErrDatabase));
        EXPECT_FALSE(QFile::exists(dir.filePath("Error.txt")));
    }
}

TEST(ErrorHandler, TrapAndContinueKeepsTheProgram) {
    test::ScriptedMessages messages;
    AppContext ctx;
    ShutDownSeen seen;
    watchShutDown(ctx, seen);
    EXPECT_FALSE(trapAndContinue(ctx, "cmdZone_Click of Module: frmTimeLine.", [] { throw Error(53, "x"); }));
    EXPECT_EQ(seen.code, -1);
    // A body that throws nothing gives true.
    EXPECT_TRUE(trap(ctx, "ok", [] {}));
}
