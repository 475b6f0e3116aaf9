#pragma once
// A program of the suite on a copy of the demo district, in the test process, as its main()
// prepares it: the installation (selected for the test's lifetime), the program's context, scripted
// message answers, a fake clock, the exit code of a shut-down (which is recorded, not carried out),
// the widget drivers of widget_driving.h, and an optional map that lives in the process: it
// listens on the installation's link and answers each request as the test scripts.
//
//     class SchoolDesk : public test::ProgramDesk {
//     public:
//         SchoolDesk() : ProgramDesk({.programName = "Schools", ...}) {}
//     };
//
// MapdeskProcess runs the built map program instead of the in-process map.

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/context.h"
#include "foundation/startup.h"
#include "platform/maplink/map_link_server.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/seams.h"

namespace zv::test {

class ProgramDesk {
public:
    // The program is prepared as `options` say, on the demo district of `students` students. A program
    // that takes a user id is signed on as the demo's administrator, or as a clerk with `clerkRights`.
    explicit ProgramDesk(const StartOptions& options, int students = 300,
                         const QStringList& clerkRights = {});
    virtual ~ProgramDesk();
    ProgramDesk(const ProgramDesk&) = delete;
    ProgramDesk& operator=(const ProgramDesk&) = delete;

    db::Connection& routing() { return *ctx.zivavid; }
    QVariant value(const QString& sql, const QVariantList& params = {});
    qint64 count(const QString& sql, const QVariantList& params = {});

    void click(QWidget* root, const QString& name);
    void type(QWidget* root, const QString& name, const QString& text);
    QString text(QWidget* root, const QString& name);
    bool ticked(QWidget* root, const QString& name);
    bool enabled(QWidget* root, const QString& name);

    // Starts the in-process map: every request is recorded, then answered by `answer` (default OK).
    void startMap();
    // The map goes away, as a map that crashes does: its links drop.
    void stopMap();
    std::function<void(const std::shared_ptr<maplink::MapCall>&)> answer;
    std::vector<maplink::MapRequest> requests;

    std::unique_ptr<TempInstallation> inst;
    AppContext ctx;
    ScriptedMessages messages;
    FakeClock clock;
    int endedWith = -1;

private:
    std::unique_ptr<maplink::MapLinkServer> m_server;
};

}  // namespace zv::test
