#pragma once
// Who is at the other end of a local connection. The map link serves one user: both ends ask the
// kernel for the peer's user id (SO_PEERCRED) and refuse any other.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace zv::maplink {

// The effective user id of the peer of a connected local socket; empty when the kernel cannot say.
std::optional<uint> peerUserId(qintptr socketDescriptor);

// True when the peer runs under this process's effective user id.
bool peerIsThisUser(qintptr socketDescriptor);

// The message of a refused peer.
QString foreignPeerText(std::optional<uint> peerUid);

}  // namespace zv::maplink
