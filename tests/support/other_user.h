#pragma once
// Processes of another user, and one that listens where a map of ours might, as another user could have
// done under a name anyone can compute: for the tests of what the map link refuses and of where it looks
// for the map.

#include <sys/types.h>
#include <QByteArray>

#include <functional>
#include <optional>

namespace zv::test {

// The user id, as this process sees it, of another user whose processes it can start: nobody where it
// runs as root; otherwise the first of its own subordinate user ids (listed for it in /etc/subuid and
// /etc/subgid, and taken up through the setuid newuidmap and newgidmap), which a process in a user
// namespace of its own becomes. None where neither is at hand.
std::optional<uid_t> anotherUser();

// Forks a process that becomes `anotherUser()` and ends with what `work` returns there. `work` runs in
// a fork of a threaded process, so it makes system calls only. Returns the process id, or -1 when there
// is no such user or it could not be become.
pid_t forkAsAnotherUser(const std::function<int()>& work);

// Forks a process that listens at the local socket `path` and answers "OK" to every line it reads,
// until it is killed: as `anotherUser()` or as this process's own user. Return the process id (-1 when
// it could not be started).
pid_t listenAsAnotherUser(const QByteArray& path);
pid_t listenAsThisUser(const QByteArray& path);

}  // namespace zv::test
