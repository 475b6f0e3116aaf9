#pragma once
// The public look-up's HTTP server: three fixed routes (the entry page at "/" and at
// /Input_ChkElig, the posted form at /Input_ChkElig/DetermineEligibility) and nothing else; no
// file is ever served by its address, since the folders beside it hold student data. Requests
// are read under limits (header lines, body and field sizes, read time-outs, one request a
// connection, and no more bytes of a connection than such a request holds) by a bounded number of
// workers, and a failure ends only its own request. TLS, and buffering whole requests from slow
// clients, belong to a front proxy.

#include "web/lookup/netlookup.h"
#include "web/lookup/sessions.h"

#include <memory>
#include <string>

namespace zv::web {

struct ServerLimits {
    int workers = 32;             // waiting on slow clients costs a worker each, so there are more than cores
    std::size_t maxHeaders = 64;  // header lines of a request
    std::size_t maxHeaderBytes = 16384;  // all of them together
    std::size_t maxBody = 16 * 1024;     // the posted form
    std::size_t maxField = 200;          // one form field, in bytes
    int readTimeoutSeconds = 5;          // of one read
    std::size_t maxSessions = 20000;
};

class LookupServer {
public:
    LookupServer(LookupSite site, ServerLimits limits = {}, SessionTable::Clock clock = {});
    ~LookupServer();
    LookupServer(const LookupServer&) = delete;
    LookupServer& operator=(const LookupServer&) = delete;

    // Binds the address; port 0 picks a free one. False when the address cannot be bound.
    bool bind(const std::string& address, int port);
    int port() const;
    // Serves until stop(), from the calling thread.
    void serve();
    void stop();

    std::size_t sessionCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace zv::web
