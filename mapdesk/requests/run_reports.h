#pragma once
// The files of a traced run: the two direction reports (miles and seconds, line for line alike)
// and the stop list, from the run's stops in order and the trace over the streets.

#include "geo/street_paths.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace zv::mapdesk {

struct RunStop {
    QString stopId;  // STOPID as stored
    QString stopType;
    QString address;
    QString rideKind;
    std::optional<geo::Point> place;
    QVariant numStudents;
    QVariant loadTime;
    QVariant intStopId;

    bool directional() const;
    // The stop number of all three files: "DirStop<id>" for a directional stop whose number does
    // not already begin so; commas (and the "@" that separates the address) turned into blanks.
    QString numberText() const;
};

struct RunFiles {
    QStringList distanceReport;  // <run>.txt
    QStringList timeReport;      // <run>time.txt
    QStringList stopList;        // <run>stops.txt
    double miles = 0;            // the totals as the reports give them
    long long seconds = 0;
};

struct RunFilesResult {
    std::optional<RunFiles> files;
    QString problem;  // why the run cannot be written
};

// `streetNames` by street index of the network. The trace must be found and have a place for
// every stop.
RunFilesResult makeRunFiles(const std::vector<RunStop>& stops, const geo::RouteTrace& trace,
                            const std::vector<std::string>& streetNames);

}  // namespace zv::mapdesk
