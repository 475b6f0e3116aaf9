/*
 * Takes exclusive locks with flock and ties each one to an open descriptor. openLocked makes a
 * single attempt without waiting; tryTake wraps its descriptor in a HeldLock, and take repeats
 * tryTake until it succeeds or the time is up. The object owns the descriptor: a move leaves -1
 * behind, so one owner closes it.
 */
#include "platform/system/held_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <utility>

#include "platform/system/seams.h"

namespace zv::sys {

int openLocked(const QString& path, int openFlags) {
    const int fd = ::open(QFile::encodeName(path).constData(), openFlags);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

HeldLock HeldLock::tryTake(const QString& path) {
    // Not handed on to the programs this one starts: a child that outlived it would hold the lock.
    const int fd = openLocked(path, O_RDONLY | O_CLOEXEC);
    return fd < 0 ? HeldLock() : HeldLock(fd);
}

HeldLock HeldLock::take(const QString& path, int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        // Tried before the deadline is looked at, so a wait of 0 still makes one attempt.
        HeldLock lock = tryTake(path);
        if (lock.held() || deadline.hasExpired()) {
            return lock;
        }
        clock().sleepMs(10);
    }
}

HeldLock::~HeldLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

HeldLock::HeldLock(HeldLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

// Device and inode together tell one file from another; a file renamed over the path has another
// inode.
bool HeldLock::stillAt(const QString& path) const {
    struct stat held {};
    struct stat there {};
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 &&
           ::lstat(QFile::encodeName(path).constData(), &there) == 0 && held.st_dev == there.st_dev &&
           held.st_ino == there.st_ino;
}

}  // namespace zv::sys
