/*
 * Runs the Stops program around one stop search window. StopsDesk gives that window hooks, through
 * which it opens the stop editor, the geocoder and the reports. An editor's saved signal comes
 * back to stopSaved, which refreshes the list and selects a new stop. The hooks hold the desk's
 * address, so the desk has to outlive the calls the window makes.
 */
#include "places/stops/stops_program.h"

#include <QPushButton>

#include "foundation/error_handler.h"
#include "foundation/startup.h"
#include "places/stops/stop_editor.h"
#include "platform/ui/multi_column_list.h"
#include "reports/students/student_reports.h"
#include "runs/stops/stop_search_window.h"
#include "students/map/geocode_window.h"

namespace zv::places {

StopsDesk::StopsDesk(AppContext& ctx) : m_ctx(ctx) {
    runs::StopSearchHooks hooks;
    // The hooks look up m_search when they run, not when they are made, so they can be built
    // before the window that they refer to.
    hooks.openStopEditor = [this](const QString& stopId, bool newStop, bool copy) {
        openEditor(stopId, newStop, copy);
    };
    hooks.geocode = [this](const db::Sql& search) {
        runs::StopGeocodeResult result;
        trap(m_ctx, QStringLiteral("cmdGeocode_Click of Module: frmSelStops."), [&] {
            const students::GeocodeOutcome outcome =
                students::runGeocodeWindow(m_ctx, search, students::GeocodeTheme::Stops, m_search.get());
            result = {outcome.addressGeocoded(), outcome.rightSideIntersection};
            m_search->Refresh_lstStop();
        });
        return result;
    };
    // "Stop Reports", beside the search: each Print reads the last search that found stops.
    hooks.openStopReports = [this] {
        trap(m_ctx, QStringLiteral("PrintIt_Click of Module: frmSelStops."),
             [&] { reports::showStopReports(m_ctx, m_search.get()); });
    };
    m_search = std::make_unique<runs::StopSearchWindow>(
        ctx, runs::StopSearchOptions{.mode = runs::StopSearchMode::Maintenance, .setsReportSelection = true},
        std::move(hooks));
}

// Defined here, where StopSearchWindow is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
StopsDesk::~StopsDesk() = default;

StopEditor* StopsDesk::editor() const {
    // The QPointer turns null by itself once the editor is destroyed.
    return m_editor.data();
}

void StopsDesk::show() {
    m_search->show();
}

void StopsDesk::openEditor(const QString& stopId, bool newStop, bool copy) {
    // While an editor is visible a further request just raises it, and the stop asked for is not
    // loaded; a hidden editor is replaced.
    if (m_editor && m_editor->isVisible()) {
        m_editor->raise();
        return;
    }
    // newStop outranks copy when both are set.
    const StopEditorMode mode = newStop ? StopEditorMode::New
                                : copy  ? StopEditorMode::Copy
                                        : StopEditorMode::Edit;
    m_editor = new StopEditor(m_ctx, mode, stopId, m_search.get());
    // Makes the editor a top-level window even if it has a parent; set before show(), since
    // changing window flags hides a widget.
    m_editor->setWindowFlag(Qt::Window);
    connect(m_editor, &StopEditor::saved, this, &StopsDesk::stopSaved);
    m_editor->show();
}

void StopsDesk::stopSaved(const QString& stopId, bool wasNew) {
    // Refreshed before the search for the row, as a new stop is not in the old list.
    m_search->Refresh_lstStop();
    if (!wasNew) {
        return;
    }
    auto* list = m_search->findChild<ui::MultiColumnList*>(QStringLiteral("lstStop"));
    if (list == nullptr || list->rowCount() == 0) {
        return;
    }
    const int row = list->findRow(stopId, 0);
    // A stop the refreshed list does not hold leaves the selection as it is.
    if (row >= 0) {
        list->clearSelection();
        list->setCurrentRow(row);
        list->setSelected(row, true);
        list->setTopRow(row);
    }
}

int runStopsProgram(int argc, char** argv) {
    const StartOptions options{.programName = QStringLiteral("Stops"),
                               .title = QStringLiteral("Stops"),
                               .startupModule = QStringLiteral("mdlStop"),
                               .databases = Databases::all(),
                               .usesMap = true,
                               .alwaysTrapAtStart = true};
    // The command line (the user id the main menu passes) is not read.
    return runProgram(argc, argv, options, [](AppContext& ctx) {
        auto desk = std::make_unique<StopsDesk>(ctx);
        desk->show();
        return desk;
    });
}

}  // namespace zv::places
