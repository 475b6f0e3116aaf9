#pragma once
// The stops that AssignStop may give, kept between requests: a batch of assignments shows one
// stops layer and then assigns group after group to it, so the layer's keys, ranks and places on
// the streets are taken once for all its groups. Taken afresh when another layer is shown, when
// the key column differs or when the street file is another.
//
//     StopCandidates& stops = state.assignmentStops;
//     stops.take(layer, QStringLiteral("INT_STOPID"));
//     findNearestSnappedStops(network, stops.places(streets), points, feet, closed, stops.ranks());

#include "mapdesk/requests/point_layers.h"
#include "mapdesk/requests/snapped_places.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zv::mapdesk {

class StopCandidates {
public:
    // The rows of `layer` that lie on the map and have a key in `keyColumn` (which the rows must
    // have), in row order.
    void take(const PointLayer& layer, const QString& keyColumn);
    bool empty() const { return m_ids.isEmpty(); }
    // Their keys, trimmed.
    const QStringList& ids() const { return m_ids; }
    // Their keys as whole numbers: the nearest of equal walks is the one of the smallest.
    const std::vector<int64_t>& ranks() const { return m_ranks; }
    // Where they lie on `streets` (`snapToStreet` with no closures and no limit).
    const std::vector<std::optional<geo::StreetPlace>>& places(
        const std::shared_ptr<const StreetMap>& streets);

private:
    quint64 m_layer = 0;  // PointLayer::serial of the layer taken; 0: none
    QString m_keyColumn;
    std::vector<geo::Point> m_points;
    std::vector<int64_t> m_ranks;
    QStringList m_ids;
    std::weak_ptr<const StreetMap> m_placesStreets;
    bool m_placed = false;
    std::vector<std::optional<geo::StreetPlace>> m_places;
    SnappedPlaces m_snapped;  // outlives a layer: the next one shows mostly the same stops
};

}  // namespace zv::mapdesk
