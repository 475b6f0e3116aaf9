/*
 * Loads the street network, then builds a geocoder over it, with parcels when the settings name a
 * parcel file, and hands both out as one shared, read-only map.
 */
#include "mapdesk/requests/street_map.h"

#include "platform/system/error.h"

namespace zv::mapdesk {

std::shared_ptr<const StreetMap> loadStreetMap(const MapSettings& settings) {
    if (settings.streetFile.isEmpty()) {
        throw Error(ErrFileNotFound, QStringLiteral("No street file is set in %1").arg(settings.iniPath));
    }
    auto map = std::make_shared<StreetMap>();
    map->path = settings.streetFile;
    // The network has to be in its final place inside the map before a geocoder is built, because
    // the geocoder refers to it.
    map->network = geo::loadStreetNetwork(settings.streetFile.toStdString(), settings.fields);
    if (!settings.fields.parcel_file.empty()) {
        const geo::ShapeTable parcels = geo::readShapefile(settings.fields.parcel_file);
        map->geocoder = geo::buildGeocoderWithParcels(map->network, parcels, settings.fields.parcel_address);
        map->hasParcels = true;
    } else {
        map->geocoder = geo::buildGeocoder(map->network);
    }
    return map;
}

double feetPerMapUnit(const geo::StreetNetwork& network) {
    return (network.scale.x + network.scale.y) / 2;
}

}  // namespace zv::mapdesk
