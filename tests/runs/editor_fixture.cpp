/*
 * Signs a user on to a copy of the demo district and starts the run program there, so that a test
 * gets a filled context. The order matters: the copy is selected, a clerk is stored if rights are
 * given, the proof goes into the environment, and only then does prepareProgram run. Tests read
 * single values back through value().
 */
#include "tests/runs/editor_fixture.h"

#include <gtest/gtest.h>

#include "foundation/rights.h"
#include "foundation/startup.h"
#include "installation/users.h"
#include "platform/system/credentials.h"
#include "runs/search/run_program.h"

namespace zv::test {

RunProgramFixture::RunProgramFixture(const QStringList& clerkRights) : m_demo(TempInstallation::demo()) {
    m_demo->select();
    QString user = m_demo->userId();
    QString password = m_demo->password();
    if (!clerkRights.isEmpty()) {
        user = QStringLiteral("CLERK");
        password = QStringLiteral("clerk pw");
        install::setUser(m_demo->layout(), user, password, install::RightsGrant{false, clerkRights});
    }
    {
        // A failed sign-on leaves an empty proof, which the check for Ready below then reports.
        // The block drops the connection before the start.
        auto users = db::Connection::open(m_demo->path(install::DatabaseFile::Users), db::OpenMode::ReadOnly);
        qputenv(sys::SignOnProofVariable, signOn(*users, user, password).value_or(QString()).toUtf8());
    }
    ctx.endProcess = [](int) { ADD_FAILURE() << "the program ended"; };
    const StartOptions options = runs::legdeskStartOptions();
    EXPECT_EQ(prepareProgram(ctx, options, {user}), StartResult::Ready);
    qunsetenv(sys::SignOnProofVariable);
}

RunProgramFixture::~RunProgramFixture() = default;

QVariant RunProgramFixture::value(const QString& sql, const QVariantList& params) {
    return ctx.zivavid->scalar(db::Sql(sql, params));
}

}  // namespace zv::test
