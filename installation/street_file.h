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
// map folder first), and gives it the side offset when it has none.
StreetFileReport useStreetFile(const Layout& layout, const QString& shpPath);

// Writes [WebMapVals] Offset, unless route.ini has one: a matched house stands geo::SideOffsetFeet
// off the centre line, in the map units of the street file that route.ini names (its MapUnits, else
// its .prj; degrees at the file's latitude). Throws zv::Error when that file cannot be read.
void writeSideOffset(const Layout& layout);

}  // namespace zv::install
