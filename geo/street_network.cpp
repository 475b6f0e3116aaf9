#include "geo/street_network.h"

#include "geo/street_index.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"

#include <cmath>
#include <unordered_map>

namespace zv::geo {

namespace {

std::string setting(const sys::IniFile& ini, const char* key, const std::string& fallback) {
    const auto value = ini.value("WebMapVals", key);
    if (!value)
        return fallback;
    return value->trimmed().toStdString();
}

int64_t houseNumberOf(std::string_view text) {
    // Ranges are text and may hold letters ("12A", "N1234"): the first run of digits counts.
    std::size_t i = 0;
    while (i < text.size() && !(text[i] >= '0' && text[i] <= '9'))
        ++i;
    if (i == text.size() || i > 2)
        return -1;
    int64_t value = 0;
    for (std::size_t digits = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 15; ++i, ++digits)
        value = value * 10 + (text[i] - '0');
    return value;
}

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

std::string displayName(const ShapeTable& streets, std::size_t record, const StreetFields& fields, int name_field,
                        bool whole_name) {
    if (whole_name)
        return std::string(shapeValue(streets, record, name_field));
    std::string out;
    for (const std::string* field : {&fields.pre_dir, &fields.street_name, &fields.street_type, &fields.suf_dir}) {
        const std::string_view value = shapeValue(streets, record, findShapeField(streets, *field));
        if (value.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += value;
    }
    return out;
}

}  // namespace

StreetFields streetFieldsFromSettings(const sys::IniFile& ini) {
    StreetFields fields;
    fields.from_left = setting(ini, "FromLeft", fields.from_left);
    fields.to_left = setting(ini, "ToLeft", fields.to_left);
    fields.from_right = setting(ini, "FromRight", fields.from_right);
    fields.to_right = setting(ini, "ToRight", fields.to_right);
    fields.left_zone = setting(ini, "LeftZone", fields.left_zone);
    fields.right_zone = setting(ini, "RightZone", fields.right_zone);
    fields.street_name = setting(ini, "StreetName", fields.street_name);
    fields.pre_dir = setting(ini, "PreDir", fields.pre_dir);
    fields.street_type = setting(ini, "StreetType", fields.street_type);
    fields.suf_dir = setting(ini, "SufDir", fields.suf_dir);
    fields.speed = setting(ini, "SpeedField", "");
    fields.one_way = setting(ini, "OneWayField", "");
    fields.default_speed_mph = std::atof(setting(ini, "DefaultSpeed", "25").c_str());
    if (!(fields.default_speed_mph > 0))
        fields.default_speed_mph = 25;
    fields.units = mapUnitsFromName(setting(ini, "MapUnits", ""));
    fields.offset = std::atof(setting(ini, "Offset", "0").c_str());
    if (!std::isfinite(fields.offset))
        fields.offset = 0;
    fields.parcel_file = setting(ini, "ParcelFilename", "");
    fields.parcel_address = setting(ini, "ParcelAddressField", "");
    return fields;
}

std::string streetFilePathFromSettings(const sys::IniFile& ini) {
    const QString folder = ini.valueOr("WebAppPaths", "MapDatapath", "").trimmed();
    const QString name = ini.valueOr("WebMapVals", "StreetFilename", "").trimmed();
    return sys::normalizeSeparators(sys::joinPath(folder, name + ".shp")).toStdString();
}

std::size_t segmentCount(const StreetNetwork& network) { return network.segment_record.size(); }

StreetNetwork loadStreetNetwork(const std::string& shp_path, const StreetFields& fields) {
    return buildStreetNetwork(readShapefile(shp_path), fields);
}

StreetNetwork buildStreetNetwork(const ShapeTable& streets, const StreetFields& fields) {
    if (streets.kind != ShapeKind::Line)
        throw Error(ErrBadFileName, "The street file holds no lines.");
    StreetNetwork network;
    network.units = fields.units ? *fields.units
                                 : mapUnitsFromProjection(streets.projection).value_or(MapUnits::Feet);
    double latitude = 0;
    if (network.units == MapUnits::Degrees && !streets.points.empty()) {
        double low = streets.points.front().y;
        double high = low;
        for (const Point& p : streets.points) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        latitude = (low + high) / 2;
    }
    network.scale = feetScaleOfMapUnits(network.units, latitude);

    const int name_field = findShapeField(streets, fields.street_name);
    const bool whole_name = findShapeField(streets, fields.street_type) < 0 &&
                            findShapeField(streets, fields.pre_dir) < 0 && findShapeField(streets, fields.suf_dir) < 0;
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
    auto nodeAt = [&](Point p) {
        const FeetPoint f = toFeetPlane(network, p);
        const auto kx = static_cast<uint64_t>(std::llround(f.x() * 100)) & 0xffffffffULL;
        const auto ky = static_cast<uint64_t>(std::llround(f.y() * 100)) & 0xffffffffULL;
        const uint64_t key = (kx << 32) | ky;
        auto [it, added] = node_of_key.emplace(key, static_cast<uint32_t>(network.node_position.size()));
        if (added)
            network.node_position.push_back(p);
        return it->second;
    };

    network.segment_first_point.push_back(0);
    const std::size_t records = shapeRecordCount(streets);
    std::vector<PieceEntry> pieces;
    for (std::size_t r = 0; r < records; ++r) {
        const std::string display = displayName(streets, r, fields, name_field, whole_name);
        StreetName name = whole_name ? parseStreetName(display)
                                     : StreetName{standardDirection(parseStreetName(std::string(shapeValue(
                                                                        streets, r, findShapeField(streets, fields.pre_dir))))
                                                                        .name),
                                                  parseStreetName(std::string(shapeValue(streets, r, name_field))).name,
                                                  standardStreetType(parseStreetName(std::string(shapeValue(
                                                                         streets, r, findShapeField(streets, fields.street_type))))
                                                                         .name),
                                                  standardDirection(parseStreetName(std::string(shapeValue(
                                                                        streets, r, findShapeField(streets, fields.suf_dir))))
                                                                        .name)};
        const std::string key = display + '\n' + standardStreetText(name);
        auto [street_it, added] = street_of_text.emplace(key, static_cast<uint32_t>(network.street_name.size()));
        if (added) {
            network.street_name.push_back(std::move(name));
            network.street_display.push_back(display);
        }
        double mph = speed_field >= 0 ? std::atof(std::string(shapeValue(streets, r, speed_field)).c_str()) : 0;
        if (!(mph > 0) || !std::isfinite(mph))
            mph = fields.default_speed_mph;
        const int8_t one_way = one_way_field >= 0 ? oneWayOf(shapeValue(streets, r, one_way_field)) : 0;

        for (uint32_t part = streets.record_first_part[r]; part < streets.record_first_part[r + 1]; ++part) {
            const uint32_t first = streets.part_first_point[part];
            const uint32_t last = streets.part_first_point[part + 1];
            if (last - first < 2)
                continue;
            const auto segment = static_cast<uint32_t>(network.segment_record.size());
            double feet = 0;
            for (uint32_t i = first; i < last; ++i) {
                const Point p = streets.points[i];
                if (i > first) {
                    const Point q = streets.points[i - 1];
                    feet += distanceInFeet(network.scale, q, p);
                    pieces.push_back({FeetPiece(toFeetPlane(network, q), toFeetPlane(network, p)),
                                      {segment, static_cast<uint32_t>(network.points.size() - 1)}});
                }
                network.points.push_back(p);
                index->point_feet_along.push_back(feet);
            }
            network.segment_first_point.push_back(static_cast<uint32_t>(network.points.size()));
            network.segment_record.push_back(static_cast<uint32_t>(r));
            network.segment_from_node.push_back(nodeAt(streets.points[first]));
            network.segment_to_node.push_back(nodeAt(streets.points[last - 1]));
            network.segment_feet.push_back(feet);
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

namespace {

struct Foot {
    double fraction_feet = 0;  // feet along the segment
    double distance = 0;       // feet from the point
    double cross = 0;          // > 0 when the point lies left of the piece
    FeetPoint at;
};

Foot footOnPiece(const FeetPiece& piece, FeetPoint p) {
    const double ax = bg::get<0, 0>(piece), ay = bg::get<0, 1>(piece);
    const double bx = bg::get<1, 0>(piece), by = bg::get<1, 1>(piece);
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x() - ax) * dx + (p.y() - ay) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    Foot foot;
    foot.at = FeetPoint(ax + t * dx, ay + t * dy);
    foot.distance = std::hypot(p.x() - foot.at.x(), p.y() - foot.at.y());
    foot.fraction_feet = t * std::sqrt(length2);
    foot.cross = dx * (p.y() - ay) - dy * (p.x() - ax);
    return foot;
}

}  // namespace

std::optional<StreetPlace> snapToStreet(const StreetNetwork& network, Point point, const ClosedStreets* closed,
                                        double max_feet) {
    if (!network.index || !std::isfinite(point.x) || !std::isfinite(point.y))
        return std::nullopt;
    const FeetPoint p = toFeetPlane(network, point);
    const auto open = [&](const PieceEntry& entry) {
        return !closed || entry.second.first >= closed->size() || !(*closed)[entry.second.first];
    };
    // The R-tree orders by distance to the piece; take a few to settle equal distances by segment.
    std::optional<StreetPlace> best;
    double best_distance = std::numeric_limits<double>::infinity();
    uint32_t best_segment = 0;
    for (auto it = network.index->pieces.qbegin(bgi::nearest(p, 4) && bgi::satisfies(open));
         it != network.index->pieces.qend(); ++it) {
        const auto [segment, first_point] = it->second;
        const Foot foot = footOnPiece(it->first, p);
        if (foot.distance > max_feet)
            continue;
        if (best && (foot.distance > best_distance + 1e-9 ||
                     (foot.distance > best_distance - 1e-9 && segment >= best_segment)))
            continue;
        const double along = network.index->point_feet_along[first_point] + foot.fraction_feet;
        const double length = network.segment_feet[segment];
        StreetPlace place;
        place.segment = segment;
        place.fraction = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0;
        place.side = foot.cross > 0 ? Side::Left : Side::Right;
        place.on_street = {foot.at.x() / network.scale.x, foot.at.y() / network.scale.y};
        place.feet_from_street = foot.distance;
        best = place;
        best_distance = foot.distance;
        best_segment = segment;
    }
    return best;
}

Point pointAlongSegment(const StreetNetwork& network, uint32_t segment, double fraction, Side side, double offset) {
    const uint32_t first = network.segment_first_point[segment];
    const uint32_t last = network.segment_first_point[segment + 1];
    const auto& along = network.index->point_feet_along;
    const double target = std::clamp(fraction, 0.0, 1.0) * network.segment_feet[segment];
    uint32_t i = first;
    while (i + 2 < last && along[i + 1] < target)
        ++i;
    const Point a = network.points[i];
    const Point b = network.points[i + 1];
    const double piece = along[i + 1] - along[i];
    const double t = piece > 0 ? std::clamp((target - along[i]) / piece, 0.0, 1.0) : 0;
    Point p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    if (offset != 0) {
        // Perpendicular in the feet plane, then back to map units.
        const double dx = (b.x - a.x) * network.scale.x;
        const double dy = (b.y - a.y) * network.scale.y;
        const double length = std::hypot(dx, dy);
        if (length > 0) {
            const double sign = side == Side::Left ? 1 : -1;
            // `offset` is in map units: measure it along the scaled normal.
            const double feet = offset * network.scale.y;
            p.x += sign * (-dy / length) * feet / network.scale.x;
            p.y += sign * (dx / length) * feet / network.scale.y;
        }
    }
    return p;
}

double segmentHeading(const StreetNetwork& network, uint32_t segment, double fraction) {
    const uint32_t first = network.segment_first_point[segment];
    const uint32_t last = network.segment_first_point[segment + 1];
    const auto& along = network.index->point_feet_along;
    const double target = std::clamp(fraction, 0.0, 1.0) * network.segment_feet[segment];
    uint32_t i = first;
    while (i + 2 < last && along[i + 1] < target)
        ++i;
    // Skip pieces of no length.
    uint32_t j = i;
    while (j + 2 < last && along[j + 1] == along[j])
        ++j;
    const Point a = network.points[j];
    const Point b = network.points[j + 1];
    return std::atan2((b.y - a.y) * network.scale.y, (b.x - a.x) * network.scale.x);
}

ClosedStreets findClosedStreets(const StreetNetwork& network, const ShapeTable& closed_lines, double tolerance_feet) {
    ClosedStreets closed(segmentCount(network), 0);
    std::vector<FeetPiece> lines;
    for (std::size_t r = 0; r < shapeRecordCount(closed_lines); ++r)
        for (uint32_t part = closed_lines.record_first_part[r]; part < closed_lines.record_first_part[r + 1]; ++part)
            for (uint32_t i = closed_lines.part_first_point[part] + 1; i < closed_lines.part_first_point[part + 1]; ++i)
                lines.emplace_back(toFeetPlane(network, closed_lines.points[i - 1]),
                                   toFeetPlane(network, closed_lines.points[i]));
    if (lines.empty())
        return closed;
    const bgi::rtree<FeetPiece, bgi::rstar<16>> tree(lines.begin(), lines.end());
    const auto near = [&](FeetPoint p) {
        for (auto it = tree.qbegin(bgi::nearest(p, 1)); it != tree.qend(); ++it)
            return bg::distance(p, *it) <= tolerance_feet;
        return false;
    };
    for (uint32_t s = 0; s < closed.size(); ++s) {
        bool along = true;
        for (uint32_t i = network.segment_first_point[s]; i < network.segment_first_point[s + 1] && along; ++i) {
            const FeetPoint p = toFeetPlane(network, network.points[i]);
            along = near(p);
            if (along && i + 1 < network.segment_first_point[s + 1]) {
                const FeetPoint q = toFeetPlane(network, network.points[i + 1]);
                along = near(FeetPoint((p.x() + q.x()) / 2, (p.y() + q.y()) / 2));
            }
        }
        closed[s] = along ? 1 : 0;
    }
    return closed;
}

}  // namespace zv::geo
