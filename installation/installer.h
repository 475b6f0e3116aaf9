#pragma once
// Making an installation: its folders, the seven database files with their links, the hand-off
// templates and legends, route.ini and the two data-source names. An installation is closed to
// other users of the machine: folders 0700, files 0600.

#include <QString>
#include <functional>

#include "installation/layout.h"
#include "installation/street_settings.h"

namespace zv::install {

// Creates an empty installation in `dir`, which must be missing or an empty folder: an installation
// is never written over. Throws zv::Error with a message for the person; on failure nothing is left.
Layout createInstallation(const QString& dir);

// Makes a new installation in `dir` whole or not at all: it is built in a hidden folder (beside a missing
// `dir`, inside an empty one, which may be a mount point or a link), `fill` completes it there (streets, a
// demo district), and only then is it moved into place, route.ini last. A failure or a kill leaves `dir`
// as it was (missing, or the empty folder it was) but for that hidden folder, which the next run inside
// the folder removes; two runs at once in one folder make one installation. Throws zv::Error.
Layout makeInstallation(const QString& dir, const std::function<void(const Layout&)>& fill);

// Writes route.ini and the two data-source names for `layout`, with `streets` as the street file.
void writeSettings(const Layout& layout, const StreetSettings& streets);

// Points route.ini at `streets`, leaving every other setting as it is.
void writeStreetSettings(const Layout& layout, const StreetSettings& streets);

// Makes the links between the files afresh (zivavid.mdb to trip.mdb; RouteWrk.mdb to both).
void linkDatabases(const Layout& layout);

// After an installation's tree was copied to `layout`: its settings, links and the grade groups'
// boundary files name the new place. Streets outside the old tree keep their path.
void relocateInstallation(const Layout& layout, const QString& oldRoot);
// The same, with the files left where `layout` has them and named as if they lay in `named`.
void relocateInstallation(const Layout& layout, const QString& oldRoot, const Layout& named);

// Owner-only permissions on the tree below `root`, and on `root`.
void closeToOthers(const QString& root);

// True when `dir` holds an installation (its route.ini).
bool isInstallation(const QString& dir);

}  // namespace zv::install
