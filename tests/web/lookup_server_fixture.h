#pragma once
// The look-up's server on the demo district, in this process on a free loopback port, and a
// visitor that keeps its session cookie.

#include "tests/web/web_fixture.h"
#include "web/lookup/lookup_server.h"

#include <httplib.h>
#include <thread>

namespace zv::test {

class Visitor {
public:
    explicit Visitor(int port) : m_client("127.0.0.1", port) {
        m_client.set_connection_timeout(5, 0);
        m_client.set_read_timeout(10, 0);
    }
    httplib::Result entry(const char* path = "/");
    httplib::Result post(const std::string& address, const std::string& grade, const std::string& zip = "");
    std::string cookie;

private:
    void keepCookie(const httplib::Result& result);
    httplib::Client m_client;
};

class LookupServerTest : public WebDemo {
protected:
    void startServer(web::ServerLimits limits = {});
    void TearDown() override;
    // Sets [section] key of the demo's route.ini.
    void setSetting(const char* section, const char* key, const QString& value);

    std::unique_ptr<web::LookupServer> m_server;
    std::thread m_serving;
};

}  // namespace zv::test
