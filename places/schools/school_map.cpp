#include "places/schools/school_map.h"

#include "foundation/error_handler.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "runs/handoff/map_hand_off.h"
#include "students/map/map_messages.h"

namespace zv::places {

bool showSchoolsOnMap(AppContext& ctx, const db::Sql& selection) {
    maplink::MapLink link(maplink::mapLinkName(ctx.paths.configDir));
    try {
        runs::ShowPoints(link, ctx.paths.progPath, ctx.paths.dataPath, selection, QStringLiteral("Schools"));
    } catch (const Error& e) {
        if (e.number() != ErrMapNotRunning) {
            throw;
        }
        sys::showMessage(students::mapNotRunningText(), students::mapNotRunningTitle(), sys::Buttons::Ok,
                         sys::Icon::Information);
        return false;
    }
    return true;
}

void showSchoolsOrEnd(AppContext& ctx, const db::Sql& selection, const QString& procedure) {
    try {
        showSchoolsOnMap(ctx, selection);
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const Error*>(&e);
        sys::showMessage(
            QStringLiteral("The following error has occurred in procedure: \n%1\n\nError (%2) %3")
                .arg(procedure)
                .arg(error != nullptr ? error->number() : ErrDatabase)
                .arg(error != nullptr ? error->description() : QString::fromUtf8(e.what())),
            QStringLiteral("Error Occurred"), sys::Buttons::Ok, sys::Icon::Critical);
        ShutDown(ctx, 1);
    }
}

}  // namespace zv::places
