// Repair: repairs the database files. The command line is not read, and no database is open at start.
#include "dbtools/repair/repair_window.h"
#include "dbtools/shared/start_options.h"

int main(int argc, char** argv) {
    return zv::runProgram(argc, argv, zv::dbtools::repairOptions(), [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::dbtools::RepairWindow>(ctx);
        window->show();
        return window;
    });
}
