#pragma once
// The files that requests leave for the suite: found without regard to case in the folder the
// request names, written whole under a temporary name and renamed, lines ending in CR LF, and
// done flags written last.

#include "mapdesk/requests/map_settings.h"

#include <QString>
#include <QStringList>

namespace zv::mapdesk {

// The folder of a request (a stray "\" allowed), which must lie in the installation's folders. Throws
// zv::Error: ErrPathNotFound when it is missing, ErrPermissionDenied when it lies elsewhere.
QString requestFolder(const MapSettings& installation, const QString& folderArgument);
// A file of that folder; an existing file of another case is reused. Throws for a name that
// would leave the folder.
QString exchangeFile(const QString& folder, const QString& name);

// Writes the lines, each followed by CR LF, atomically.
void writeExchangeLines(const QString& path, const QStringList& lines);
// The flag: "Done" and a line end.
void writeDoneFlag(const QString& path);

// A coordinate or figure with full precision, "." as the point and no exponent: 2000, 1200.5.
QString coordinateText(double value);
// Up to `decimals` decimals, trailing zeros dropped: 1000, 2600.25.
QString shortNumberText(double value, int decimals);

}  // namespace zv::mapdesk
