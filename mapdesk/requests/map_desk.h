#pragma once
// The map's answers: every request of the link goes through answer(), which picks the script's
// handler, runs it on the map's state and replies once.

#include "mapdesk/requests/map_events.h"
#include "mapdesk/requests/map_state.h"
#include "mapdesk/requests/request_context.h"
#include "platform/maplink/map_link_server.h"

namespace zv::mapdesk {

class MapDesk {
public:
    MapDesk(MapState& state, MapEvents& events);

    void answer(const std::shared_ptr<maplink::MapCall>& call);
    // For tests and the command line: answers a request with no link.
    maplink::MapReply answerText(const QString& requestText);

    MapState& state() { return m_state; }
    MapEvents& events() { return m_events; }

private:
    void dispatch(RequestContext& context);

    MapState& m_state;
    MapEvents& m_events;
};

}  // namespace zv::mapdesk
