#pragma once
// Where the link of an installation listens. The name comes from the installation's configuration
// folder and the user, so two installations (or two users) on one machine never meet.

#include <QString>

namespace zv::maplink {

// $ZIVAVID_CONFIG_DIR, or "zivavid" in the user's configuration folder.
QString installationConfigFolder();

// "zivavid-map-<hash>" for the folder (made absolute and clean first).
QString mapLinkName(const QString& configFolder);
inline QString mapLinkName() {
    return mapLinkName(installationConfigFolder());
}

}  // namespace zv::maplink
