// District: keeps the district's settings row. The command line is not read.
#include "setup/district/district_program.h"
#include "setup/district/district_window.h"

int main(int argc, char** argv) {
    return zv::runProgram(argc, argv, zv::setup::districtStartOptions(), [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::setup::DistrictWindow>(ctx);
        window->show();
        return window;
    });
}
