// The route program's start: a user who cannot work is sent to the sign-on program with "ROUTE".

#include <gtest/gtest.h>

#include "foundation/rights.h"
#include "installation/users.h"
#include "platform/system/credentials.h"
#include "routes/route_program.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/seams.h"

using namespace zv;

TEST(RouteStartup, AUserWhoCannotWorkIsSentToTheSignOnWithRoute) {
    auto demo = test::TempInstallation::demo();
    demo->select();
    // The second user exists so that the last case can offer one user's proof under another user's
    // id.
    install::setUser(demo->layout(), "NORIGHTS", "some pass", install::parseRights("RTG150"));
    auto users = db::Connection::open(demo->path(install::DatabaseFile::Users), db::OpenMode::ReadOnly);
    // One proof, made for the demo user, serves every case but "no proof"; value() throws if the
    // sign-on itself fails, which ends the test early.
    const QString proof = signOn(*users, demo->userId(), demo->password()).value();
    struct Case {
        const char* name;
        QStringList arguments;
        QString proof;
        StartResult result;
    };
    const Case cases[] = {
        {"signed on", {demo->userId()}, proof, StartResult::Ready},
        {"blank command line", {"  "}, proof, StartResult::SentToSignOn},
        {"no proof", {demo->userId()}, QString(), StartResult::SentToSignOn},
        {"unknown user", {"INTRUDER"}, proof, StartResult::SentToSignOn},
        {"another user's proof", {"NORIGHTS"}, proof, StartResult::SentToSignOn},
    };
    for (const Case& c : cases) {
        test::RecordingPrograms programs;
        // The proof travels in the environment, so it has to be set before prepareProgram and
        // removed after it, or it would reach the next test.
        qputenv(sys::SignOnProofVariable, c.proof.toUtf8());
        AppContext ctx;
        // An empty function lets a refused start return here, where the result can be checked.
        ctx.endProcess = [](int) {};
        EXPECT_EQ(prepareProgram(ctx, routes::routeStartOptions(), c.arguments), c.result) << c.name;
        qunsetenv(sys::SignOnProofVariable);
        if (c.result == StartResult::SentToSignOn) {
            // ASSERT, because started[0] below needs an entry.
            ASSERT_EQ(programs.started.size(), 1u) << c.name;
            EXPECT_EQ(programs.started[0].program, "Signgate") << c.name;
            EXPECT_EQ(programs.started[0].arguments, QStringList{"ROUTE"}) << c.name;
        } else {
            EXPECT_TRUE(programs.started.empty()) << c.name;
        }
    }
}
