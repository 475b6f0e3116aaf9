/*
 * Gives the route program its start options and its first window, and opens the single run editor
 * that the route windows share. The editor is remembered in RouteProgramState, and its signals
 * lead back to the opener and to the dead-head calculation.
 */
#include "routes/route_program.h"

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "routes/search/route_search_window.h"
#include "runs/editor/run_editor_window.h"
#include "runs/groups/all_routes_dead_head.h"

namespace zv::routes {

StartOptions routeStartOptions() {
    return {.programName = QStringLiteral("Route"),
            .title = QStringLiteral("Routes"),
            .startupModule = QStringLiteral("Route_Startup"),
            .databases = Databases::all(),
            .takesUserId = true,
            .signOnTag = QStringLiteral("ROUTE"),
            .usesMap = true,
            .alwaysTrapAtStart = true};
}

// The caller owns the returned window; letting go of the pointer destroys it.
std::unique_ptr<QObject> openRoute(AppContext& ctx) {
    auto window = std::make_unique<RouteSearchWindow>(ctx);
    window->show();
    return window;
}

runs::RunEditorWindow* openRouteRunEditor(AppContext& ctx, RouteProgramState& state, const QString& runId,
                                          QWidget* opener, std::function<void()> closed) {
    // The pointer clears itself when the editor is destroyed, so a set one is still usable. In
    // this branch runId, opener and closed are not used: the editor keeps its run and the opener
    // it was first given.
    if (state.runEditor) {
        state.runEditor->show();
        state.runEditor->raise();
        state.runEditor->activateWindow();
        return state.runEditor;
    }
    runs::RunEditorWindow* editor =
        runs::RunEditorWindow::open(ctx, state.runs, runId, nullptr, {.routeBuild = true});
    if (editor == nullptr) {
        return nullptr;
    }
    state.runEditor = editor;
    editor->show();
    // The opener may be destroyed while the editor is open. The guarded pointer is then null, and
    // neither the window calls nor the callback run.
    const QPointer<QWidget> back(opener);
    QObject::connect(editor, &runs::RunEditorWindow::closed, editor, [back, closed = std::move(closed)] {
        if (back) {
            back->show();
            back->raise();
            back->activateWindow();
            if (closed) {
                closed();
            }
        }
    });
    // The context is captured by reference and must outlive the editor. A run without a route
    // gives a null here and needs no recalculation.
    QObject::connect(editor, &runs::RunEditorWindow::tracedRunSaved, editor, [&ctx](const QString& run) {
        trap(ctx, QStringLiteral("Timer2_Timer of Module: Run."), [&] {
            const QVariant route =
                ctx.zivavid->scalar(db::Sql("SELECT INT_ROUTEID FROM RUN WHERE RUN = ?", {run.trimmed()}));
            if (!route.isNull()) {
                runs::recalculateRouteDeadHead(*ctx.zivavid, *ctx.deadHead, route.toLongLong());
            }
        });
    });
    return editor;
}

}  // namespace zv::routes
