// Zevavad: compacts the database files. Its whole command line is the signed-on user id.
#include "dbtools/shared/start_options.h"
#include "dbtools/zevavad/zevavad_window.h"

int main(int argc, char** argv) {
    return zv::runProgram(argc, argv, zv::dbtools::zevavadOptions(), [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::dbtools::ZevavadWindow>(ctx);
        window->show();
        return window;
    });
}
