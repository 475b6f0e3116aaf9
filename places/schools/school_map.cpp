/*
 * Sends a selection of schools to the map over a link that belongs to the requesting window. The
 * link is created on first use and found again by its object name, so later requests and the
 * cancel on closing reach the same one. The outcome arrives in a callback, which reports a failed
 * reply or ends the program on an error.
 */
#include "places/schools/school_map.h"

#include "foundation/error_handler.h"
#include "foundation/installation_map_link.h"
#include "platform/maplink/map_chain.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "runs/handoff/map_hand_off.h"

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

// The one link of a window for its schools, which no other request shares.
maplink::MapLink* schoolLink(QObject& owner) {
    // Searches direct children only, so the link of a window nested under `owner` is not taken for
    // this one.
    return owner.findChild<maplink::MapLink*>(QStringLiteral("SchoolMapLink"), Qt::FindDirectChildrenOnly);
}

}  // namespace

void showSchoolsOrEnd(AppContext& ctx, QObject& owner, const db::Sql& selection, const QString& procedure) {
    maplink::MapLink* link = schoolLink(owner);
    if (link == nullptr) {
        link = newMapLink(ctx, &owner);
        link->setObjectName(QStringLiteral("SchoolMapLink"));
    }
    link->cancelAll();
    // The reply can arrive after this function has returned, so `procedure` is captured by value.
    // `ctx` is captured by reference and must outlive the link.
    runs::ShowPoints(*link, ctx.paths.progPath, ctx.paths.dataPath, selection, QStringLiteral("Schools"),
                     [&ctx, procedure](const maplink::MapReply& reply) {
                         // Caught here because the caller's own error handling is no longer on the
                         // stack when a late reply comes in.
                         try {
                             runs::tellShowPointsFailure(reply);
                         } catch (const Error& e) {
                             endWithError(ctx, procedure, e.number(), e.description());
                         }
                     });
}

void dropSchoolsShown(QObject& owner) {
    if (maplink::MapLink* link = schoolLink(owner)) {
        link->cancelAll();
    }
}

}  // namespace zv::places
