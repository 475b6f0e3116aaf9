#pragma once
// What the map reads of the installation's route.ini: the program and data folders, the street
// file with its fields, and the title of its window.

#include "geo/geocoder.h"
#include "geo/street_network.h"

#include <QString>

namespace zv::mapdesk {

struct MapSettings {
    QString configFolder;
    QString iniPath;
    QString dataFolder;     // [AppPaths] datapath
    QString programFolder;  // [AppPaths] progpath
    QString reportFolder;   // [AppPaths] QORpath
    QString windowTitle;    // [AppSettings] MAPSoftware
    QString streetFile;     // full path of the street shapefile, with ".shp"
    geo::StreetFields fields;
    geo::GeocodeSettings geocoding;  // [WebMapVals] MinScore, Spelling, Offset, Squeeze
};

// Reads <configFolder>/route.ini. Throws zv::Error when the file is missing or garbled.
MapSettings loadMapSettings(const QString& configFolder);

// The map serves the installation of its own route.ini only. A folder or file that a request names
// must lie in its program or data folder, links resolved; else zv::Error(ErrPermissionDenied) names
// it, and the request gets that as its error reply.
void requireInsideInstallation(const MapSettings& installation, const QString& path, const QString& what);

}  // namespace zv::mapdesk
