#pragma once
// What the map reads of the installation's route.ini: the program and data folders, the street
// file with its fields, and the title of its window.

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
};

// Reads <configFolder>/route.ini. Throws zv::Error when the file is missing or garbled.
MapSettings loadMapSettings(const QString& configFolder);

}  // namespace zv::mapdesk
