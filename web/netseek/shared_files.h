#pragma once
// The files a look-up reads, read once and kept in memory until they change on disk (their
// modification time or size), shared by every request. A file that changes is read again by the
// next request that asks for it; requests that hold the old copy keep it until they are done.

#include "geo/geocoder.h"
#include "geo/polygons.h"

#include <memory>
#include <string>
#include <vector>

namespace zv::web {

struct LoadedStreets {
    geo::StreetNetwork network;
    geo::Geocoder geocoder;  // over `network`
};

struct StopFeature {
    geo::Point point;
    std::string stop_id, address, ride_kind, stop_time, run, vehicle, school, description;
    bool pick_up = false;
};

struct StopLayer {
    std::vector<StopFeature> features;  // in the file's order
    bool x_descending = false;          // as the look-up writes it: a search need not look at all
};

// Each throws zv::Error when the file is missing or unreadable (see geo::readShapefile).
std::shared_ptr<const LoadedStreets> sharedStreets(const std::string& shp_path,
                                                   const geo::StreetFields& fields);
std::shared_ptr<const geo::PolygonLayer> sharedPolygonLayer(const std::string& shp_path);
std::shared_ptr<const StopLayer> sharedStopLayer(const std::string& shp_path);

}  // namespace zv::web
