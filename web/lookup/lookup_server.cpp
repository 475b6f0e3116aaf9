#include "web/lookup/lookup_server.h"

#include "web/lookup/page_template.h"
#include "web/text.h"

#include <httplib.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zv::web {

namespace {

constexpr const char* CookieName = "zvlookup";

// The session key from the Cookie header: exactly 32 hexadecimal digits, or nothing.
std::string cookieKey(const httplib::Request& request) {
    const std::string header = request.get_header_value("Cookie");
    const std::string_view text(header);
    const std::string_view wanted = "zvlookup=";
    for (std::size_t at = text.find(wanted); at != std::string_view::npos; at = text.find(wanted, at + 1)) {
        if (at != 0 && text[at - 1] != ' ' && text[at - 1] != ';')
            continue;
        const std::string_view value = text.substr(at + wanted.size(), 32);
        const std::size_t after = at + wanted.size() + 32;
        if (value.size() == 32 && value.find_first_not_of("0123456789abcdef") == std::string_view::npos &&
            (after == text.size() || text[after] == ';' || text[after] == ' '))
            return std::string(value);
        return {};
    }
    return {};
}

void setPage(httplib::Response& response, const std::string& html, int status = 200) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("X-Frame-Options", "DENY");
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'; form-action 'self'; "
                        "base-uri 'none'; frame-ancestors 'none'");
    response.set_content(html, "text/html; charset=utf-8");
}

std::string plainPage(const std::string& message) {
    LookupResponse r;
    r.message = htmlEncode(message);
    return r.html();
}

// A connection's bytes through a small buffer, and no more of them than one request may hold. The
// library keeps every header line it reads until the headers end, so without this bound a visitor
// could send header lines until memory ran out; past the bound a read fails, and the request is
// refused as the client's fault.
class BoundedSocketStream final : public httplib::Stream {
public:
    BoundedSocketStream(int sock, int timeoutSeconds, std::size_t maxBytes)
        : m_sock(sock), m_timeoutMs(timeoutSeconds * 1000), m_left(maxBytes) {}

    bool is_readable() const override { return m_at < m_end || ready(POLLIN); }
    bool is_writable() const override { return ready(POLLOUT); }

    ssize_t read(char* ptr, size_t size) override {
        if (m_at == m_end) {
            if (m_left == 0 || !ready(POLLIN))
                return -1;
            ssize_t n;
            do
                n = ::recv(m_sock, m_buffer, std::min(sizeof m_buffer, m_left), 0);
            while (n < 0 && errno == EINTR);
            if (n <= 0)
                return n;
            m_left -= static_cast<std::size_t>(n);
            m_at = 0;
            m_end = static_cast<std::size_t>(n);
        }
        const std::size_t count = std::min(size, m_end - m_at);
        std::memcpy(ptr, m_buffer + m_at, count);
        m_at += count;
        return static_cast<ssize_t>(count);
    }

    // Whether the request ran past the bound; what it sent beyond is still unread.
    bool cutShort() const { return m_left == 0; }

    // Reads and drops what the visitor is still sending, up to `bytes`, so that closing does not
    // reset the connection before the visitor has read the refusal.
    void drain(std::size_t bytes) {
        char scrap[4096];
        while (bytes > 0 && ready(POLLIN)) {
            const ssize_t n = ::recv(m_sock, scrap, std::min(sizeof scrap, bytes), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            bytes -= static_cast<std::size_t>(n);
        }
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!ready(POLLOUT))
            return -1;
        ssize_t n;
        do
            n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return m_sock; }

private:
    bool ready(short events) const {
        pollfd wanted{m_sock, events, 0};
        int n;
        do
            n = ::poll(&wanted, 1, m_timeoutMs);
        while (n < 0 && errno == EINTR);
        return n > 0;
    }
    template <typename Name>
    void address(Name name, std::string& ip, int& port) const {
        sockaddr_storage where{};
        socklen_t length = sizeof where;
        char host[NI_MAXHOST] = "";
        char service[NI_MAXSERV] = "";
        if (name(m_sock, reinterpret_cast<sockaddr*>(&where), &length) == 0 &&
            ::getnameinfo(reinterpret_cast<sockaddr*>(&where), length, host, sizeof host, service,
                          sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
            ip = host;
            port = std::atoi(service);
        }
    }

    int m_sock;
    int m_timeoutMs;
    std::size_t m_left;
    char m_buffer[4096];
    std::size_t m_at = 0;
    std::size_t m_end = 0;
};

// The library's server, reading each connection's one request through a bounded stream.
class BoundedServer final : public httplib::Server {
public:
    BoundedServer(int timeoutSeconds, std::size_t maxBytes)
        : m_timeoutSeconds(timeoutSeconds), m_maxBytes(maxBytes) {}

private:
    bool process_and_close_socket(socket_t sock) override {
        BoundedSocketStream stream(sock, m_timeoutSeconds, m_maxBytes);
        bool closed = false;
        const bool answered =
            is_running() && stream.is_readable() && process_request(stream, true, closed, nullptr);
        if (stream.cutShort()) {
            ::shutdown(sock, SHUT_WR);
            stream.drain(DrainBytes);
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return answered;
    }

    // Dropped, never kept: a body somewhat too large still gets its refusal read.
    static constexpr std::size_t DrainBytes = 4 << 20;
    int m_timeoutSeconds;
    std::size_t m_maxBytes;
};

// The request line, the headers and the body at their limits, with room for line ends and framing.
std::size_t requestBytes(const ServerLimits& limits) {
    return 8192 + limits.maxHeaderBytes + limits.maxBody + 16384;
}

}  // namespace

struct LookupServer::Impl {
    LookupSite site;
    ServerLimits limits;
    SessionTable sessions;
    ApplicationValues application;
    BoundedServer server;
    int port = -1;
    int listening = -1;  // the listening socket, for its backlog

    Impl(LookupSite s, ServerLimits l, SessionTable::Clock clock)
        : site(std::move(s)),
          limits(l),
          sessions(l.maxSessions, std::move(clock)),
          server(l.readTimeoutSeconds, requestBytes(l)) {}

    std::shared_ptr<Session> session(const httplib::Request& request, httplib::Response& response) {
        SessionTable::Found found = sessions.sessionFor(cookieKey(request));
        if (found.created) {
            const bool secure = request.get_header_value("X-Forwarded-Proto") == "https";
            response.set_header("Set-Cookie", joined({CookieName, "=", found.key,
                                                      "; Path=/; Max-Age=1200; HttpOnly; SameSite=Lax",
                                                      secure ? "; Secure" : ""}));
        }
        return found.session;
    }

    void entry(const httplib::Request& request, httplib::Response& response) {
        const auto s = session(request, response);
        Netlookup web(site, *s, application);
        setPage(response, web.Input_ChkElig_Respond().html());
    }

    void post(const httplib::Request& request, httplib::Response& response) {
        FormFields form;
        for (const char* name : {"addr", "zip", "grade"}) {
            if (!request.has_param(name))
                continue;
            const std::string value = request.get_param_value(name);
            if (value.size() > limits.maxField) {
                setPage(response, plainPage(joined({"The ", name, " field is too long."})), 413);
                return;
            }
            form[name] = validUtf8(value);
        }
        const auto s = session(request, response);
        Netlookup web(site, *s, application);
        setPage(response, web.Input_ChkElig_DetermineEligibility(form).html());
    }

    void configure() {
        server.set_socket_options([this](int sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            listening = sock;
        });
        const int workers = std::max(1, limits.workers);
        server.new_task_queue = [workers] {
            return new httplib::ThreadPool(static_cast<std::size_t>(workers));
        };
        server.set_keep_alive_max_count(1);
        server.set_payload_max_length(limits.maxBody);
        server.set_pre_routing_handler([this](const httplib::Request& q, httplib::Response& r) {
            // Every page is made for its request, so a range of it means nothing, and many ranges
            // would send the page once for each: the whole page is the answer. The library hands
            // the request it owns here as const only; the ranges are what it cuts the answer by.
            const_cast<httplib::Request&>(q).ranges.clear();
            std::size_t bytes = q.target.size();
            for (const auto& [name, value] : q.headers)
                bytes += name.size() + value.size() + 4;
            if (q.headers.size() <= limits.maxHeaders && bytes <= limits.maxHeaderBytes)
                return httplib::Server::HandlerResponse::Unhandled;
            setPage(r, plainPage("The request's headers are too large."), 431);
            return httplib::Server::HandlerResponse::Handled;
        });
        server.Get("/", [this](const httplib::Request& q, httplib::Response& r) { entry(q, r); });
        server.Get(Netlookup::EntryPath,
                   [this](const httplib::Request& q, httplib::Response& r) { entry(q, r); });
        server.Post(Netlookup::PostPath,
                    [this](const httplib::Request& q, httplib::Response& r) { post(q, r); });
        server.set_error_handler([](const httplib::Request&, httplib::Response& r) {
            if (r.body.empty())
                setPage(r,
                        plainPage(r.status == 404 ? "This page does not exist." : "The request was refused."),
                        r.status);
        });
        server.set_exception_handler([](const httplib::Request&, httplib::Response& r, std::exception_ptr) {
            setPage(r, plainPage("The look-up could not answer. Please try again."), 500);
        });
    }
};

LookupServer::LookupServer(LookupSite site, ServerLimits limits, SessionTable::Clock clock)
    : m_impl(std::make_unique<Impl>(std::move(site), limits, std::move(clock))) {
    m_impl->configure();
}

LookupServer::~LookupServer() {
    stop();
}

bool LookupServer::bind(const std::string& address, int port) {
    if (port == 0)
        m_impl->port = m_impl->server.bind_to_any_port(address);
    else
        m_impl->port = m_impl->server.bind_to_port(address, port) ? port : -1;
    // Many visitors at once must wait in the queue of connections, not be turned away to knock
    // again a second later: the library's own queue is short.
    if (m_impl->port > 0 && m_impl->listening >= 0)
        ::listen(m_impl->listening, 1024);
    return m_impl->port > 0;
}

int LookupServer::port() const {
    return m_impl->port;
}

void LookupServer::serve() {
    m_impl->server.listen_after_bind();
}

void LookupServer::stop() {
    if (m_impl->server.is_running())
        m_impl->server.stop();
}

std::size_t LookupServer::sessionCount() const {
    return m_impl->sessions.size();
}

}  // namespace zv::web
