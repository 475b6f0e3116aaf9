#pragma once
// The public look-up's HTTP server: three fixed routes (the entry page at "/" and at
// /Input_ChkElig, the posted form at /Input_ChkElig/DetermineEligibility) and nothing else; no
// file is ever served by its address, since the folders beside it hold student data.
//
// Connections are read by one event-driven thread, which holds thousands of them at little cost
// each; a request goes to a worker only once it has arrived whole, so visitors that send slowly,
// or not at all, hold no worker that others need. Every request must arrive whole (its line, its
// headers and its body) within a bound of its own, however it trickles in, and within limits of
// header lines, body and field sizes; one request a connection. A failure ends only its own
// request. TLS belongs to a front proxy.

#include "web/lookup/netlookup.h"
#include "web/lookup/sessions.h"

#include <memory>
#include <string>

namespace zv::web {

struct ServerLimits {
    int workers = 16;                    // look-ups at once; a request still arriving holds none
    std::size_t maxConnections = 4000;   // open at once, arriving or answered (within the files allowed)
    std::size_t maxHeaders = 64;         // header lines of a request
    std::size_t maxHeaderBytes = 16384;  // all of them together
    std::size_t maxBody = 16 * 1024;     // the posted form
    std::size_t maxField = 200;          // one form field, in bytes
    int requestSeconds = 5;              // for the whole request to arrive, from the connection's start
    int idleSeconds = 10;                // of a connection that neither sends nor takes its answer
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
    // Serves until stop(); returns once every request under way has ended. False when serving
    // could not begin.
    bool serve();
    // From any thread (not from a signal handler).
    void stop();

    std::size_t sessionCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace zv::web
