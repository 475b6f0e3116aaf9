/*
 * Turns line records into a street network that can be searched and routed over. Each part of a
 * record with two points or more becomes a segment, and ends that round to the same hundredth of a
 * foot share a node. Segment data sits in parallel arrays that grow together, so a segment number
 * reads them all. The scale to feet must be set before any point is placed. The graph and the
 * piece tree are built last, from the finished segments.
 */
#include "geo/street_network.h"

#include "geo/street_index.h"
#include "platform/system/error.h"

#include <cmath>
#include <unordered_map>

namespace zv::geo {

namespace {

int64_t houseNumberOf(std::string_view text) {
    // Ranges are text and may hold letters ("12A", "N1234"): the first run of digits counts.
    std::size_t i = 0;
    while (i < text.size() && !(text[i] >= '0' && text[i] <= '9'))
        ++i;
    // At most two characters may come before the digits: "N1234" starts at index 1 and gives 1234,
    // while "LOT 7" starts at 4 and gives -1, as does text without digits.
    if (i == text.size() || i > 2)
        return -1;
    int64_t value = 0;
    // Stopping at fifteen digits keeps the value well inside int64_t. Letters after the digits end
    // the run, so "12A" gives 12.
    for (std::size_t digits = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 15;
         ++i, ++digits)
        value = value * 10 + (text[i] - '0');
    return value;
}

// The sign follows the stored point order, as busMayDrive tests it: 1 along the points, -1 against
// them. Other text, including the empty text of a blank field, gives 0 and leaves both ways open.
int8_t oneWayOf(std::string_view text) {
    std::string word;
    for (char c : text)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "1" || word == "FT" || word == "F" || word == "Y" || word == "YES" || word == "T")
        return 1;
    if (word == "-1" || word == "TF")
        return -1;
    return 0;
}

std::string displayName(const ShapeTable& streets, std::size_t record, const StreetFields& fields,
                        int name_field, bool whole_name) {
    if (whole_name)
        return std::string(shapeValue(streets, record, name_field));
    std::string out;
    // A missing field reads as empty text and is skipped, so the blanks never double: "MAIN" and
    // "ST" alone give "MAIN ST".
    for (const std::string* field :
         {&fields.pre_dir, &fields.street_name, &fields.street_type, &fields.suf_dir}) {
        const std::string_view value = shapeValue(streets, record, findShapeField(streets, *field));
        if (value.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += value;
    }
    return out;
}

// A name kept in four fields: each part standardised on its own.
StreetName nameOfParts(const ShapeTable& streets, std::size_t record, const StreetFields& fields) {
    const auto part = [&](const std::string& field) {
        return standardNameText(shapeValue(streets, record, findShapeField(streets, field)));
    };
    // A direction that has no standard form keeps its own text rather than vanishing from the
    // name; the street type below falls back the same way.
    const auto direction = [&](const std::string& field) {
        const std::string text = part(field);
        const std::string standard = standardDirection(text);
        return standard.empty() ? text : standard;
    };
    const std::string type_text = part(fields.street_type);
    const std::string type = standardStreetType(type_text);
    return {direction(fields.pre_dir), part(fields.street_name), type.empty() ? type_text : type,
            direction(fields.suf_dir)};
}

}  // namespace

std::size_t segmentCount(const StreetNetwork& network) {
    return network.segment_record.size();
}

namespace {

// Units given by the caller win over the projection text; feet are the last resort.
MapUnits unitsOfStreets(const ShapeTable& streets, std::optional<MapUnits> units) {
    return units ? *units : mapUnitsFromProjection(streets.projection).value_or(MapUnits::Feet);
}

}  // namespace

FeetScale feetScaleOfStreets(const ShapeTable& streets, std::optional<MapUnits> units) {
    const MapUnits unit = unitsOfStreets(streets, units);
    // Latitude matters only for degrees, where a degree of longitude shortens away from the
    // equator. The middle of the extent serves the whole file: points from 40 to 42 give 41.
    double latitude = 0;
    if (unit == MapUnits::Degrees && !streets.points.empty()) {
        double low = streets.points.front().y;
        double high = low;
        for (const Point& p : streets.points) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        latitude = (low + high) / 2;
    }
    return feetScaleOfMapUnits(unit, latitude);
}

StreetNetwork loadStreetNetwork(const std::string& shp_path, const StreetFields& fields) {
    return buildStreetNetwork(readShapefile(shp_path), fields);
}

StreetNetwork buildStreetNetwork(const ShapeTable& streets, const StreetFields& fields) {
    if (streets.kind != ShapeKind::Line)
        throw Error(ErrBadFileName, "The street file holds no lines.");
    StreetNetwork network;
    network.units = unitsOfStreets(streets, fields.units);
    // Passes the units just settled, so that the scale and network.units cannot disagree.
    network.scale = feetScaleOfStreets(streets, network.units);

    const int name_field = findShapeField(streets, fields.street_name);
    // Without type and direction fields, the name field must hold the full name, which is then
    // parsed instead of being put together from parts.
    const bool whole_name = findShapeField(streets, fields.street_type) < 0 &&
                            findShapeField(streets, fields.pre_dir) < 0 &&
                            findShapeField(streets, fields.suf_dir) < 0;
    const int from_left = findShapeField(streets, fields.from_left);
    const int to_left = findShapeField(streets, fields.to_left);
    const int from_right = findShapeField(streets, fields.from_right);
    const int to_right = findShapeField(streets, fields.to_right);
    const int zip_left = findShapeField(streets, fields.left_zone);
    const int zip_right = findShapeField(streets, fields.right_zone);
    const int speed_field = findShapeField(streets, fields.speed);
    const int one_way_field = findShapeField(streets, fields.one_way);

    auto index = std::make_shared<StreetIndex>();
    std::unordered_map<std::string, uint32_t> street_of_text;
    std::unordered_map<uint64_t, uint32_t> node_of_key;
    // Gives the node at a point, adding one when its key is new; the first point seen sets the
    // node's position. Keys are hundredths of a foot: x of 100.001 and 100.004 both round to 10000
    // and meet.
    auto nodeAt = [&](Point p) {
        const FeetPoint f = toFeetPlane(network, p);
        // The mask keeps the low 32 bits, so a negative coordinate cannot spill its sign bits into
        // the other half of the key.
        const auto kx = static_cast<uint64_t>(std::llround(f.x() * 100)) & 0xffffffffULL;
        const auto ky = static_cast<uint64_t>(std::llround(f.y() * 100)) & 0xffffffffULL;
        const uint64_t key = (kx << 32) | ky;
        auto [it, added] = node_of_key.emplace(key, static_cast<uint32_t>(network.node_position.size()));
        if (added)
            network.node_position.push_back(p);
        return it->second;
    };

    // The leading 0 lets segment s own the points from entry s up to entry s + 1, the last segment
    // included.
    network.segment_first_point.push_back(0);
    const std::size_t records = shapeRecordCount(streets);
    std::vector<PieceEntry> pieces;
    for (std::size_t r = 0; r < records; ++r) {
        const std::string display = displayName(streets, r, fields, name_field, whole_name);
        std::vector<StreetName> names;
        if (whole_name)
            names = parseStreetNames(display);
        else
            names.push_back(nameOfParts(streets, r, fields));
        StreetName name = names.empty() ? StreetName{} : names.front();
        // Records share a street only when both the shown and the standard text agree, so the same
        // display split differently among the fields can stay apart. The key is made before the
        // name is moved away below.
        const std::string key = display + '\n' + standardStreetText(name);
        auto [street_it, added] =
            street_of_text.emplace(key, static_cast<uint32_t>(network.street_name.size()));
        if (added) {
            network.street_name.push_back(std::move(name));
            network.street_display.push_back(display);
            // The first parsed name is the street's own; the rest become aliases, stored in one
            // run per street.
            for (std::size_t n = 1; n < names.size(); ++n)
                network.street_alias.push_back(names[n]);
            network.street_first_alias.push_back(static_cast<uint32_t>(network.street_alias.size()));
        }
        double mph =
            speed_field >= 0 ? std::atof(std::string(shapeValue(streets, r, speed_field)).c_str()) : 0;
        // Written as a negation so that NaN fails too. Blank or non-numeric text reads as 0 and
        // takes the default speed.
        if (!(mph > 0) || !std::isfinite(mph))
            mph = fields.default_speed_mph;
        const int8_t one_way = one_way_field >= 0 ? oneWayOf(shapeValue(streets, r, one_way_field)) : 0;

        for (uint32_t part = streets.record_first_part[r]; part < streets.record_first_part[r + 1]; ++part) {
            const uint32_t first = streets.part_first_point[part];
            const uint32_t last = streets.part_first_point[part + 1];
            // One point has no length or direction, so it makes no segment. A record may thus give
            // none, or several when it has many parts.
            if (last - first < 2)
                continue;
            const auto segment = static_cast<uint32_t>(network.segment_record.size());
            double feet = 0;
            for (uint32_t i = first; i < last; ++i) {
                const Point p = streets.points[i];
                if (i > first) {
                    const Point q = streets.points[i - 1];
                    feet += distanceInFeet(network.scale, q, p);
                    // The current point is not stored yet, so size() - 1 is the index of the
                    // piece's first point in network.points. Storing the point earlier would shift
                    // every piece by one.
                    pieces.push_back({FeetPiece(toFeetPlane(network, q), toFeetPlane(network, p)),
                                      {segment, static_cast<uint32_t>(network.points.size() - 1)}});
                }
                network.points.push_back(p);
                // Kept in step with network.points, so one index serves both arrays; the first
                // point of a segment gets 0.
                index->point_feet_along.push_back(feet);
            }
            network.segment_first_point.push_back(static_cast<uint32_t>(network.points.size()));
            network.segment_record.push_back(static_cast<uint32_t>(r));
            network.segment_from_node.push_back(nodeAt(streets.points[first]));
            network.segment_to_node.push_back(nodeAt(streets.points[last - 1]));
            network.segment_feet.push_back(feet);
            // Miles per hour become feet per second: 30 mph is 44, so 440 feet take 10 seconds.
            network.segment_seconds.push_back(feet / (mph * 5280.0 / 3600.0));
            network.segment_one_way.push_back(one_way);
            network.segment_street.push_back(street_it->second);
            network.segment_from_left.push_back(houseNumberOf(shapeValue(streets, r, from_left)));
            network.segment_to_left.push_back(houseNumberOf(shapeValue(streets, r, to_left)));
            network.segment_from_right.push_back(houseNumberOf(shapeValue(streets, r, from_right)));
            network.segment_to_right.push_back(houseNumberOf(shapeValue(streets, r, to_right)));
            network.segment_zip_left.emplace_back(shapeValue(streets, r, zip_left));
            network.segment_zip_right.emplace_back(shapeValue(streets, r, zip_right));
        }
    }
    if (network.segment_record.empty())
        throw Error(ErrBadFileName, "The street file holds no streets.");

    std::vector<std::pair<uint32_t, uint32_t>> arcs;
    std::vector<Arc> arc_data;
    arcs.reserve(network.segment_record.size() * 2);
    for (uint32_t s = 0; s < network.segment_record.size(); ++s) {
        // Both directions get an arc even on one-way streets; the direction rule stays in
        // segment_one_way for busMayDrive to apply. Arcs and their data must be added in the same
        // order, since the graph pairs them by position.
        arcs.emplace_back(network.segment_from_node[s], network.segment_to_node[s]);
        arc_data.push_back({s, true});
        arcs.emplace_back(network.segment_to_node[s], network.segment_from_node[s]);
        arc_data.push_back({s, false});
    }
    index->graph = ArcGraph(boost::edges_are_unsorted_multi_pass, arcs.begin(), arcs.end(), arc_data.begin(),
                            network.node_position.size());
    index->pieces = PieceTree(pieces.begin(), pieces.end());
    network.index = std::move(index);
    return network;
}

}  // namespace zv::geo
