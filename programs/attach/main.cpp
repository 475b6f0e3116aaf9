// Attach: points the installation at its database files. The command line is not read, and no
// database is open while it waits.
#include "dbtools/attach/attach_window.h"
#include "dbtools/shared/start_options.h"

int main(int argc, char** argv) {
    return zv::runProgram(argc, argv, zv::dbtools::attachOptions(), [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::dbtools::AttachWindow>(ctx);
        window->show();
        return window;
    });
}
