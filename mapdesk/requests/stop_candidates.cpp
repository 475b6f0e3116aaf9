/*
 * Keeps one layer's stops as parallel lists and finds their street places only when asked, so
 * take() must come before places().
 */
#include "mapdesk/requests/stop_candidates.h"

namespace zv::mapdesk {

void StopCandidates::take(const PointLayer& layer, const QString& keyColumn) {
    if (layer.serial == m_layer && keyColumn.compare(m_keyColumn, Qt::CaseInsensitive) == 0) {
        return;
    }
    // Stays 0 until the lists are complete, so a refill that throws is not mistaken for a finished
    // one.
    m_layer = 0;
    m_keyColumn = keyColumn;
    m_points.clear();
    m_ranks.clear();
    m_ids.clear();
    m_places.clear();
    m_placed = false;
    LayerColumn key(keyColumn);
    for (std::size_t i = 0; i < layer.rows.size(); ++i) {
        const db::Row& row = layer.rows[i];
        const int column = key.of(row);
        const QString id = row.textAt(column).trimmed();
        if (layer.places[i] && !id.isEmpty()) {
            m_points.push_back(*layer.places[i]);
            m_ranks.push_back(row.integerAt(column));
            m_ids.push_back(id);
        }
    }
    m_layer = layer.serial;
}

const std::vector<std::optional<geo::StreetPlace>>& StopCandidates::places(
    const std::shared_ptr<const StreetMap>& streets) {
    // m_placed is needed beside the street check: after take() the streets may be the same while
    // the points differ.
    if (!m_placed || m_placesStreets.lock() != streets) {
        m_places = m_snapped.snap(streets, m_points);
        m_placesStreets = streets;
        m_placed = true;
    }
    return m_places;
}

}  // namespace zv::mapdesk
