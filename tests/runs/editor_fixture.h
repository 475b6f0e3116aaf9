#pragma once
// A run program on a copy of the demo district: the context as Legdesk's start-up makes it, signed on
// as the demo's administrator or as a clerk with the given rights, and message boxes answered by script.

#include <QStringList>
#include <memory>

#include "foundation/context.h"
#include "platform/db/database.h"
#include "runs/search/run_program_state.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/seams.h"

namespace zv::test {

class RunProgramFixture {
public:
    // Without rights: the demo's administrator, who holds every right.
    explicit RunProgramFixture(const QStringList& clerkRights = {});
    ~RunProgramFixture();

    AppContext ctx;
    runs::RunProgramState state;
    ScriptedMessages messages;
    FakeClock clock;

    db::Connection& routing() { return *ctx.zivavid; }
    QVariant value(const QString& sql, const QVariantList& params = {});
    // The first demo run and the number of its stops.
    static QString firstRun() { return QStringLiteral("E001-A01"); }

private:
    std::unique_ptr<TempInstallation> m_demo;
};

}  // namespace zv::test
