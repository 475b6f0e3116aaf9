#pragma once
// The map requests the pipeline sends: the totals display of a traced run and the warning displays. The
// link is opened only when something is to be sent.

#include "platform/maplink/map_request.h"

#include <memory>

namespace zv::maplink {
class MapLink;
}

namespace zv::runwork {

class MapRequests {
public:
    virtual ~MapRequests() = default;
    // Sends one request and waits for its answer. Throws zv::Error: ErrMapNotRunning when no map answers,
    // ErrMapTimeout when it answers too late, the map's own number when it refuses the request.
    virtual void send(const maplink::MapRequest& request, int timeoutMs) = 0;
};

// Over the installation's map link, opened at the first request.
class LinkMapRequests final : public MapRequests {
public:
    LinkMapRequests();
    ~LinkMapRequests() override;
    void send(const maplink::MapRequest& request, int timeoutMs) override;

private:
    std::unique_ptr<maplink::MapLink> m_link;
};

}  // namespace zv::runwork
