/*
 * Runs the look-up server on a thread inside the test's own process and talks to it over HTTP as
 * one visitor. startServer binds the port before the serving thread starts, and TearDown stops the
 * server before joining that thread. Both kinds of request end in keepCookie, so the next one
 * carries on the same session.
 */
#include "tests/web/lookup_server_fixture.h"

#include "platform/system/ini_file.h"

namespace zv::test {

httplib::Result Visitor::entry(const char* path) {
    httplib::Headers headers;
    if (!cookie.empty())
        headers.emplace("Cookie", "zvlookup=" + cookie);
    auto result = m_client.Get(path, headers);
    keepCookie(result);
    return result;
}

httplib::Result Visitor::post(const std::string& address, const std::string& grade, const std::string& zip) {
    httplib::Headers headers;
    if (!cookie.empty())
        headers.emplace("Cookie", "zvlookup=" + cookie);
    const httplib::Params form = {{"addr", address}, {"zip", zip}, {"grade", grade}};
    auto result = m_client.Post("/Input_ChkElig/DetermineEligibility", headers, form);
    keepCookie(result);
    return result;
}

void Visitor::keepCookie(const httplib::Result& result) {
    // A failed request or an answer that sets no cookie leaves the present session as it is.
    if (!result || !result->has_header("Set-Cookie"))
        return;
    const std::string header = result->get_header_value("Set-Cookie");
    // From "zvlookup=abc; Path=/" this keeps "abc": '=' is at 8, so start is 9, and ';' at 12
    // gives a length of 3.
    const std::size_t start = header.find('=') + 1;
    cookie = header.substr(start, header.find(';') - start);
}

void LookupServerTest::startServer(web::ServerLimits limits) {
    web::LookupSite site;
    site.templateFolder = programFolder();
    m_server = std::make_unique<web::LookupServer>(site, limits);
    ASSERT_TRUE(m_server->bind("127.0.0.1", 0));
    m_serving = std::thread([this] { m_server->serve(); });
}

void LookupServerTest::TearDown() {
    if (m_server) {
        m_server->stop();
        m_serving.join();
    }
}

void LookupServerTest::setSetting(const char* section, const char* key, const QString& value) {
    auto ini = sys::IniFile::load(m_demo->settingsFile());
    ini.setValue(QString::fromLatin1(section), QString::fromLatin1(key), value);
    ini.save();
}

}  // namespace zv::test
