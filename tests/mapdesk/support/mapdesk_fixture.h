#pragma once
// A small installation for the map: route.ini, the two streets of the examples (feet), the
// boundary and walk-zone files, and a routing database with students, stops and a school.
// LinkedMapdesk runs the built program on it, offscreen, and talks to it over the real link.

#include "platform/db/database.h"
#include "platform/maplink/map_link.h"

#include "tests/support/mapdesk_process.h"
#include "tests/support/programs.h"
#include "tests/support/qt_printers.h"

#include <QTemporaryDir>
#include <memory>

namespace zv::test {

class MapdeskInstallation {
public:
    MapdeskInstallation();

    QString root() const { return m_dir.path(); }
    QString config() const { return m_dir.filePath(QStringLiteral("config")); }
    QString prog() const { return m_dir.filePath(QStringLiteral("prog")) + u'/'; }
    QString data() const { return m_dir.filePath(QStringLiteral("data")) + u'/'; }
    QString gis() const { return m_dir.filePath(QStringLiteral("gis")) + u'/'; }
    QString connectionText() const { return QStringLiteral("DATABASE='%1Zivavid.mdb'").arg(data()); }
    db::Connection& db() { return *m_db; }

    // A Legmill in the program folder that records its start and sends the run's totals back.
    void installFakeLegmill();
    QString readProgFile(const QString& name) const;
    bool progFileExists(const QString& name) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_db;
};

// The built map program on the installation (see tests/support/mapdesk_process.h) and a link to it.
class LinkedMapdesk {
public:
    explicit LinkedMapdesk(const MapdeskInstallation& installation);
    ~LinkedMapdesk();

    maplink::MapReply send(const QString& request, int timeoutMs = 20000);
    bool running() const { return m_process.running(); }
    MapdeskProcess& process() { return m_process; }
    // `Mapdesk --send` as a separate process: its printed reply.
    QString sendFromCommandLine(const QString& request);

private:
    MapdeskProcess m_process;
    std::unique_ptr<maplink::MapLink> m_link;
};

}  // namespace zv::test
