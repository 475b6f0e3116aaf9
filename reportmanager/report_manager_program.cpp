#include "reportmanager/report_manager_program.h"

#include <QPointer>

#include "reportmanager/catalogue/catalogue_window.h"
#include "reportmanager/designer/designer_window.h"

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
    // One designer window: a layout opened later replaces the one before.
    auto designer = std::make_shared<QPointer<DesignerWindow>>();
    window->setDesignerOpener([&ctx, designer](const QString& path, bool standard) {
        if (!*designer) {
            *designer = new DesignerWindow(ctx);
            (*designer)->setAttribute(Qt::WA_DeleteOnClose);
            // The command line (the user id) is taken as a layout first; the chosen one replaces it.
            (*designer)->LoadReport(ctx.userId);
        }
        DesignerWindow* shown = *designer;
        shown->openLayout(path, !standard);
        shown->show();
        shown->raise();
        shown->activateWindow();
    });
    // A layout open in the designer whose report is deleted can no longer be saved.
    QObject::connect(window.get(), &CatalogueWindow::reportDeleted, window.get(), [designer] {
        if (*designer)
            (*designer)->saveStillAllowed();
    });
    window->show();
    return window;
}

}  // namespace zv::reportmanager
