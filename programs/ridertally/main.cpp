// Ridertally: recounts the passengers of every stop. Started by the main menu with the signed-on user.
#include "batch/recount/passenger_recount_window.h"
#include "foundation/startup.h"

int main(int argc, char** argv) {
    const zv::StartOptions options{.programName = QStringLiteral("Ridertally"),
                                   .title = QStringLiteral("Ridertally"),
                                   .startupModule = QStringLiteral("mdlRidertally"),
                                   .databases = zv::Databases::all(),
                                   .takesUserId = true,
                                   .signOnTag = QStringLiteral("HUBMENU")};
    return zv::runProgram(argc, argv, options, [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::batch::PassengerRecountWindow>(ctx);
        window->show();
        return window;
    });
}
