/*
 * Zevavads the database files that are ticked, and the work database in any case. OK_Click()
 * closes the connections, keeps a copy of each ticked file, passes the files whose copy succeeded
 * to maintainFile(), then opens the connections again to stamp the date. The steps are linked
 * through `worked`, so a file that failed is left out of what follows while the other goes on.
 */
#include "dbtools/zevavad/zevavad_window.h"

#include "dbtools/database/db_file.h"
#include "dbtools/shared/shared_files.h"
#include "foundation/connections.h"
#include "foundation/error_handler.h"
#include "platform/db/snapshot.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"

namespace zv::dbtools {
namespace {

// `worked` is carried through the steps: first it tells whether the copy was kept, then whether
// the file was maintained. For a file that is not ticked it stays false.
struct Target {
    bool ticked = false;
    bool worked = false;
};

// Keeps a whole copy of the file in the program folder; false (after its report) when it failed.
bool keepCopy(const QString& source, const QString& copy) {
    try {
        db::snapshotToFile(source, copy);
        return true;
    } catch (const Error& e) {
        showErrorReport(QStringLiteral("CopyFile"), e.number(), e.description());
        return false;
    }
}

}  // namespace

// reset() leaves these pointers null, so code that uses a connection afterwards must open it again
// or test it first.
void closeMaintainedConnections(AppContext& ctx) {
    ctx.zivavid.reset();
    ctx.trip.reset();
    ctx.work.reset();
    ctx.report.reset();
    ctx.security.reset();
}

ZevavadWindow::ZevavadWindow(AppContext& ctx, QWidget* parent)
    : ChoiceWindow(
          ctx,
          {.objectName = QStringLiteral("frmZevavad"),
           .caption = QStringLiteral("Zevavad Q.O.R. Zivavid Database"),
           .note = QStringLiteral("It is a good idea to backup your Q.O.R. Zivavid Database \n"
                                  "before you zevavad this database."),
           .frameCaption = QStringLiteral("Zevavad What"),
           .warning = QStringLiteral("Warning! - Make sure there is no one else using Q.O.R. Zivavid "
                                     "while you zevavad the database."),
           .exitWithUserId = true},
          parent) {
    // The program starts with all databases asked for (see zevavadOptions()); this window lets
    // them go before the first click.
    closeMaintainedConnections(ctx);
}

void ZevavadWindow::OK_Click() {
    // The connections a previous run opened again for its stamps are closed before this one.
    closeMaintainedConnections(m_ctx);
    beginWork();
    showStatus(WorkingYellow, QString());
    const Paths& paths = m_ctx.paths;
    Target routing{routingTicked()};
    Target trip{tripTicked()};
    if (routing.ticked) {
        showStatus(
            WorkingYellow,
            QStringLiteral("Preparing Zivavid Database for Zevavadion.  This may take a few moments..."));
        routing.worked =
            keepCopy(databaseFile(paths, Database::Zivavid),
                     sys::joinPath(paths.progPath,
                                   QString::fromLatin1(sharedFileInfo(SharedFile::Routing).compactCopy)));
    }
    if (trip.ticked) {
        showStatus(WorkingYellow,
                   QStringLiteral("Preparing Trip Database for Zevavadion.  This may take a few moments..."));
        trip.worked = keepCopy(
            databaseFile(paths, Database::Trip),
            sys::joinPath(paths.progPath, QString::fromLatin1(sharedFileInfo(SharedFile::Trip).compactCopy)));
    }
    DbFile file;
    const auto compact = [&](const QString& path, const QString& text) {
        showStatus(WorkingRed, text);
        return maintainFile(file, path, &DbFile::ZevavadDatabase);
    };
    // A file whose copy failed is not touched, since there would be nothing to go back to.
    if (routing.worked) {
        routing.worked =
            compact(databaseFile(paths, Database::Zivavid),
                    QStringLiteral("Zevavading Zivavid Database.  This may take a few moments..."));
    }
    if (trip.worked) {
        trip.worked = compact(databaseFile(paths, Database::Trip),
                              QStringLiteral("Zevavading Trip Database.  This may take a few moments..."));
    }
    // Done whatever is ticked, and without a copy; its failure alone is enough to withhold the
    // completion line.
    const bool work = compact(databaseFile(paths, Database::Work),
                              QStringLiteral("Zevavading Working Database.  This may take a few moments..."));

    bool stamped = true;
    if (routing.worked || trip.worked) {
        trap(m_ctx, QStringLiteral("OpenZivavidDatabase of Module: mdlDBConnection."),
             [&] { OpenZivavidDatabase(m_ctx, Databases::all()); });
        // The pointer has been null since the close at the top unless the opening filled it again,
        // hence the test.
        if (routing.worked && m_ctx.zivavid) {
            stamped = stampOrReport(*m_ctx.zivavid, QStringLiteral("LASTZEVAVAD"),
                                    QStringLiteral("UpdateLastZevavad")) &&
                      stamped;
        }
        if (trip.worked && m_ctx.trip) {
            // The call stands before `&& stamped`, so a failed stamp in the other file does not
            // skip this one.
            stamped = stampOrReport(*m_ctx.trip, QStringLiteral("LASTZEVAVAD"),
                                    QStringLiteral("UpdateTripLastZevavad")) &&
                      stamped;
        }
    }
    // An unticked file compares false with false and does not count against the run; a ticked one
    // whose copy failed compares false with true, and endWork() then hides the status box.
    const bool everyStep = routing.worked == routing.ticked && trip.worked == trip.ticked && work && stamped;
    endWork(everyStep, QStringLiteral("Zevavadion completed."));
}

}  // namespace zv::dbtools
