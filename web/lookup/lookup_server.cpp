/*
 * Answers the look-up's web requests with libmicrohttpd and a pool of worker threads. The
 * library's thread calls onRequest several times for one request: with the headers, which are
 * judged there, with pieces of the body, and with nothing left, when the connection is suspended
 * and given to a worker. The worker stores its Reply in the Request and resumes the connection,
 * and the next call of onRequest queues it. A watch thread cuts connections that pass their
 * deadline of arrival, sharing the deadlines under one mutex. bind() has to come before serve(),
 * which blocks until stop() and then winds down in a fixed order.
 */
#include "web/lookup/lookup_server.h"

#include "web/lookup/page_template.h"
#include "web/text.h"

#include <microhttpd.h>
#include <netdb.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zv::web {

namespace {

using Clock = std::chrono::steady_clock;

// The same name is written out, with its equals sign, in cookieKey: both have to change together,
// or a session's cookie is set but not found again.
constexpr const char* CookieName = "zvlookup";

// The session key from the Cookie header: exactly 32 hexadecimal digits, or nothing.
std::string cookieKey(std::string_view text) {
    const std::string_view wanted = "zvlookup=";
    for (std::size_t at = text.find(wanted); at != std::string_view::npos; at = text.find(wanted, at + 1)) {
        // A match counts only at the start of a cookie, so xzvlookup= is passed over and the
        // search goes on one character later.
        if (at != 0 && text[at - 1] != ' ' && text[at - 1] != ';')
            continue;
        // substr gives fewer than 32 characters when the header ends early. The size is tested
        // first below, so text[after] is read only when it lies within the text.
        const std::string_view value = text.substr(at + wanted.size(), 32);
        const std::size_t after = at + wanted.size() + 32;
        // Upper-case digits are refused as well, and a 33rd digit fails the test of what follows
        // the value.
        if (value.size() == 32 && value.find_first_not_of("0123456789abcdef") == std::string_view::npos &&
            (after == text.size() || text[after] == ';' || text[after] == ' '))
            return std::string(value);
        // The first cookie of this name decides: when its value is malformed, no later one is
        // tried.
        return {};
    }
    return {};
}

// The message is encoded here, so callers pass plain text and must not encode it themselves.
std::string plainPage(const std::string& message) {
    LookupResponse r;
    r.message = htmlEncode(message);
    return r.html();
}

// An answer as the workers make it, turned into the library's response by the connection's thread.
struct Reply {
    int status = 200;
    std::string html;
    // Empty means that no Set-Cookie header is sent.
    std::string setCookie;
};

Reply refusal(int status, const std::string& message) {
    return {status, plainPage(message), {}};
}

// The caller gets one reference to the response and has to drop it with MHD_destroy_response. Null
// means that the library could not make one.
MHD_Response* responseOf(const Reply& reply) {
    // The library copies the page, because a Reply may be a local variable of onRequest, gone
    // before the bytes are sent.
    MHD_Response* response = MHD_create_response_from_buffer(
        reply.html.size(), const_cast<char*>(reply.html.data()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return nullptr;
    // These go with every reply, refusals included. The policy forbids scripts and other sources
    // it does not name, so a page that gains a script or a style sheet file needs a change here
    // too. Connection: close ends the connection after one reply; the deadline of arrival is set
    // once for each connection and relies on that.
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Content-Type", "text/html; charset=utf-8"},
             {"Cache-Control", "no-store"},
             {"X-Content-Type-Options", "nosniff"},
             {"Referrer-Policy", "no-referrer"},
             {"X-Frame-Options", "DENY"},
             {"Content-Security-Policy",
              "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'; form-action 'self'; "
              "base-uri 'none'; frame-ancestors 'none'"},
             {"Connection", "close"}})
        MHD_add_response_header(response, name, value);
    if (!reply.setCookie.empty())
        MHD_add_response_header(response, "Set-Cookie", reply.setCookie.c_str());
    return response;
}

// What the connection's thread learns of a request before a worker answers it.
struct Request {
    enum class Route { Entry, Post, None } route = Route::None;
    std::string cookie, forwardedProto;
    FormFields form;
    std::string tooLong;  // the form field that passed its limit
    std::size_t bodyBytes = 0;
    MHD_PostProcessor* postProcessor = nullptr;
    std::optional<Reply> early;  // the refusal to give once the body is read
    // From the moment this is set until replied is, the worker uses this Request and the
    // connection's thread leaves its fields alone.
    bool dispatched = false;
    Reply reply;
    bool replied = false;

    // A request can end halfway through its body, so the parser is released here and not where the
    // body ends.
    ~Request() {
        if (postProcessor)
            MHD_destroy_post_processor(postProcessor);
    }
};

// A connection whose request has not yet arrived whole, and by when it must.
struct Arrival {
    MHD_socket fd = MHD_INVALID_SOCKET;
    Clock::time_point deadline;
    // True while Impl::deadlines holds a pointer to this Arrival. Both change together under the
    // mutex, and the Arrival is deleted only after it has been taken out.
    bool watched = false;
};

// Filled by countHeader, one call for each header line, and judged in onRequest once all are in.
// The lengths are all kept, so that two that differ can be noticed.
struct HeaderCount {
    std::size_t lines = 0, bytes = 0;
    std::vector<std::string> contentLengths;
    bool chunked = false, encoded = false;
};

MHD_Result countHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto& count = *static_cast<HeaderCount*>(cls);
    ++count.lines;
    const std::size_t value_size = value ? std::strlen(value) : 0;
    // The four bytes stand for the colon, the space and the line's end: "Host: abc" counts 4 + 3 +
    // 4 = 11.
    count.bytes += std::strlen(key) + value_size + 4;
    const std::string_view name(key);
    // Header names mean the same in any case of letters, so content-length has to be caught like
    // Content-Length.
    const auto is = [&](std::string_view wanted) {
        return name.size() == wanted.size() &&
               std::equal(name.begin(), name.end(), wanted.begin(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    // A header without a value is kept as an empty text, which declaredLength refuses, and not
    // passed over as if no length had been given.
    if (is("Content-Length"))
        count.contentLengths.emplace_back(value ? value : "");
    else if (is("Transfer-Encoding"))
        count.chunked = true;
    else if (is("Content-Encoding") && value_size > 0 && std::string_view(value) != "identity")
        count.encoded = true;
    return MHD_YES;
}

// A refusal is given once what the visitor sends of a body has been read, up to this many bytes
// (dropped, never kept), so that the visitor is still there to read it.
constexpr std::uint64_t DrainBytes = 4 << 20;

// The one length a request's Content-Length headers give: digits only, and no other that
// differs. Empty when they give none that can be; `problem` then holds the refusal.
std::optional<std::uint64_t> declaredLength(const HeaderCount& count, std::optional<Reply>& problem) {
    // No such header counts as no body, so a POST without a length goes on with an empty form,
    // unless it is chunked, which onRequest refuses.
    if (count.contentLengths.empty())
        return std::uint64_t{0};
    const std::string& first = count.contentLengths.front();
    // The texts are compared, not the numbers: 5 and 05 count as two lengths.
    for (const std::string& length : count.contentLengths)
        if (length != first) {
            problem = refusal(400, "The request gives two lengths.");
            return std::nullopt;
        }
    // Eighteen digits stay below ten to the eighteenth, which fits in 64 bits, so stoull below
    // cannot overflow or throw. Signs, spaces and lists such as "5, 5" are refused; leading zeros
    // are not, and 007 gives 7.
    if (first.empty() || first.size() > 18 || first.find_first_not_of("0123456789") != std::string::npos) {
        problem = refusal(400, "The request's length is no length.");
        return std::nullopt;
    }
    return std::stoull(first);
}

}  // namespace

struct LookupServer::Impl {
    LookupSite site;
    ServerLimits limits;
    // Workers use this and application at the same time and without the mutex below, which is for
    // the arrivals and the shutdown.
    SessionTable sessions;
    ApplicationValues application;
    QThreadPool workers;
    // The socket this object still has to close; -1 when none is bound or serve() has passed it to
    // the library.
    int listening = -1;
    int port = -1;
    MHD_Daemon* daemon = nullptr;

    std::mutex mutex;  // guards what follows
    std::condition_variable changed;
    // Set by stop() and not cleared again, so a server once stopped cannot serve a second time.
    bool stopping = false;
    bool closing = false;  // no request goes to a worker any more
    // A multimap, since two connections may have the same deadline. It does not own the Arrivals
    // it points to.
    std::multimap<Clock::time_point, Arrival*> deadlines;

    Impl(LookupSite s, ServerLimits l, SessionTable::Clock clock)
        : site(std::move(s)), limits(l), sessions(l.maxSessions, std::move(clock)) {
        workers.setMaxThreadCount(std::max(1, limits.workers));
    }

    ~Impl() {
        if (listening >= 0)
            ::close(listening);
    }

    // --- what a worker does

    std::shared_ptr<Session> session(const Request& request, Reply& reply) {
        // A missing or malformed cookie reaches the table as an empty key.
        SessionTable::Found found = sessions.sessionFor(cookieKey(request.cookie));
        // Only the reply that goes with a new session carries the cookie, which the browser keeps
        // for 1200 seconds, 20 minutes, from then.
        if (found.created) {
            // This server speaks plain HTTP itself, so only the proxy's header can tell that the
            // visitor came over TLS. Secure is left out otherwise, since browsers do not send such
            // a cookie back over plain HTTP.
            const bool secure = request.forwardedProto == "https";
            reply.setCookie =
                joined({CookieName, "=", found.key, "; Path=/; Max-Age=1200; HttpOnly; SameSite=Lax",
                        secure ? "; Secure" : ""});
        }
        return found.session;
    }

    // Runs on a worker's thread while the connection is suspended. Failures thrown as
    // std::exception become a 500 page here, without the cookie that reply may already hold.
    Reply answer(const Request& request) {
        Reply reply;
        try {
            // Tested before session() is called, so a field that is too long opens no session.
            if (request.route == Request::Route::Post && !request.tooLong.empty())
                return refusal(413, joined({"The ", request.tooLong, " field is too long."}));
            // The shared pointer is held until the answer is made, which keeps the session alive
            // even if the table lets go of it meanwhile.
            const auto s = session(request, reply);
            Netlookup web(site, *s, application);
            if (request.route == Request::Route::Post) {
                FormFields form;
                // Values can hold any bytes and go through validUtf8 first. The names need no such
                // care, as keepField admits just three.
                for (const auto& [name, value] : request.form)
                    form[name] = validUtf8(value);
                reply.html = web.Input_ChkElig_DetermineEligibility(form).html();
            } else {
                reply.html = web.Input_ChkElig_Respond().html();
            }
        } catch (const std::exception&) {
            return refusal(500, "The look-up could not answer. Please try again.");
        }
        return reply;
    }

    // --- what the connection's thread does

    static MHD_Result keepField(void* cls, MHD_ValueKind, const char* key, const char*, const char*,
                                const char*, const char* data, uint64_t, size_t size) {
        // The library may hand over one value in several calls, so pieces are appended: "12 Ma"
        // and then "in St" make one addr. A field sent twice is likewise joined into one value.
        auto& request = *static_cast<Request*>(cls);
        const std::string_view name(key ? key : "");
        // Other fields are dropped, but MHD_YES lets the parsing go on to the next one.
        if (name != "addr" && name != "zip" && name != "grade")
            return MHD_YES;
        // Within the body's limit; each field's own is checked once it is whole.
        request.form[std::string(name)].append(data ? data : "", data ? size : 0);
        return MHD_YES;
    }

    MHD_Result queue(MHD_Connection* connection, const Reply& reply) {
        MHD_Response* response = responseOf(reply);
        if (!response)
            return MHD_NO;
        const MHD_Result queued =
            MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
        // This drops only our own reference; the library holds one of its own to a queued response
        // until it is done with it.
        MHD_destroy_response(response);
        return queued;
    }

    // Takes the mutex itself, and std::mutex is not recursive, so this must not be called while it
    // is held.
    void arrived(MHD_Connection* connection) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (!info || !info->socket_context)
            return;
        auto* arrival = static_cast<Arrival*>(info->socket_context);
        std::lock_guard lock(mutex);
        unwatch(arrival);
    }

    // Under `mutex`.
    void unwatch(Arrival* arrival) {
        // The watch, or arrived(), may have taken the entry out already.
        if (!arrival->watched)
            return;
        // Connections can share a deadline, so the entry is found by its pointer. Erasing by key
        // would drop the others' entries too.
        for (auto [at, end] = deadlines.equal_range(arrival->deadline); at != end; ++at)
            if (at->second == arrival) {
                deadlines.erase(at);
                break;
            }
        arrival->watched = false;
    }

    MHD_Result onRequest(MHD_Connection* connection, const char* url, const char* method, const char* upload,
                         size_t* uploadSize, void** context) {
        // The context is null on the first call for a request; from then on it holds the Request,
        // until completedHook deletes it.
        auto* request = static_cast<Request*>(*context);
        if (!request) {
            // The line and headers are in: decide what they ask before any body is read.
            auto made = std::make_unique<Request>();
            request = made.get();
            *context = made.release();
            const std::string_view path(url ? url : ""), verb(method ? method : "");
            const bool reads = verb == "GET" || verb == "HEAD";
            if (reads && (path == "/" || path == Netlookup::EntryPath))
                request->route = Request::Route::Entry;
            else if (verb == "POST" && path == Netlookup::PostPath)
                request->route = Request::Route::Post;
            HeaderCount count;
            MHD_get_connection_values(connection, MHD_HEADER_KIND, &countHeader, &count);
            std::optional<Reply> refused;
            const std::optional<std::uint64_t> length = declaredLength(count, refused);
            // The first refusal that applies is the one given: headers over the limit bring 431
            // even when the page does not exist.
            if (!length) {
                // refused already
            } else if (count.lines > limits.maxHeaders || count.bytes + path.size() > limits.maxHeaderBytes) {
                refused = refusal(431, "The request's headers are too large.");
            } else if (request->route == Request::Route::None) {
                refused = refusal(404, "This page does not exist.");
            } else if (count.chunked) {
                refused = refusal(411, "The request must say its length.");
            } else if (*length > limits.maxBody) {
                refused = refusal(413, "The request is too large.");
            } else if (count.encoded) {
                refused = refusal(415, "The request's body must not be packed.");
            }
            if (refused) {
                // With the default limit of 16384, a form of 20000 bytes gets its 413 only after
                // it has been read, since 20000 is within DrainBytes (4194304). A chunked body, a
                // larger one or an unusable length is refused at once, as is a request without a
                // body.
                if (length && *length > 0 && *length <= DrainBytes && !count.chunked) {
                    request->early = std::move(refused);
                    return MHD_YES;
                }
                return queue(connection, *refused);
            }
            if (const char* cookie = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Cookie"))
                request->cookie = cookie;
            if (const char* proto =
                    MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Forwarded-Proto"))
                request->forwardedProto = proto;
            // Without a parser, as for a GET or an early refusal, a body is only counted and
            // dropped.
            if (request->route == Request::Route::Post)
                request->postProcessor = MHD_create_post_processor(connection, 1024, &keepField, request);
            return MHD_YES;
        }
        if (*uploadSize > 0) {
            request->bodyBytes += *uploadSize;
            // MHD_NO closes the connection without a reply.
            if (request->bodyBytes > (request->early ? DrainBytes : limits.maxBody))
                return MHD_NO;
            // When parsing fails, the parser goes and the rest of the body is read past; the
            // fields found so far stay. The size is set to 0 to tell the library that the whole
            // piece is used up.
            if (request->postProcessor &&
                MHD_post_process(request->postProcessor, upload, *uploadSize) != MHD_YES)
                request->postProcessor = (MHD_destroy_post_processor(request->postProcessor), nullptr);
            *uploadSize = 0;
            return MHD_YES;
        }
        // The worker has resumed the connection, and this call comes after it with the reply
        // complete.
        if (request->replied)
            return queue(connection, request->reply);
        if (request->dispatched)
            return MHD_YES;
        // Arrived whole: from here on a worker answers it, and no deadline of arrival applies.
        arrived(connection);
        if (request->early)
            return queue(connection, *request->early);
        for (auto& [name, value] : request->form)
            if (value.size() > limits.maxField && request->tooLong.empty())
                request->tooLong = name;
        // closing is read and the job started under one lock. Once serve() has set closing, no
        // further job can start, so its waitForDone() covers them all.
        std::lock_guard lock(mutex);
        if (closing)
            return MHD_NO;
        request->dispatched = true;
        // This has to come before the start: a quick worker could otherwise resume a connection
        // that is not yet suspended.
        MHD_suspend_connection(connection);
        workers.start([this, connection, request] {
            request->reply = answer(*request);
            request->replied = true;
            // The worker's last step, since the library's thread may then send the reply and
            // delete the Request at any moment.
            MHD_resume_connection(connection);
        });
        return MHD_YES;
    }

    void onConnection(MHD_Connection* connection, void** socketContext, MHD_ConnectionNotificationCode code) {
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* arrival = new Arrival;
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            arrival->fd = info ? info->connect_fd : MHD_INVALID_SOCKET;
            arrival->deadline = Clock::now() + std::chrono::seconds(limits.requestSeconds);
            *socketContext = arrival;
            std::lock_guard lock(mutex);
            arrival->watched = true;
            // The watch sleeps until the earliest deadline it knows, so only an earlier one, or
            // the first, has to wake it.
            const bool earliest = deadlines.empty() || arrival->deadline < deadlines.begin()->first;
            deadlines.emplace(arrival->deadline, arrival);
            if (earliest)
                changed.notify_all();
        } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            auto* arrival = static_cast<Arrival*>(*socketContext);
            if (!arrival)
                return;
            {
                // The socket is still open here: the watch never cuts a number that another
                // connection has taken meanwhile.
                std::lock_guard lock(mutex);
                unwatch(arrival);
            }
            delete arrival;
            *socketContext = nullptr;
        }
    }

    // Cuts every connection whose request has not arrived whole in time; the library then sees
    // its end and closes it.
    void watchArrivals() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            const Clock::time_point now = Clock::now();
            while (!deadlines.empty() && deadlines.begin()->first <= now) {
                // The pointer is good because the mutex is held: onConnection needs it to take an
                // Arrival out before deleting it. The socket is shut down, not closed, as its
                // descriptor belongs to the library.
                Arrival* late = deadlines.begin()->second;
                deadlines.erase(deadlines.begin());
                late->watched = false;
                if (late->fd != MHD_INVALID_SOCKET)
                    ::shutdown(late->fd, SHUT_RDWR);
            }
            // With nothing to watch, a new connection or stop() ends the wait. A wake without
            // cause does no harm, as the loop looks at everything again.
            if (deadlines.empty()) {
                changed.wait(lock);
            } else {
                // A copy: the wait reads its deadline again after it wakes, when the entry may be gone.
                const Clock::time_point next = deadlines.begin()->first;
                changed.wait_until(lock, next);
            }
        }
    }

    static MHD_Result requestHook(void* cls, MHD_Connection* connection, const char* url, const char* method,
                                  const char*, const char* upload, size_t* uploadSize, void** context) {
        return static_cast<Impl*>(cls)->onRequest(connection, url, method, upload, uploadSize, context);
    }
    static void completedHook(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
        delete static_cast<Request*>(*context);
        *context = nullptr;
    }
    static void connectionHook(void* cls, MHD_Connection* connection, void** socketContext,
                               MHD_ConnectionNotificationCode code) {
        static_cast<Impl*>(cls)->onConnection(connection, socketContext, code);
    }

    // As many connections as the limit on open files leaves room for, beside the program's own.
    unsigned connectionLimit() const {
        rlimit files{};
        std::size_t room = limits.maxConnections;
        // With 1024 files allowed and the default of 4000 connections, the limit is 1024 - 96 =
        // 928. At 128 files or fewer it is 32, which also keeps the subtraction from going below
        // zero.
        if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
            room = std::min<std::size_t>(room, files.rlim_cur > 128 ? files.rlim_cur - 96 : 32);
        return static_cast<unsigned>(std::max<std::size_t>(room, 1));
    }
};

LookupServer::LookupServer(LookupSite site, ServerLimits limits, SessionTable::Clock clock)
    : m_impl(std::make_unique<Impl>(std::move(site), limits, std::move(clock))) {}

LookupServer::~LookupServer() {
    // This only signals and waits for nothing, so serve() has to have returned before the object
    // is destroyed.
    stop();
}

bool LookupServer::bind(const std::string& address, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0)
        return false;
    int sock = -1;
    // The first address that can be bound and listened on is taken, and the rest are not tried: a
    // name with several addresses is served on one of them.
    for (addrinfo* a = found; a && sock < 0; a = a->ai_next) {
        sock = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (sock < 0)
            continue;
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // Many visitors at once wait in the queue of connections, not turned away to knock again.
        if (::bind(sock, a->ai_addr, a->ai_addrlen) != 0 || ::listen(sock, 1024) != 0) {
            ::close(sock);
            sock = -1;
        }
    }
    ::freeaddrinfo(found);
    if (sock < 0)
        return false;
    // With port 0 the system picks the port, so the real one is read back from the socket.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&bound), &length);
    char host[NI_MAXHOST] = "", serv[NI_MAXSERV] = "";
    ::getnameinfo(reinterpret_cast<sockaddr*>(&bound), length, host, sizeof host, serv, sizeof serv,
                  NI_NUMERICHOST | NI_NUMERICSERV);
    // An earlier socket is given up only now that the new one listens; the failures above leave it
    // in place.
    if (m_impl->listening >= 0)
        ::close(m_impl->listening);
    m_impl->listening = sock;
    m_impl->port = std::atoi(serv);
    return m_impl->port > 0;
}

int LookupServer::port() const {
    return m_impl->port;
}

bool LookupServer::serve() {
    Impl& impl = *m_impl;
    {
        std::lock_guard lock(impl.mutex);
        if (impl.listening < 0 || impl.stopping)
            return false;
    }
    // With the default limits this is 16384 + 8192 + 16384 = 40960 bytes for each connection.
    const unsigned memory = static_cast<unsigned>(impl.limits.maxHeaderBytes + 8192 + 16384);
    // onRequest can suspend connections only with MHD_ALLOW_SUSPEND_RESUME. The port given here is
    // 0 because the bound socket is passed as an option.
    impl.daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr, nullptr,
        &Impl::requestHook, &impl, MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(impl.listening),
        MHD_OPTION_NOTIFY_COMPLETED, &Impl::completedHook, &impl, MHD_OPTION_NOTIFY_CONNECTION,
        &Impl::connectionHook, &impl, MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(std::max(1, impl.limits.idleSeconds)), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        static_cast<size_t>(memory), MHD_OPTION_CONNECTION_LIMIT, impl.connectionLimit(), MHD_OPTION_END);
    if (!impl.daemon)
        return false;
    impl.listening = -1;  // the library's now, closed when it stops
    std::thread watch([&impl] { impl.watchArrivals(); });
    {
        std::unique_lock lock(impl.mutex);
        // The condition is tested before the first wait, so a stop() that came earlier is not
        // missed, and wakes meant for the watch are ignored.
        impl.changed.wait(lock, [&] { return impl.stopping; });
        impl.closing = true;
    }
    // The mutex has been released by now; watchArrivals needs it to wake and see stopping.
    watch.join();
    // Every request under way is answered and its connection resumed before the library stops.
    impl.workers.waitForDone();
    MHD_stop_daemon(impl.daemon);
    impl.daemon = nullptr;
    return true;
}

void LookupServer::stop() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->stopping = true;
    // Both serve() and the watch wait on this condition, so waking just one would not do.
    m_impl->changed.notify_all();
}

std::size_t LookupServer::sessionCount() const {
    return m_impl->sessions.size();
}

}  // namespace zv::web
