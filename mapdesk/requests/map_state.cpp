/*
 * Caches the street map in m_streets, which stays null if loading throws.
 */
#include "mapdesk/requests/map_state.h"

namespace zv::mapdesk {

std::shared_ptr<const StreetMap> MapState::streets() {
    if (!m_streets) {
        m_streets = loadStreetMap(settings);
    }
    return m_streets;
}

}  // namespace zv::mapdesk
