#pragma once
// Visitors' sessions: a random 128-bit key in an HttpOnly, SameSite cookie (never one the visitor
// chose), ended after 20 idle minutes, in a table of bounded size that gives up its longest idle
// sessions first. Each session also has a plain number for the log, which tells nothing of its key.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zv::web {

class Session {
public:
    explicit Session(long long number) : m_number(number) {}
    long long number() const { return m_number; }
    // Values by key, without regard to case; a missing one is "".
    std::string value(const std::string& key) const;
    void setValue(const std::string& key, const std::string& value);

private:
    long long m_number;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
};

class SessionTable {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::minutes IdleLimit{20};

    explicit SessionTable(std::size_t capacity = 20000, Clock clock = {});

    struct Found {
        std::shared_ptr<Session> session;
        std::string key;  // the cookie's value
        bool created = false;
    };
    // The session of a cookie value, or a new one when the value names none alive.
    Found sessionFor(const std::string& cookieKey);
    std::size_t size() const;

private:
    struct Entry {
        std::shared_ptr<Session> session;
        std::chrono::steady_clock::time_point lastUse;
    };
    void makeRoom(std::chrono::steady_clock::time_point now);

    std::size_t m_capacity;
    Clock m_clock;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
    long long m_lastNumber = 0;
};

// Thread-safe values shared by every session (the district's texts).
class ApplicationValues {
public:
    std::string value(const std::string& key) const;
    void setValue(const std::string& key, const std::string& value);

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
};

}  // namespace zv::web
