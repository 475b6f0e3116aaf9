/*
 * Supplies the start options of the run program and creates its first window, which is shown
 * before it is returned and belongs to the caller from then on.
 */
#include "runs/search/run_program.h"

#include "runs/search/run_search_window.h"

namespace zv::runs {

StartOptions legdeskStartOptions() {
    return {.programName = QStringLiteral("Legdesk"),
            .title = QStringLiteral("Runs"),
            .startupModule = QStringLiteral("RunStartup"),
            .databases = Databases::all(),
            .takesUserId = true,
            .signOnTag = QStringLiteral("LEGDESK"),
            .usesMap = true};
}

std::unique_ptr<QObject> openLegdesk(AppContext& ctx) {
    auto window = std::make_unique<RunSearchWindow>(ctx);
    window->show();
    return window;
}

}  // namespace zv::runs
