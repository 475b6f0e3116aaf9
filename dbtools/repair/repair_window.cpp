#include "dbtools/repair/repair_window.h"

#include "dbtools/database/db_file.h"
#include "dbtools/shared/shared_files.h"
#include "dbtools/zevavad/zevavad_window.h"
#include "foundation/connections.h"
#include "foundation/error_handler.h"

namespace zv::dbtools {

RepairWindow::RepairWindow(AppContext& ctx, QWidget* parent)
    : ChoiceWindow(
          ctx,
          {.objectName = QStringLiteral("frmRepair"),
           .caption = QStringLiteral("Repair Q.O.R. Zivavid Database"),
           .note = QStringLiteral("Backup your Q.O.R. Zivavid Database before you repair this database."),
           .frameCaption = QStringLiteral("Repair What"),
           .warning = QStringLiteral("Warning! - Make sure there is no one else using Q.O.R. Zivavid "
                                     "while you repair the database.")},
          parent) {}

void RepairWindow::OK_Click() {
    // The connections a previous run opened for its stamps would hold the files the repair may replace.
    closeMaintainedConnections(m_ctx);
    beginWork();
    showStatus(WorkingYellow, QString());
    const Paths& paths = m_ctx.paths;
    DbFile file;
    const auto repair = [&](bool ticked, Database which, const QString& text) {
        if (!ticked) {
            return false;
        }
        showStatus(WorkingYellow, text);
        return maintainFile(file, databaseFile(paths, which), &DbFile::RepairDatabase);
    };
    const bool routingTicked = ChoiceWindow::routingTicked();
    const bool tripTicked = ChoiceWindow::tripTicked();
    const bool routing =
        repair(routingTicked, Database::Zivavid,
               QStringLiteral("Repairing Zivavid Database.  This may take a few moments..."));
    const bool trip = repair(tripTicked, Database::Trip,
                             QStringLiteral("Repairing Trip Database.  This may take a few moments..."));
    const bool work = repair(true, Database::Work,
                             QStringLiteral("Repairing Working Database.  This may take a few moments..."));

    bool stamped = true;
    if (routing || trip) {
        trap(m_ctx, QStringLiteral("OpenZivavidDatabase of Module: mdlDBConnection."),
             [&] { OpenZivavidDatabase(m_ctx, Databases::firstThree()); });
        if (routing && m_ctx.zivavid) {
            stamped = stampOrReport(*m_ctx.zivavid, QStringLiteral("LASTREPAIR"),
                                    QStringLiteral("UpdateLastRepair"));
        }
        if (trip && m_ctx.trip) {
            stamped = stampOrReport(*m_ctx.trip, QStringLiteral("LASTREPAIR"),
                                    QStringLiteral("UpdateTripLastRepair")) &&
                      stamped;
        }
    }
    endWork(routing == routingTicked && trip == tripTicked && work && stamped,
            QStringLiteral("Repairs completed."));
}

}  // namespace zv::dbtools
