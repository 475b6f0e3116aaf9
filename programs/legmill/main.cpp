// Legmill: the batch run program the map starts after tracing a run. It takes no command line, signs on no
// user and needs no display: its messages go to standard error and to log.txt.
#include "foundation/context.h"
#include "foundation/startup.h"
#include "platform/system/files.h"
#include "runwork/pipeline/legmill.h"
#include "runwork/pipeline/logged_messages.h"
#include "runwork/pipeline/map_requests.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Legmill"));
    QCoreApplication::setOrganizationName(QStringLiteral("Zivavid"));
    zv::runwork::LoggedMessages messages;
    zv::sys::setMessageSink(&messages);

    const zv::StartOptions options{.programName = QStringLiteral("Legmill"),
                                   .title = QStringLiteral("Legmill"),
                                   .startupModule = QStringLiteral("mdl_Legmill_Startup"),
                                   .databases = zv::Databases::all()};
    zv::AppContext ctx;
    // A start that fails still tells the waiting editor, before its message is shown.
    messages.beforeShow = [&ctx] {
        if (!ctx.paths.progPath.isEmpty()) {
            zv::runwork::markStartFailed(ctx.paths.progPath);
        }
    };
    if (zv::prepareProgram(ctx, options, {}) != zv::StartResult::Ready) {
        return 1;
    }
    messages.beforeShow = nullptr;
    messages.logFile = zv::sys::joinPath(ctx.paths.progPath, QStringLiteral("log.txt"));
    zv::runwork::LinkMapRequests map;
    return zv::runwork::runLegmill(ctx, map);
}
