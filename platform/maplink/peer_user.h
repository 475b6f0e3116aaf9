#pragma once
// Who is at the other end of a local connection. The map link serves one user: both ends ask the
// kernel for the peer's user id (SO_PEERCRED) and refuse any other.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace zv::maplink {

// The effective user id of the peer of a connected local socket; empty when the kernel cannot say.
std::optional<uint> peerUserId(qintptr socketDescriptor);

// The user the map link serves: this process's effective user id.
uint thisUserId();

// True when the peer runs under `userId`.
bool peerIsUser(qintptr socketDescriptor, uint userId);

// The message of a peer refused because it does not run under `servedUserId`.
QString foreignPeerText(std::optional<uint> peerUid, uint servedUserId = thisUserId());

}  // namespace zv::maplink
