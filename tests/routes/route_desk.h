#pragma once
// The route program on a copy of the demo district of 2000 students (12 routes, 32 runs), signed on as its
// administrator or as a clerk with the given rights, with scripted messages and a fake clock.

#include <QFile>
#include <QStringList>
#include <QtEndian>
#include <vector>

#include "routes/route_program.h"
#include "tests/support/program_desk.h"

namespace zv::test {

class RouteDesk : public ProgramDesk {
public:
    explicit RouteDesk(const QStringList& clerkRights = {})
        : ProgramDesk(routes::routeStartOptions(), 2000, clerkRights) {}

    routes::RouteProgramState state;

    // The demo's route R001 and its internal id.
    static QString firstRoute() { return QStringLiteral("R001"); }
    qint64 key(const QString& routeId) {
        return value("SELECT INT_ROUTEID FROM ROUTE WHERE ROUTEID = ?", {routeId}).toLongLong();
    }
    // The dead-head travel matrix, which the demo leaves empty: every pair of stops, the minutes and miles
    // made from the two ids.
    static void fillTravel(db::Connection& zivavid, db::Connection& deadCross) {
        std::vector<qint64> stops;
        zivavid.forEach("SELECT INT_STOPID FROM STOP",
                        [&](const db::Row& row) { stops.push_back(row.integer("INT_STOPID")); });
        db::Transaction tx(deadCross);
        for (std::size_t i = 0; i < stops.size(); ++i) {
            for (std::size_t j = i; j < stops.size(); ++j) {
                const qint64 sum = stops[i] + stops[j];
                deadCross.execute(
                    db::Sql("INSERT INTO DEADHEAD_CROSS (DEST_INT_STOPID, ENDPOINT_INT_STOPID, "
                            "TRAVEL_MINUTES, TRAVEL_MILES) VALUES (?, ?, ?, ?)",
                            {stops[i], stops[j], static_cast<double>(1 + sum % 7), 0.5 + sum % 3}));
            }
        }
        tx.commit();
    }
    // SQLite's file change counter of the routing file: one more for every transaction that wrote to it.
    quint32 routingCommits() {
        QFile f(routing().path());
        if (!f.open(QIODevice::ReadOnly) || !f.seek(24)) {
            return 0;
        }
        const QByteArray b = f.read(4);
        return b.size() == 4 ? qFromBigEndian<quint32>(b.constData()) : 0;
    }
    // Takes the run off its route, as a free run to add.
    void freeRun(const QString& run) {
        routing().execute(db::Sql("UPDATE RUN SET INT_ROUTEID = NULL WHERE RUN = ?", {run}));
    }
};

}  // namespace zv::test
