/*
 * Opens the map link at the first request, keeps it for later ones, and turns a reply that is not
 * ok into an Error.
 */
#include "runwork/pipeline/map_requests.h"

#include "platform/maplink/map_link.h"
#include "platform/system/error.h"

namespace zv::runwork {

// Defined here, where MapLink is a complete type, as the unique_ptr needs for deleting it.
LinkMapRequests::LinkMapRequests() = default;
LinkMapRequests::~LinkMapRequests() = default;

void LinkMapRequests::send(const maplink::MapRequest& request, int timeoutMs) {
    if (!m_link) {
        m_link = std::make_unique<maplink::MapLink>();
    }
    const maplink::MapReply reply = m_link->send(request, timeoutMs);
    if (!reply.ok()) {
        throw Error(reply.number == 0 ? ErrMapNotRunning : reply.number,
                    reply.text.isEmpty() ? QStringLiteral("The map did not carry out %1.").arg(request.script)
                                         : reply.text);
    }
}

}  // namespace zv::runwork
