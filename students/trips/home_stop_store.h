#pragma once
// The SQL of a curb-to-curb student's home stop: the stops already at the address, and the stop,
// its trip types, the trips pointed at it and their counts, written in one transaction.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/db/database.h"

namespace zv::students {

struct StopAtAddress {
    qint64 intStopId = 0;
    QString school;
};
// The active stops whose address line, trimmed, is `addr1` trimmed without regard to case; in
// address then id order.
std::vector<StopAtAddress> stopsAtAddress(db::Connection& routing, const QString& addr1);

struct NewHomeStop {
    QString school, description;
    QString addr1, addr2, city, state, zip, country;
    double xpos = 0, ypos = 0;
};

struct HomeStopWrite {
    std::optional<qint64> reuse;  // the stop to use; none: `stop` is created
    NewHomeStop stop;
    QStringList ridekinds;  // the trip types the stop must serve, in order
    qint64 intStuId = 0;
    qint64 addressId = 0;  // the trips of these types at this address take the stop
    double loadTime = 0;
    QString now;
};

// Creates the stop when there is none to reuse (its STOPID its own INT_STOPID), adds the trip types it
// lacks, and moves the address's trips of those types to it with their counts, in one transaction.
// Returns the stop.
qint64 writeHomeStop(db::Connection& routing, const HomeStopWrite& write);

// "<last>, <first> ID#<student number>", each part trimmed.
QString homeStopDescription(const QString& lastName, const QString& firstName, const QString& stuId);

}  // namespace zv::students
