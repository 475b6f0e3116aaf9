/*
 * Checks that handlers call to leave early by an exception, which MapDesk::answer turns into a
 * failure or a cancelled reply.
 */
#include "mapdesk/requests/request_context.h"

#include "platform/maplink/map_reply.h"
#include "platform/system/error.h"

namespace zv::mapdesk {

void requireArguments(const RequestContext& context, std::size_t count) {
    if (context.request.arguments.size() < count) {
        throw Error(maplink::ErrWrongArguments, QStringLiteral("%1 needs %2 arguments, got %3")
                                                    .arg(context.request.script)
                                                    .arg(count)
                                                    .arg(context.request.arguments.size()));
    }
}

void stopIfCancelled(const RequestContext& context) {
    // Handlers must call this before their first write, since nothing here takes written files
    // back.
    if (context.linkClosed()) {
        throw RequestCancelled{};
    }
}

}  // namespace zv::mapdesk
