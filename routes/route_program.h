#pragma once
// The route program Route as main() starts it: its start options, its first window, and what its windows
// share besides the context.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/startup.h"
#include "platform/db/database.h"
#include "runs/search/run_program_state.h"

class QWidget;

namespace zv::runs {
class RunEditorWindow;
}

namespace zv::routes {

struct RouteProgramState {
    // What the run editor shares; its runListNeedsRefresh is RunListNeedsRefresh of the route windows, set
    // by every save of a route or a run and cleared only by the route search's Reset.
    runs::RunProgramState runs;
    db::Sql routeSelectionSql;  // RouteSelectionSql: the found routes, for the time line
    db::Sql routeTimeLineSql;   // RouteTimeLineSql: those routes with all their runs
    // The one run editor of the route windows; another "Edit Run" brings it to the front.
    QPointer<runs::RunEditorWindow> runEditor;
};

// Every connection, the user id from the whole command line, "ROUTE" to the sign-on program.
StartOptions routeStartOptions();

// The route search window, shown, with the run report processor made for the run windows' Print.
std::unique_ptr<QObject> openRoute(AppContext& ctx);

// The run editor of the route windows on an existing run: "Work with Map" and "Select Stops" hidden; a run
// traced on the map and taken over has its route's dead head calculated again. `opener` stays open and is
// shown again when the editor closes, then `closed` runs. An editor already open comes to
// the front instead. Null when the run is gone (the editor has said so).
runs::RunEditorWindow* openRouteRunEditor(AppContext& ctx, RouteProgramState& state, const QString& runId,
                                          QWidget* opener, std::function<void()> closed);

}  // namespace zv::routes
