// Vehicle: keeps the district's vehicles. The command line is not read.
#include "foundation/startup.h"
#include "setup/fleet/vehicle_search.h"
#include "setup/shared/record_search_window.h"

int main(int argc, char** argv) {
    const zv::StartOptions options{.programName = "Vehicle",
                                   .title = "Vehicle",
                                   .startupModule = "VehicleStartup",
                                   .databases = zv::Databases::firstThree()};
    // The lambda hands the window over with its return value; a unique_ptr kept here would destroy
    // it as the lambda ends.
    return zv::runProgram(argc, argv, options, [](zv::AppContext& ctx) {
        // RecordSearchWindow is general; what makes it search vehicles is the description from
        // vehicleSearch().
        auto window = std::make_unique<zv::setup::RecordSearchWindow>(ctx, zv::setup::vehicleSearch());
        window->show();
        return window;
    });
}
