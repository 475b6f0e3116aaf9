#pragma once
// Where the link of an installation listens: a socket in a folder that only this user can enter, named
// after the installation's configuration folder, so two installations (or two users) on one machine
// never meet and nobody else can listen under the name first.

#include <QString>

namespace zv::maplink {

// $ZIVAVID_CONFIG_DIR, or "zivavid" in the user's configuration folder.
QString installationConfigFolder();

// This user's folder of map links, mode 0700: "zivavid" in $XDG_RUNTIME_DIR when that folder is this
// user's and private, else /tmp/zivavid-<uid>. It is made when missing; it is not checked here.
QString privateLinkFolder();

// Throws zv::Error(ErrMapNotRunning) naming the folder when it is not a real folder of this user that
// only this user can enter (a link there could be taken over).
void requirePrivateFolder(const QString& folder);

// "<privateLinkFolder>/map-<hash>" for the folder (made absolute and clean first).
QString mapLinkName(const QString& configFolder);
inline QString mapLinkName() {
    return mapLinkName(installationConfigFolder());
}

}  // namespace zv::maplink
