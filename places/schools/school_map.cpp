#include "places/schools/school_map.h"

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

}  // namespace zv::places
