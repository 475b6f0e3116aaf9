#pragma once
// Pointing an installation at a street shapefile. The field names are recognised, among them those
// of a US Census TIGER/Line edge file as downloaded, whose railways, streams and other edges are not
// roads: such a file is copied into the map folder with its roads only.

#include <QString>

#include "installation/layout.h"
#include "installation/street_settings.h"

namespace zv::install {

struct StreetFileReport {
    StreetSettings settings;
    bool census = false;  // a TIGER/Line edge file (MTFCC codes)
    int roads = 0;        // segments the installation uses
    int notRoads = 0;     // left out: rail, water and the like
};

// Reads the street file's fields. Throws zv::Error when it cannot be read, holds no lines, or lacks
// a street name or address range fields.
StreetFileReport inspectStreetFile(const QString& shpPath);

// Points the installation's route.ini at the street file (copying a census file's roads into the
// map folder first).
StreetFileReport useStreetFile(const Layout& layout, const QString& shpPath);

}  // namespace zv::install
