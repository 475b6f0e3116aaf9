// Hubmenu: the main menu. Its whole command line is the signed-on user id.
#include "foundation/startup.h"
#include "signon/main_menu_window.h"

int main(int argc, char** argv) {
    const zv::StartOptions options{.programName = QStringLiteral("Hubmenu"),
                                   .title = QStringLiteral("Main Menu"),
                                   .startupModule = QStringLiteral("HubmenuStartup"),
                                   .databases = zv::Databases::all(),
                                   .takesUserId = true,
                                   .signOnTag = QStringLiteral("HUBMENU")};
    return zv::runProgram(argc, argv, options, [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::signon::MainMenuWindow>(ctx);
        window->show();
        return window;
    });
}
