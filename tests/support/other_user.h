#pragma once
// A process of another user (nobody), for the tests of what the map link refuses: one that listens where
// a map of ours might, as another user could have done under a name anyone can compute.

#include <sys/types.h>
#include <QByteArray>

namespace zv::test {

// The user and group id of nobody.
constexpr uid_t NobodyId = 65534;

// Forks a process that becomes user nobody, listens at the local socket `path` and answers "OK" to every
// line it reads, until it is killed. Returns its process id.
pid_t listenAsNobody(const QByteArray& path);

}  // namespace zv::test
