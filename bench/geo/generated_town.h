#pragma once
// A generated district for the benchmarks: a jittered grid of named streets with address ranges,
// one-way streets and speeds, school zones with ragged edges, and addresses on it.

#include "geo/shapefile.h"
#include "geo/street_network.h"

#include <string>
#include <vector>

namespace zv::geo::bench {

struct GeneratedTown {
    ShapeTable streets;
    ShapeTable zones;
    std::vector<std::string> addresses;      // as people write them; a tenth with a slip
    std::vector<std::string> streets_meant;  // the name of the street each address was made from
    double extent = 0;                       // feet along each side
};

// `blocks` by `blocks` blocks, 2 * blocks * (blocks + 1) segments.
GeneratedTown generateTown(int blocks, std::size_t addresses, unsigned seed);

// The fields of a street file that gives each street its whole name in FULLNAME, its ranges in
// LFROMADD ... RTOADD and its zips in ZIPL and ZIPR, as the real street files of ZIVAVID_STREET_DATA do.
StreetFields fullNameFields();
// Those, with the generated town's ONEWAY and SPEED.
StreetFields generatedTownFields();

std::vector<Point> randomPointsInTown(const GeneratedTown& town, std::size_t count, unsigned seed);

}  // namespace zv::geo::bench
