#pragma once
// The street file as a network: segments (one a part of a line record) between nodes, with
// lengths in feet, bus times, one-way directions, names and address ranges. Built once, immutable
// after; every query is a const free function, safe from several threads at once.

#include "geo/address.h"
#include "geo/map_units.h"
#include "geo/shapefile.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv::sys {
class IniFile;
}

namespace zv::geo {

// Attribute names of the street file and the settings beside them. An empty name means "no such
// field". When the file has none of the pre_dir, street_type and suf_dir fields, `street_name`
// holds the whole name (as "FULLNAME" does) and is split as an address is.
struct StreetFields {
    std::string from_left = "FromLeft", to_left = "ToLeft";
    std::string from_right = "FromRight", to_right = "ToRight";
    std::string left_zone = "LeftZone", right_zone = "RightZone";
    std::string street_name = "Name", pre_dir = "Prefix", street_type = "Type", suf_dir = "Suffix";
    std::string speed;    // miles per hour; empty: every street at `default_speed_mph`
    std::string one_way;  // 1 along the line, -1 against it, 0 or blank both ways (also FT/TF/B)
    double default_speed_mph = 25;
    std::optional<MapUnits> units;  // overrides the `.prj`
    std::string parcel_file;        // parcel shapefile (full path), empty for none
    std::string parcel_address;     // its address field
};

// [WebMapVals] of route.ini: StreetFilename's fields, FromLeft ... SufDir, and the optional Speed,
// OneWay, DefaultSpeed, MapUnits, ParcelFilename, ParcelAddressField (the geocoder's own settings are
// read by geocodeSettingsFromSettings). A DefaultSpeed that is no number in its range throws zv::Error
// (ErrSettings) with the "Error reading" text naming the key.
StreetFields streetFieldsFromSettings(const zv::sys::IniFile& route_ini);
// [WebAppPaths] MapDatapath joined with [WebMapVals] StreetFilename, plus ".shp".
std::string streetFilePathFromSettings(const zv::sys::IniFile& route_ini);

enum class Side : int8_t { Left, Right };

struct StreetIndex;  // the graph and spatial index, opaque

struct StreetNetwork {
    MapUnits units = MapUnits::Feet;
    FeetScale scale;

    std::vector<Point> node_position;

    std::vector<uint32_t> segment_record;       // record of the street file
    std::vector<uint32_t> segment_first_point;  // size segments + 1, into `points`
    std::vector<Point> points;
    std::vector<uint32_t> segment_from_node, segment_to_node;
    std::vector<double> segment_feet;
    std::vector<double> segment_seconds;   // at the segment's speed
    std::vector<int8_t> segment_one_way;   // 0 both ways, 1 along the line only, -1 against only
    std::vector<uint32_t> segment_street;  // into street_name / street_display

    // House numbers of each side, -1 when the side has none; zip of each side, may be empty.
    std::vector<int64_t> segment_from_left, segment_to_left, segment_from_right, segment_to_right;
    std::vector<std::string> segment_zip_left, segment_zip_right;

    std::vector<StreetName> street_name;      // standardised, one per distinct street
    std::vector<std::string> street_display;  // as written in the file ("Oak Ave")
    // Other names of street s: street_alias[street_first_alias[s] .. street_first_alias[s + 1]).
    std::vector<uint32_t> street_first_alias{0};
    std::vector<StreetName> street_alias;

    std::shared_ptr<const StreetIndex> index;
};

std::size_t segmentCount(const StreetNetwork& network);

// Throws zv::Error (see readShapefile) or ErrBadFileName when the file holds no lines.
StreetNetwork loadStreetNetwork(const std::string& shp_path, const StreetFields& fields);
StreetNetwork buildStreetNetwork(const ShapeTable& streets, const StreetFields& fields);

// Feet per map unit of a street file: its units from `units` (a setting) or else its `.prj` (feet
// when neither says), for degrees at the middle latitude of its points.
FeetScale feetScaleOfStreets(const ShapeTable& streets, std::optional<MapUnits> units);

// Where a point lies along a street: the segment, the fraction of its length from its first point,
// the side seen along the line, the foot of the perpendicular and the distance to it in feet.
struct StreetPlace {
    uint32_t segment = 0;
    double fraction = 0;
    Side side = Side::Right;
    Point on_street;
    double feet_from_street = 0;
    Point point;  // the point that was snapped
};

// One flag a segment: closed to every path (but a walker may still leave his own segment).
using ClosedStreets = std::vector<char>;

// The nearest segment within `max_feet` (skipping closed ones when `closed` is given).
std::optional<StreetPlace> snapToStreet(const StreetNetwork& network, Point point,
                                        const ClosedStreets* closed = nullptr,
                                        double max_feet = std::numeric_limits<double>::infinity());

// The position `fraction` of the way along a segment, moved `offset` map units toward `side`.
Point pointAlongSegment(const StreetNetwork& network, uint32_t segment, double fraction, Side side,
                        double offset = 0);

// Heading (radians, counter-clockwise from east) of the segment at `fraction`, along the line.
double segmentHeading(const StreetNetwork& network, uint32_t segment, double fraction);

// Segments that lie along a line of `closed_lines` within `tolerance_feet` over their whole length;
// crossing or touching closes nothing.
ClosedStreets findClosedStreets(const StreetNetwork& network, const ShapeTable& closed_lines,
                                double tolerance_feet = 10);

}  // namespace zv::geo
