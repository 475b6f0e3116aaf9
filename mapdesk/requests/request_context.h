#pragma once
// What a request handler works with: the map's state, the window's ear, and whether the
// requester still waits (a request whose link has closed writes nothing).

#include "mapdesk/requests/map_events.h"
#include "mapdesk/requests/map_state.h"
#include "platform/maplink/map_request.h"

#include <functional>

namespace zv::mapdesk {

struct RequestContext {
    MapState& state;
    MapEvents& events;
    const maplink::MapRequest& request;
    std::function<bool()> linkClosed = [] { return false; };
    // Replies at once, for the requests that answer before their work is done.
    std::function<void()> replyNow = [] {};
};

// Throws zv::Error(ErrWrongArguments) when the request has fewer than `count` arguments.
void requireArguments(const RequestContext& context, std::size_t count);
// Thrown when the link closed before the reply: nothing was written.
struct RequestCancelled {};
void stopIfCancelled(const RequestContext& context);

}  // namespace zv::mapdesk
