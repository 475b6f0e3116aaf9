// The batch programs that the menu starts with the signed-on user: started by hand, a user id without a
// proof of sign-on, or with a forged one, sends the user to the sign-on program.
#include <gtest/gtest.h>

#include "installation/layout.h"
#include "platform/system/credentials.h"
#include "platform/system/files.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/programs.h"

namespace zv::test {
namespace {

TEST(BatchSignOn, AMissingOrForgedProofIsRefused) {
    auto inst = TempInstallation::demo(300);
    const QString prog = inst->folder(install::Folder::Program);
    installRecorder(prog, QStringLiteral("Signgate"));
    // Well formed and unexpired, but signed with a key of someone who does not know the password.
    const QString forged = *sys::makeSignOnProof(inst->userId(), QStringLiteral("guess"),
                                                 sys::newSigningIdentity(QStringLiteral("guess")),
                                                 QDateTime::currentDateTime().addSecs(3600));
    int starts = 0;
    for (const char* program : {"Ridertally", "Legrelabel", "Idlemiles"}) {
        for (const QString& proof : {QString(), forged}) {
            const ProgramRun run = runProgram(program, {inst->userId()}, inst->configDir(),
                                              {QStringLiteral("ZIVAVID_SIGNON=") + proof}, 30000);
            ASSERT_TRUE(run.finished) << program;
            const QString started = recordedStarts(sys::joinPath(prog, "Signgate.started"), ++starts);
            EXPECT_EQ(started.count("HUBMENU"), starts) << program << " " << qPrintable(run.output);
        }
    }
}

}  // namespace
}  // namespace zv::test
