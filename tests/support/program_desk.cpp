/*
 * Builds one program's test surroundings: a demo installation is selected, the context is prepared
 * as main() would do it, and the query and widget calls are handed on to the shared test helpers.
 * The scripted messages and the fake clock are members, so they are already in place when the
 * constructor's body prepares the program.
 */
#include "tests/support/program_desk.h"

#include <gtest/gtest.h>

#include "foundation/rights.h"
#include "installation/users.h"
#include "platform/maplink/map_link_name.h"
#include "platform/system/credentials.h"
#include "platform/ui/window_frame.h"
#include "tests/support/queries.h"
#include "tests/support/widget_driving.h"

namespace zv::test {

ProgramDesk::ProgramDesk(const StartOptions& options, int students, const QStringList& clerkRights)
    : inst(TempInstallation::demo(students)) {
    inst->select();
    // The windows follow the suite's conventions, as in the program; their sizes are remembered in
    // the installation's folder, not the user's.
    ui::installWindowConventions(inst->configDir() + QStringLiteral("/windows.ini"));
    // Set before prepareProgram, so that an end asked for during preparation is recorded too.
    ctx.endProcess = [this](int code) { endedWith = code; };
    if (!options.takesUserId) {
        // EXPECT, as GoogleTest's ASSERT returns from its function and cannot stand in a
        // constructor: a desk that is not ready fails the test but still exists.
        EXPECT_EQ(prepareProgram(ctx, options, {}), StartResult::Ready);
        return;
    }
    // Signed on as the demo's administrator, or as a clerk holding only the given rights.
    QString user = inst->userId();
    QString password = inst->password();
    if (!clerkRights.isEmpty()) {
        user = QStringLiteral("CLERK");
        password = QStringLiteral("clerk pw");
        // The clerk must be written before the sign-on below, which reads the Users database.
        install::setUser(inst->layout(), user, password, install::RightsGrant{false, clerkRights});
    }
    {
        auto users = db::Connection::open(inst->path(install::DatabaseFile::Users), db::OpenMode::ReadOnly);
        qputenv(sys::SignOnProofVariable, signOn(*users, user, password).value_or(QString()).toUtf8());
    }
    EXPECT_EQ(prepareProgram(ctx, options, {user}), StartResult::Ready);
    // Taken away again, so that programs prepared or started later in this process do not inherit
    // the proof.
    qunsetenv(sys::SignOnProofVariable);
}

ProgramDesk::~ProgramDesk() {
    ui::removeWindowConventions();
}

QVariant ProgramDesk::value(const QString& sql, const QVariantList& params) {
    return test::value(routing(), sql, params);
}

qint64 ProgramDesk::count(const QString& sql, const QVariantList& params) {
    return test::count(routing(), sql, params);
}

void ProgramDesk::click(QWidget* root, const QString& name) {
    test::click(root, name);
}

void ProgramDesk::type(QWidget* root, const QString& name, const QString& text) {
    test::type(root, name, text);
}

QString ProgramDesk::text(QWidget* root, const QString& name) {
    return test::text(root, name);
}

bool ProgramDesk::ticked(QWidget* root, const QString& name) {
    return test::ticked(root, name);
}

bool ProgramDesk::enabled(QWidget* root, const QString& name) {
    return test::enabled(root, name);
}

void ProgramDesk::startMap() {
    m_server =
        std::make_unique<maplink::MapLinkServer>([this](const std::shared_ptr<maplink::MapCall>& call) {
            // Recorded before it is answered, so that a scripted answer finds its own request at
            // the back of `requests`. A scripted answer also has to reply itself, as the OK below
            // is sent only without one.
            requests.push_back(call->request());
            if (answer) {
                answer(call);
            } else {
                call->reply(maplink::MapReply::okay());
            }
        });
    m_server->listen(maplink::mapLinkName(ctx.paths.configDir));
}

void ProgramDesk::stopMap() {
    m_server.reset();
}

}  // namespace zv::test
