// Backup: writes QORBACK.ZIP. The command line is not read.
#include "dbtools/backup/backup_window.h"
#include "dbtools/shared/start_options.h"

int main(int argc, char** argv) {
    return zv::runProgram(argc, argv, zv::dbtools::backupOptions(), [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::dbtools::BackupWindow>(ctx);
        window->show();
        return window;
    });
}
