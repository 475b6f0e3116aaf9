// District: keeps the district's settings row. The command line is not read.
#include "foundation/startup.h"
#include "setup/district/district_window.h"

int main(int argc, char** argv) {
    const zv::StartOptions options{.programName = "District",
                                   .title = "District",
                                   .startupModule = "District_Startup",
                                   .databases = zv::Databases::all(),
                                   .alwaysTrapAtStart = true};
    return zv::runProgram(argc, argv, options, [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::setup::DistrictWindow>(ctx);
        window->show();
        return window;
    });
}
