#pragma once
// The windows that put stops on a run, as their openers see them: the stop search (the run editor's
// "Select Stops", the main window of Stops, the stop picker of Students), the work-with-stops window
// (the run editor's "Work with Stops in Run") and the stop trip type window ("Edit Stop").
//
// The windows ask the run editor for what they need through RunEditorRole (runs/editor/
// run_editor_role.h) and never touch its controls.
//
//     // "Select Stops": modal; the search current at OK is what "Work with Map" shows.
//     const StopSearchOutcome found = runStopSearch(ctx, {StopSearchMode::Run}, this);
//     if (found.lastStopSearch) m_lastStopSearch = *found.lastStopSearch;
//
//     // "Work with Stops in Run": not modal; OK saves the run through the role and hands it on.
//     m_stopsWindow = openWorkWithStops(ctx, *this, {}, this);
//     ...
//     closeWorkWithStops(m_stopsWindow);   // before the editor leaves or opens another run
//
//     // "Edit Stop" and the double click on a stop row: modal.
//     runStopTripType(ctx, this, {row.id, row.intStopId, row.stopId, row.ridekind}, {}, this);

#include <QPointer>
#include <QString>
#include <optional>

#include "platform/db/database.h"

class QWidget;

namespace zv {
class AppContext;
}

namespace zv::runs {

class RunEditorRole;

// ---- Stop search (frmSelStops) ----

enum class StopSearchMode {
    Maintenance,  // the main window of Stops: every action button shown
    Run,          // the run editor's "Select Stops": OK needs a trip type
    Student,      // the student trip window's "Manually Assign Stop": OK picks one stop
};

struct StopSearchOptions {
    StopSearchMode mode = StopSearchMode::Run;
    // Only Stops sets this: the search becomes the program's report selection (ctx.runSelectionSql).
    // Legdesk and Students keep theirs, which the run and student searches own.
    bool setsReportSelection = false;
    // Student mode: the student's school and trip type, pre-selected; the stop type is "REGULAR".
    QString school;
    QString ridekind;
};

struct StopSearchOutcome {
    // The search that was current when the window was left (the last one that found rows); in run
    // mode it becomes the editor's LastStopSearchSql. Values stay bound; render() only to send it.
    std::optional<db::Sql> lastStopSearch;
    // Student mode: the Stop ID of the one selected row, else empty.
    QString pickedStopId;
};

// Shows the stop search modal and returns what it leaves behind.
StopSearchOutcome runStopSearch(AppContext& ctx, const StopSearchOptions& options, QWidget* parent);

// ---- Work with stops (Add_Remove_Stops) ----

struct WorkWithStopsOptions {
    // Route's build has no "Move to Top" and "Move to Bottom".
    bool moveToEnds = true;
};

class WorkWithStopsWindow;

// Opens the window, not modal, on the run the editor holds; it keeps that run for its life. Its
// "OK" (and its title bar, which acts as "OK" with "Solve Run" unchecked) saves the run through
// the role and, with "Solve Run" checked, hands it to the map; the result comes back to the role.
// Returns the window, which deletes itself when it closes (the pointer then reads null).
QPointer<WorkWithStopsWindow> openWorkWithStops(AppContext& ctx, RunEditorRole& editor,
                                                const WorkWithStopsOptions& options, QWidget* parent);

// The editor is leaving its run (Exit, another run, closing): the window closes as its title bar
// does, so a changed run is saved and marked for tracing. Safe with a null pointer.
void closeWorkWithStops(const QPointer<WorkWithStopsWindow>& window);

// ---- Stop trip type (frmStopRidekind) ----

// The STOP_RIDEKIND row to show, as the opener's list holds it.
struct StopTripTypeRow {
    qint64 id = 0;         // STOP_RIDEKIND.ID; 0: a new row for the stop, whose trip type is chosen
    qint64 intStopId = 0;  // INT_STOPID
    QString stopId;        // the visible stop number
    QString ridekind;      // the trip type
};

struct StopTripTypeOptions {
    bool showAllowRecalc = true;  // Route's build neither shows nor writes UPDATE_TIME
    bool recalcButton = true;     // Route's and Stops' builds hide "Recalulate Run Times From Stop Time"
};

// Shows the window modal. With an editor, a save asks it to rebuild its lists, and the
// recalculation retimes its run and saves it through the role. Returns true when the row was saved.
bool runStopTripType(AppContext& ctx, RunEditorRole* editor, const StopTripTypeRow& row,
                     const StopTripTypeOptions& options, QWidget* parent);

}  // namespace zv::runs
