// Legrelabel: gives a run a new id everywhere it is named. Started by the main menu with the signed-on user.
#include "batch/renumber/run_renumber_window.h"
#include "foundation/startup.h"

int main(int argc, char** argv) {
    const zv::StartOptions options{.programName = QStringLiteral("Legrelabel"),
                                   .title = QStringLiteral("Legrelabel"),
                                   .startupModule = QStringLiteral("Legrelabel_Startup"),
                                   .databases = zv::Databases::all(),
                                   .takesUserId = true,
                                   .signOnTag = QStringLiteral("HUBMENU")};
    return zv::runProgram(argc, argv, options, [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::batch::RunRenumberWindow>(ctx);
        window->show();
        return window;
    });
}
