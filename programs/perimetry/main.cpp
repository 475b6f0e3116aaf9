// Perimetry: shows the students that the map's boundary check found in each school's boundary. The map
// starts it; the command line is not read.
#include "batch/boundary/boundary_viewer_window.h"
#include "foundation/startup.h"

int main(int argc, char** argv) {
    const zv::StartOptions options{.programName = QStringLiteral("Perimetry"),
                                   .title = QStringLiteral("Perimetry"),
                                   .startupModule = QStringLiteral("Perimetry_Startup"),
                                   .databases = zv::Databases::firstThree()};
    return zv::runProgram(argc, argv, options, [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::batch::BoundaryViewerWindow>(ctx);
        window->show();
        return window;
    });
}
