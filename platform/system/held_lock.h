#pragma once
// An exclusive lock on a file or folder that the system lets go when its program ends, however it
// ends (a kill too): it never outlives its holder, so it never goes stale, and it leaves no lock file
// of its own behind.
//
//     sys::HeldLock lock = sys::HeldLock::tryTake(draft);
//     if (lock.held() && lock.stillAt(draft)) { ... }

#include <QString>

namespace zv::sys {

// Opens `path` with `openFlags` and locks it exclusively without waiting: the descriptor, or -1 when
// it cannot be opened or another holds the lock. The lock lasts as long as the descriptor is open.
int openLocked(const QString& path, int openFlags);

class HeldLock {
public:
    HeldLock() = default;
    // Takes the lock if no other holds it; not held when another does or `path` cannot be opened.
    static HeldLock tryTake(const QString& path);
    // Tries until it is held or `waitMs` have passed, pausing through the clock's seam between tries.
    static HeldLock take(const QString& path, int waitMs);
    ~HeldLock();
    HeldLock(HeldLock&& other) noexcept;
    HeldLock& operator=(HeldLock&& other) noexcept;
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool held() const { return m_fd >= 0; }
    // The locked file or folder is still the one at `path`: not removed or replaced meanwhile.
    bool stillAt(const QString& path) const;

private:
    explicit HeldLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

}  // namespace zv::sys
