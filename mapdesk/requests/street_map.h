#pragma once
// The street file of the installation, loaded once: the network, its geocoder (with parcels when
// the settings name a parcel file) and the shapes for drawing. Immutable and shared, so that
// background work can hold it while requests go on.

#include "geo/geocoder.h"
#include "geo/shapefile.h"
#include "geo/street_network.h"
#include "mapdesk/requests/map_settings.h"

#include <memory>

namespace zv::mapdesk {

struct StreetMap {
    geo::StreetNetwork network;
    geo::Geocoder geocoder;  // refers to `network`, so a StreetMap never moves
    bool hasParcels = false;
    QString path;
};

// Throws zv::Error (missing or unreadable street file, missing parcel file).
std::shared_ptr<const StreetMap> loadStreetMap(const MapSettings& settings);

// A stop farther than this from every open street is off the network (our choice: half a mile).
constexpr double StopSnapLimitFeet = 2640;

// Map units to feet for a distance on the screen or in a search.
double feetPerMapUnit(const geo::StreetNetwork& network);

}  // namespace zv::mapdesk
