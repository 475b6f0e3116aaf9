#pragma once
// Where points lie on the streets, kept between requests: a batch of assignments sends the same
// stops again and again, and snapping them is most of its work. Keyed by the exact position, so
// a moved point is snapped again; a different street file starts afresh.

#include "mapdesk/requests/street_map.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zv::mapdesk {

class SnappedPlaces {
public:
    // `snapToStreet` of every point (no closures, no limit), from the kept ones where it can.
    std::vector<std::optional<geo::StreetPlace>> snap(const std::shared_ptr<const StreetMap>& streets,
                                                      const std::vector<geo::Point>& points);
    std::size_t size() const { return m_places.size(); }

private:
    struct Key {
        uint64_t x = 0;
        uint64_t y = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    std::weak_ptr<const StreetMap> m_streets;
    std::unordered_map<Key, std::optional<geo::StreetPlace>, KeyHash> m_places;
};

}  // namespace zv::mapdesk
