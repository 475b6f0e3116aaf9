/*
 * Makes a map link named after the configuration folder and sets the context's time limit.
 */
#include "foundation/installation_map_link.h"

namespace zv {

maplink::MapLink* newMapLink(const AppContext& ctx, QObject* owner) {
    auto* link = new maplink::MapLink(maplink::mapLinkName(ctx.paths.configDir), owner);
    link->setTimeout(ctx.mapTimeoutMs);
    return link;
}

}  // namespace zv
