#pragma once
// A demo installation with a program context on it, and a map that lives in the test process: it
// listens on the installation's link and answers each request with what the test scripts.

#include <functional>
#include <memory>

#include "foundation/context.h"
#include "platform/maplink/map_link_server.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/seams.h"

namespace zv::test {

class MapDesk {
public:
    MapDesk();
    ~MapDesk();

    // Starts the in-process map; each request goes to `answer` (default: reply OK).
    void startMap();
    // The map goes away, as a map that crashes does: its links drop.
    void stopMap();
    std::function<void(const std::shared_ptr<maplink::MapCall>&)> answer;
    std::vector<maplink::MapRequest> requests;

    // Writes a file of the program folder.
    void writeProgramFile(const QString& name, const QByteArray& content) const;
    bool programFileExists(const QString& name) const;
    // Answers a geocoding call with Match.txt (a header, then `lines`) and its done flag.
    void answerGeocoding(const QStringList& lines);

    db::Connection& routing() { return *ctx.zivavid; }
    // The positions and markers of a table, one text per row, for "nothing changed" checks.
    QStringList snapshot(const QString& table, const QString& key);

    std::unique_ptr<TempInstallation> inst;
    AppContext ctx;
    ScriptedMessages messages;
    FakeClock clock;
    int endedWith = -1;

private:
    std::unique_ptr<maplink::MapLinkServer> m_server;
};

}  // namespace zv::test
