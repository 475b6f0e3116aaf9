#include "mapdesk/requests/snapped_places.h"

#include <bit>

namespace zv::mapdesk {

namespace {
// Enough for every stop and school of a large district many times over; past it, start afresh.
constexpr std::size_t MostKept = 1'000'000;
}  // namespace

std::size_t SnappedPlaces::KeyHash::operator()(const Key& key) const noexcept {
    return std::hash<uint64_t>{}(key.x * 0x9E3779B97F4A7C15ull ^ key.y);
}

std::vector<std::optional<geo::StreetPlace>> SnappedPlaces::snap(
    const std::shared_ptr<const StreetMap>& streets, const std::vector<geo::Point>& points) {
    // A street file loaded afresh is another object, even at the same address: the old one is gone.
    if (m_streets.lock() != streets || m_places.size() + points.size() > MostKept) {
        m_places.clear();
        m_streets = streets;
    }
    const geo::StreetNetwork& network = streets->network;
    std::vector<std::optional<geo::StreetPlace>> result;
    result.reserve(points.size());
    for (const geo::Point& point : points) {
        const Key key{std::bit_cast<uint64_t>(point.x), std::bit_cast<uint64_t>(point.y)};
        auto found = m_places.find(key);
        if (found == m_places.end()) {
            found = m_places.emplace(key, geo::snapToStreet(network, point)).first;
        }
        result.push_back(found->second);
    }
    return result;
}

}  // namespace zv::mapdesk
