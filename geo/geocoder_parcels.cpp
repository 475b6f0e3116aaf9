// Geocoding by parcel: a parcel file's address field, matched as streets are, answers a point
// inside the parcel.

#include "geo/geocoder_index.h"
#include "platform/system/error.h"

#include <boost/geometry.hpp>

namespace zv::geo {

using namespace detail;

namespace {

// Gives the one position stored for a parcel record: the point itself, or for a polygon a place on
// its largest ring. The record must have at least one part, since its first point is read without
// a check.
Point pointInsideParcel(const ShapeTable& parcels, std::size_t record) {
    namespace bg = boost::geometry;
    using P = bg::model::d2::point_xy<double>;
    using Box = bg::model::box<P>;
    // Parts of a record run from its own start up to the next record's start, and points of a part
    // likewise, so both arrays carry one closing entry past the last item.
    const uint32_t first_part = parcels.record_first_part[record];
    const uint32_t last_part = parcels.record_first_part[record + 1];
    if (parcels.kind == ShapeKind::Point)
        return parcels.points[parcels.part_first_point[first_part]];
    // The largest outer ring; its centroid when inside, else a point on its surface.
    double best_area = -1;
    bg::model::polygon<P> best;
    for (uint32_t part = first_part; part < last_part; ++part) {
        bg::model::polygon<P> ring;
        for (uint32_t i = parcels.part_first_point[part]; i < parcels.part_first_point[part + 1]; ++i)
            ring.outer().emplace_back(parcels.points[i].x, parcels.points[i].y);
        // Closes the ring and turns it the way the library expects; without this a ring wound the
        // other way would have a negative area and lose to smaller ones. A hole counts as positive
        // too, but is smaller than the ring around it.
        bg::correct(ring);
        const double area = bg::area(ring);
        if (area > best_area) {
            best_area = area;
            best = std::move(ring);
        }
    }
    P centre(0, 0);
    // A closed triangle has four points, the first repeated; anything shorter falls through to the
    // record's first point.
    if (best.outer().size() >= 4) {
        bg::centroid(best, centre);
        if (bg::covered_by(centre, best))
            return {centre.x(), centre.y()};
        // The middle of the longest stretch of the lot on the line through the centroid.
        const Box bounds = bg::return_envelope<Box>(best.outer());
        // Reaches one unit past the bounds on both sides so that the line crosses the whole lot.
        // Take a 10 by 10 lot with a notch from x 3 to 8 above y 2: its centroid (4.67, 4.33) lies
        // in the notch, the line meets the lot at 0-3 and 8-10, and the longer stretch gives (1.5,
        // 4.33).
        const bg::model::linestring<P> across{{bounds.min_corner().x() - 1, centre.y()},
                                              {bounds.max_corner().x() + 1, centre.y()}};
        bg::model::multi_linestring<bg::model::linestring<P>> inside;
        bg::intersection(across, best, inside);
        double longest = -1;
        for (const auto& stretch : inside) {
            if (stretch.size() >= 2 && bg::length(stretch) > longest) {
                longest = bg::length(stretch);
                centre = P((stretch.front().x() + stretch.back().x()) / 2, centre.y());
            }
        }
        return {centre.x(), centre.y()};
    }
    const Point p = parcels.points[parcels.part_first_point[first_part]];
    return p;
}

}  // namespace

namespace detail {

// Needs a geocoder whose index is set. Without parcels, or for an intersection or an address with
// no number, the answer is the default NotFound.
GeocodeMatch geocodeParcelParsed(const Geocoder& geocoder, const ParsedAddress& address,
                                 const GeocodeSettings& settings) {
    const GeocoderIndex& index = *geocoder.index;
    if (index.parcels.empty() || address.intersection || address.number < 0)
        return {};
    std::vector<Candidate> candidates;
    for (const NameHit& hit : findNames(index.parcel_names, nameKey(address.street.name))) {
        for (uint32_t parcel : index.parcel_names.items_of_name[hit.name]) {
            const ParcelEntry& entry = index.parcels[parcel];
            // The house number must be equal; unlike the name, it has no near misses.
            if (entry.address.number != address.number)
                continue;
            Candidate c;
            c.score = streetScore(address.street, entry.address.street, hit.edits, settings);
            // Same number, written differently: an otherwise exact parcel drops from 100 to 95,
            // behind one written as typed.
            if (entry.address.number_text != address.number_text)
                c.score -= 5;
            // The tiny allowance keeps a score that equals the minimum from being dropped by
            // rounding.
            if (c.score + 1e-9 < settings.min_candidate_score)
                continue;
            c.record = parcel;
            c.match.parcel = static_cast<int32_t>(parcel);
            c.match.position = entry.position;
            c.match.matched_address = standardAddressText(entry.address);
            candidates.push_back(std::move(c));
        }
    }
    // Candidates are told apart by the standard text of their street, so several parcels on one
    // street don't count as rival streets.
    return chooseCandidate(candidates, settings, [&](const Candidate& c) {
        return standardStreetText(index.parcels[c.record].address.street);
    });
}

}  // namespace detail

Geocoder buildGeocoderWithParcels(const StreetNetwork& network, const ShapeTable& parcels,
                                  const std::string& address_field) {
    const int field = findShapeField(parcels, address_field);
    if (field < 0)
        throw Error(ErrBadFileName,
                    QString::fromStdString("The parcel file has no field " + address_field + "."));
    if (parcels.kind == ShapeKind::Line)
        throw Error(ErrBadFileName, "The parcel file holds lines, not parcels.");
    Geocoder geocoder = buildGeocoder(network);
    // The finished index is shared and const, so the parcels go into a copy that then replaces it.
    auto index = std::make_shared<GeocoderIndex>(*geocoder.index);
    for (std::size_t r = 0; r < shapeRecordCount(parcels); ++r) {
        // A record without a shape has no point of its own; reading one would land in the next
        // record's points.
        if (parcels.record_first_part[r] == parcels.record_first_part[r + 1])
            continue;
        ParcelEntry entry{parseAddress(shapeValue(parcels, r, field)), pointInsideParcel(parcels, r)};
        if (entry.address.number < 0 || entry.address.street.name.empty() || entry.address.intersection)
            continue;
        // The size is taken before the push, so the number filed under the name is the entry's
        // place in parcels. Skipped records use up no number.
        index->parcel_names.add(nameKey(entry.address.street.name),
                                static_cast<uint32_t>(index->parcels.size()));
        index->parcels.push_back(std::move(entry));
    }
    geocoder.index = std::move(index);
    return geocoder;
}
// A parcel result that is tied or below the minimum also falls through to the streets, whose
// status and score are then returned. The zip is used only there.
GeocodeMatch geocodeAddressByParcel(const Geocoder& geocoder, std::string_view address, std::string_view zip,
                                    const GeocodeSettings& settings) {
    if (geocoder.index) {
        GeocodeMatch match = geocodeParcelParsed(geocoder, parseAddress(address), settings);
        if (match.matched)
            return match;
    }
    return geocodeAddress(geocoder, address, zip, settings);
}

}  // namespace zv::geo
