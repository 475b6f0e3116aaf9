#include "places/schools/school_map.h"

#include "foundation/error_handler.h"
#include "foundation/installation_map_link.h"
#include "platform/maplink/map_chain.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "runs/handoff/map_hand_off.h"
#include "students/map/map_messages.h"

namespace zv::places {

namespace {

void endWithError(AppContext& ctx, const QString& procedure, int number, const QString& text) {
    sys::showMessage(QStringLiteral("The following error has occurred in procedure: \n%1\n\nError (%2) %3")
                         .arg(procedure)
                         .arg(number)
                         .arg(text),
                     QStringLiteral("Error Occurred"), sys::Buttons::Ok, sys::Icon::Critical);
    ShutDown(ctx, 1);
}

}  // namespace

void showSchoolsOrEnd(AppContext& ctx, QObject& owner, const db::Sql& selection, const QString& procedure) {
    maplink::MapLink* link = newMapLink(ctx, &owner);
    runs::ShowPoints(*link, ctx.paths.progPath, ctx.paths.dataPath, selection, QStringLiteral("Schools"),
                     [&ctx, link, procedure](const maplink::MapReply& reply) {
                         link->deleteLater();
                         if (reply.ok() || reply.isCancelled()) {
                             return;
                         }
                         if (reply.number == ErrMapNotRunning) {
                             sys::showMessage(students::mapNotRunningText(), students::mapNotRunningTitle(),
                                              sys::Buttons::Ok, sys::Icon::Information);
                             return;
                         }
                         if (reply.number == ErrMapTimeout) {
                             sys::showMessage(runs::mapTimeoutText(), students::mapNotRunningTitle(),
                                              sys::Buttons::Ok, sys::Icon::Information);
                             return;
                         }
                         endWithError(ctx, procedure, reply.number, reply.text);
                     });
}

}  // namespace zv::places
