#include "web/lookup/lookup_server.h"

#include "web/lookup/page_template.h"
#include "web/text.h"

#include <httplib.h>
#include <sys/socket.h>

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

}  // namespace

struct LookupServer::Impl {
    LookupSite site;
    ServerLimits limits;
    SessionTable sessions;
    ApplicationValues application;
    httplib::Server server;
    int port = -1;
    int listening = -1;  // the listening socket, for its backlog

    Impl(LookupSite s, ServerLimits l, SessionTable::Clock clock)
        : site(std::move(s)), limits(l), sessions(l.maxSessions, std::move(clock)) {}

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
        server.set_read_timeout(limits.readTimeoutSeconds, 0);
        server.set_write_timeout(limits.readTimeoutSeconds, 0);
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
