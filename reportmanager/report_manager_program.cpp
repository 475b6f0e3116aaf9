#include "reportmanager/report_manager_program.h"

#include "reportmanager/catalogue/catalogue_window.h"

namespace zv::reportmanager {

StartOptions printcraftStartOptions() {
    return {.programName = QStringLiteral("Printcraft"),
            .title = QStringLiteral("Report Manager"),
            .startupModule = QStringLiteral("ReportStartUp"),
            .databases = Databases::firstFour(),
            .takesUserId = true,
            .signOnTag = QStringLiteral("PRINTCRAFT"),
            .alwaysTrapAtStart = true};
}

std::unique_ptr<QObject> openPrintcraft(AppContext& ctx) {
    auto window = std::make_unique<CatalogueWindow>(ctx);
    window->show();
    return window;
}

}  // namespace zv::reportmanager
