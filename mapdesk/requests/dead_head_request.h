#pragma once
#include "geo/street_paths.h"
#include "mapdesk/requests/point_layers.h"
#include "mapdesk/requests/request_context.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace zv::mapdesk {

// One destination or end point of the dead-head matrix.
struct DeadHeadStop {
    QString id;  // INT_STOPID
    std::optional<geo::StreetPlace> place;
};

// The lines of DeadResS.txt and DeadResS_Miles.txt after their headers, one destination at a
// time (so they can be written as they grow). `travel` holds a row of the matrix per placed
// destination, over the placed end points.
struct DeadHeadLines {
    QStringList seconds;
    QStringList miles;
};
DeadHeadLines deadHeadLinesOfDestination(const DeadHeadStop& destination,
                                         const std::vector<DeadHeadStop>& ends,
                                         const std::vector<geo::Travel>& travelToPlacedEnds);
// The stops of a layer, each INT_STOPID once in row order, placed on the streets (none placed
// without a network).
std::vector<DeadHeadStop> placeDeadHeadStops(const PointLayer* layer, const geo::StreetNetwork* network);
// The places of the end points that are placed, in order.
std::vector<geo::StreetPlace> placedEnds(const std::vector<DeadHeadStop>& ends);
// One destination's lines: its travel to every placed end point, one search from it.
DeadHeadLines deadHeadLinesFrom(const geo::StreetNetwork& network, const DeadHeadStop& destination,
                                const std::vector<DeadHeadStop>& ends,
                                const std::vector<geo::StreetPlace>& placedEndPlaces);
// The "NONE FOUND" lines of end points that cannot be placed and were no unplaced destination.
DeadHeadLines deadHeadLinesOfUnplacedEnds(const std::vector<DeadHeadStop>& destinations,
                                          const std::vector<DeadHeadStop>& ends);

// The matrix that a background worker writes. A later AssignDead gives it up and waits for the
// worker to stop, so that its flags never stand for the later matrix's files.
struct DeadHeadJob {
    std::atomic<bool> givenUp{false};
    QPointer<QThread> worker;
};

// AssignDead {folder}: checks the street file and the folder, gives up a matrix still being
// written, replies at once, then writes the matrix in the background and both flags last.
void answerAssignDead(RequestContext& context);

}  // namespace zv::mapdesk
