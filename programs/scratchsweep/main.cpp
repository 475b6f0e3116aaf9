// Scratchsweep: removes the work files of every run listed in Runs.txt. No window, no command line.
#include "dbtools/sweep/work_file_sweep.h"
#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/startup.h"

#include <QCoreApplication>

// The exit status is 0 when the sweep returns true; a start that is not Ready and a sweep that
// fails both give 1.
int main(int argc, char** argv) {
    // No exec() follows, so the work runs straight through main without an event loop.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Scratchsweep"));
    QCoreApplication::setOrganizationName(QStringLiteral("Zivavid"));
    const zv::StartOptions options{.programName = QStringLiteral("Scratchsweep"),
                                   .title = QStringLiteral("Scratchsweep"),
                                   .startupModule = QStringLiteral("ScratchsweepStartup"),
                                   .databases = zv::Databases::all()};
    zv::AppContext ctx;
    ctx.errorHandlingOn = true;
    if (zv::prepareProgram(ctx, options, {}) != zv::StartResult::Ready) {
        return 1;
    }
    // Stays false unless sweepWorkFiles returns a value, so a sweep cut short by an exception is
    // not reported as done.
    bool swept = false;
    zv::trap(ctx, QStringLiteral("Main of Module: ScratchsweepStartup."),
             [&] { swept = zv::dbtools::sweepWorkFiles(ctx.paths.progPath); });
    return swept ? 0 : 1;
}
