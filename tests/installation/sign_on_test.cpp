// The users an installation makes can sign on through the suite's own rights check.
#ifdef HAVE_ZIVAVID_FOUNDATION

#include <gtest/gtest.h>

#include "foundation/rights.h"
#include "installation/users.h"
#include "platform/db/database.h"
#include "tests/support/installation_fixture.h"

namespace zv::install {
namespace {

// Makes a demo installation, adds a clerk with a single right, and signs both users on over a
// read-only connection to the Users file. signOn gives a value only when id and password belong
// together; LoadRights takes that value and fills the Rights object that HasRight then answers
// from.
TEST(InstalledUsers, SignOnWithTheirRightsAndNoOtherPassword) {
    auto demo = test::TempInstallation::demo(150);
    setUser(demo->layout(), QStringLiteral("CLERK"), QStringLiteral("clerk pw"),
            RightsGrant{false, {QStringLiteral("RTG300")}});
    auto users = db::Connection::open(demo->path(DatabaseFile::Users), db::OpenMode::ReadOnly);

    const auto admin = signOn(*users, demo->userId(), demo->password());
    ASSERT_TRUE(admin.has_value());
    Rights adminRights;
    // False is the good result of LoadRights here: the rights are there to be asked for right
    // after.
    EXPECT_FALSE(adminRights.LoadRights(*users, demo->userId(), *admin));
    EXPECT_TRUE(adminRights.HasRight(QStringLiteral("RTG220"), false));
    EXPECT_TRUE(adminRights.HasRight(QStringLiteral("VJM720"), false));

    const auto clerk = signOn(*users, QStringLiteral("clerk"), QStringLiteral("clerk pw"));
    ASSERT_TRUE(clerk.has_value());
    Rights clerkRights;
    EXPECT_FALSE(clerkRights.LoadRights(*users, QStringLiteral("clerk"), *clerk))
        << "ids compare without case";
    EXPECT_TRUE(clerkRights.HasRight(QStringLiteral("RTG300"), false));
    EXPECT_FALSE(clerkRights.HasRight(QStringLiteral("RTG220"), false));

    // Both passwords are valid, each for the other user, so a password must be matched to its own
    // id.
    EXPECT_FALSE(signOn(*users, demo->userId(), QStringLiteral("clerk pw")).has_value());
    EXPECT_FALSE(signOn(*users, QStringLiteral("CLERK"), demo->password()).has_value());
}

}  // namespace
}  // namespace zv::install

#endif
