// Restore: puts the databases back from QORBACK.ZIP. The command line is not read; only the work
// database is open, without its links.
#include "dbtools/restore/restore_window.h"
#include "dbtools/shared/start_options.h"

int main(int argc, char** argv) {
    return zv::runProgram(argc, argv, zv::dbtools::restoreOptions(), [](zv::AppContext& ctx) {
        zv::dbtools::openRestoreConnection(ctx);
        auto window = std::make_unique<zv::dbtools::RestoreWindow>(ctx);
        window->show();
        return window;
    });
}
