// Legdesk: the run program. Its whole command line is the signed-on user id; it opens the run search.
#include "foundation/startup.h"
#include "runs/search/run_search_window.h"

int main(int argc, char** argv) {
    const zv::StartOptions options{.programName = QStringLiteral("Legdesk"),
                                   .title = QStringLiteral("Runs"),
                                   .startupModule = QStringLiteral("RunStartup"),
                                   .databases = zv::Databases::all(),
                                   .takesUserId = true,
                                   .signOnTag = QStringLiteral("LEGDESK"),
                                   .usesMap = true};
    return zv::runProgram(argc, argv, options, [](zv::AppContext& ctx) {
        auto window = std::make_unique<zv::runs::RunSearchWindow>(ctx);
        window->show();
        return window;
    });
}
