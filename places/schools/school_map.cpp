#include "places/schools/school_map.h"

#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "students/map/map_messages.h"

namespace zv::places {

bool showSchoolsOnMap(AppContext& ctx, const db::Sql& selection) {
    using maplink::MapArgument;
    maplink::MapLink link(maplink::mapLinkName(ctx.paths.configDir));
    const auto send = [&](const maplink::MapRequest& request) {
        const maplink::MapReply reply = link.send(request);
        if (reply.status == maplink::MapReply::Status::Failed) {
            throw Error(reply.number, reply.text);
        }
    };
    try {
        send({QStringLiteral("ShowMap"), {MapArgument::ofText(ctx.paths.dataPath)}, false});
        send({QStringLiteral("Show.ShowPoints"),
              {MapArgument::ofText(QStringLiteral("Schools")), MapArgument::ofFlag(true),
               MapArgument::ofText(ctx.paths.progPath + QStringLiteral("school.avl")),
               MapArgument::ofText(selection.render()),
               MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
               MapArgument::ofText(QStringLiteral("DATABASE='%1Zivavid.mdb'").arg(ctx.paths.dataPath)),
               MapArgument::ofFlag(true)},
              false});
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
