#pragma once
// A process that listens where a map of ours might, as another user could have done under a name anyone
// can compute: for the tests of what the map link refuses and of where it looks for the map.

#include <sys/types.h>
#include <QByteArray>

namespace zv::test {

// The user and group id of nobody.
constexpr uid_t NobodyId = 65534;

// Forks a process that becomes `user` (unless that is already this process's user, since only root may
// become another), listens at the local socket `path` and answers "OK" to every line it reads, until it
// is killed. Returns its process id.
pid_t listenAs(uid_t user, const QByteArray& path);

inline pid_t listenAsNobody(const QByteArray& path) {
    return listenAs(NobodyId, path);
}

}  // namespace zv::test
