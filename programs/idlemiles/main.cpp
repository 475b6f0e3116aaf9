// Idlemiles: prepares the dead head of every route in four steps. Started by the main menu with the
// signed-on user.
#include "batch/deadhead/idlemiles_window.h"
#include "foundation/startup.h"

int main(int argc, char** argv) {
    const zv::StartOptions options{.programName = QStringLiteral("Idlemiles"),
                                   .title = QStringLiteral("Idlemiles"),
                                   .startupModule = QStringLiteral("Idlemiles"),
                                   .databases = zv::Databases::all(),
                                   .takesUserId = true,
                                   .signOnTag = QStringLiteral("HUBMENU"),
                                   .usesMap = true,
                                   .alwaysTrapAtStart = true};
    return zv::runProgram(argc, argv, options, [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::batch::IdlemilesWindow>(ctx);
        window->show();
        return window;
    });
}
