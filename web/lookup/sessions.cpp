/*
 * Keeps visitors' values between requests. SessionTable looks a cookie key up, drops the entry if
 * it has idled too long and otherwise hands out the same Session again; an unknown or ended key
 * gets a new session under a fresh random key. A table lock covers the entries, while Session and
 * ApplicationValues lock their own maps, so reading a value does not hold up the table. Sessions
 * are shared pointers, so one dropped from the table lives on for a request that still holds it.
 */
#include "web/lookup/sessions.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace zv::web {

namespace {

std::string folded(const std::string& key) {
    std::string out = key;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string randomKey() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // Two digits a byte and the closing zero: 16 bytes need 33 characters.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

}  // namespace

std::string Session::value(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(folded(key));
    return it == m_values.end() ? std::string() : it->second;
}

void Session::setValue(const std::string& key, const std::string& value) {
    std::lock_guard lock(m_mutex);
    m_values[folded(key)] = value;
}

SessionTable::SessionTable(std::size_t capacity, Clock clock)
    : m_capacity(std::max<std::size_t>(capacity, 1)), m_clock(std::move(clock)) {
    if (!m_clock)
        m_clock = [] { return std::chrono::steady_clock::now(); };
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0)
        throw std::runtime_error("The random number source cannot be opened.");
}

SessionTable::Found SessionTable::sessionFor(const std::string& cookieKey) {
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    if (auto it = m_entries.find(cookieKey); it != m_entries.end() && !cookieKey.empty()) {
        if (now - it->second.lastUse < IdleLimit) {
            it->second.lastUse = now;
            return {it->second.session, cookieKey, false};
        }
        m_entries.erase(it);
    }
    // Comes before the insertion, so the table never grows past its capacity.
    makeRoom(now);
    std::string key = randomKey();
    while (m_entries.count(key))
        key = randomKey();
    auto session = std::make_shared<Session>(++m_lastNumber);
    m_entries.emplace(key, Entry{session, now});
    return {session, key, true};
}

std::size_t SessionTable::size() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

// The caller holds m_mutex, which one thread cannot lock twice.
void SessionTable::makeRoom(std::chrono::steady_clock::time_point now) {
    if (m_entries.size() < m_capacity)
        return;
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = now - it->second.lastUse >= IdleLimit ? m_entries.erase(it) : std::next(it);
    if (m_entries.size() < m_capacity)
        return;
    // Still full: the longest idle tenth goes, so that a flood of new visitors costs one sort.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> by_age;
    by_age.reserve(m_entries.size());
    for (const auto& [key, entry] : m_entries)
        by_age.emplace_back(entry.lastUse, key);
    // With a capacity of 20000 this is 2000 sessions; with 5 it is still 1. nth_element then moves
    // that many of the oldest to the front without sorting the rest.
    const std::size_t drop = std::max<std::size_t>(1, m_capacity / 10);
    std::nth_element(by_age.begin(), by_age.begin() + static_cast<std::ptrdiff_t>(drop - 1), by_age.end());
    for (std::size_t i = 0; i < drop && i < by_age.size(); ++i)
        m_entries.erase(by_age[i].second);
}

std::string ApplicationValues::value(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(folded(key));
    return it == m_values.end() ? std::string() : it->second;
}

void ApplicationValues::setValue(const std::string& key, const std::string& value) {
    std::lock_guard lock(m_mutex);
    m_values[folded(key)] = value;
}

}  // namespace zv::web
