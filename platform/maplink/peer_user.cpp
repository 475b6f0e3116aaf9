/*
 * Takes the peer's user id from the kernel, not from anything the peer sends; an id that cannot be
 * read never matches in peerIsUser().
 */
#include "platform/maplink/peer_user.h"

#include <sys/socket.h>
#include <unistd.h>

namespace zv::maplink {

std::optional<uint> peerUserId(qintptr socketDescriptor) {
    if (socketDescriptor < 0) {
        return std::nullopt;
    }
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return std::nullopt;
    }
    return static_cast<uint>(credentials.uid);
}

// The kernel reports the peer's effective id, so the effective id is the one to compare with; in a
// set-user-ID program the real id differs.
uint thisUserId() {
    return static_cast<uint>(geteuid());
}

bool peerIsUser(qintptr socketDescriptor, uint userId) {
    const std::optional<uint> uid = peerUserId(socketDescriptor);
    return uid && *uid == userId;
}

QString foreignPeerText(std::optional<uint> peerUid, uint servedUserId) {
    const QString who =
        peerUid ? QStringLiteral("user id %1").arg(*peerUid) : QStringLiteral("an unknown user");
    return QStringLiteral("The map link was refused: its other end runs as %1, not as this user (id %2).")
        .arg(who)
        .arg(servedUserId);
}

}  // namespace zv::maplink
