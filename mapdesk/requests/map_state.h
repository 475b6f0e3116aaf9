#pragma once
// What the map keeps between requests: the settings, the point layers, the street file, the
// closed streets, the boundary layers on show, the program folder of the boundary tool, the
// stops of the last assignment and the dead-head matrix being written.

#include "geo/polygons.h"
#include "mapdesk/requests/map_settings.h"
#include "mapdesk/requests/point_layers.h"
#include "mapdesk/requests/stop_candidates.h"
#include "mapdesk/requests/street_map.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace zv::mapdesk {

struct ClosedStreetState {
    // For traces, until the next CloseStreets that names a legend.
    geo::ClosedStreets forTraces;
    geo::ShapeTable traceLines;  // drawn on the map
    QString traceFile;
    bool traceClosuresFailed = false;
    // For the next AssignStop only (a CloseStreets without a legend).
    std::optional<geo::ClosedStreets> forNextAssignment;
};

struct BoundaryOverlay {
    QString name;
    QString path;
    geo::ShapeTable shapes;
    int codeField = -1;
};

struct DeadHeadJob;

struct MapState {
    MapSettings settings;
    PointLayers layers;
    ClosedStreetState closed;
    std::vector<BoundaryOverlay> boundaries;
    QString boundaryToolFolder;                // set by Boundry.Setup
    StopCandidates assignmentStops;            // the stops of AssignStop, on the streets
    std::shared_ptr<DeadHeadJob> deadHeadJob;  // the matrix of the last AssignDead

    // Loads the street file on first use. Throws zv::Error when it cannot be read; the next call
    // tries again, so a file put right is picked up without a restart.
    std::shared_ptr<const StreetMap> streets();
    std::shared_ptr<const StreetMap> loadedStreets() const { return m_streets; }
    void setStreets(std::shared_ptr<const StreetMap> streets) { m_streets = std::move(streets); }

private:
    std::shared_ptr<const StreetMap> m_streets;
};

}  // namespace zv::mapdesk
