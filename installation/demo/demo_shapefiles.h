#pragma once
// The demo town's shapefiles, in longitude and latitude (WGS 84).

#include <QString>
#include <vector>

#include "installation/demo/town.h"

namespace zv::install::demo {

// `base` is the path without extension. Throws zv::Error when a file cannot be written.
void writeStreetFile(const QString& base, const Town& town);

struct Area {
    QString school;
    QString name;
    std::vector<Point> ring;  // clockwise, closed by the writer
};
void writeAreaFile(const QString& base, const Town& town, const std::vector<Area>& areas);

}  // namespace zv::install::demo
