#pragma once
// Files as the suite names them: either separator, any case, and never outside their folder.

#include <QByteArray>
#include <QString>
#include <optional>

namespace zv::sys {

// Turns "\" into "/" and folds repeated separators; keeps a trailing separator.
QString normalizeSeparators(const QString& path);

// The existing file or folder whose path equals `path` without regard to case, component by
// component; the path itself when nothing on disk matches (so it can be created).
QString resolveCaseBlind(const QString& path);

// A file of `folder` named from data: refused (empty optional) when the name holds a separator,
// is "." or "..", or is empty. The result is resolved without regard to case.
std::optional<QString> fileInFolder(const QString& folder, const QString& name);

// Joins a folder that ends in a separator (or not) and a relative name.
QString joinPath(const QString& folder, const QString& name);

// Writes the whole file under a temporary name and renames it over the target, so that a reader
// sees the old file or the new one, never a part. Throws zv::Error on failure.
void writeFileAtomically(const QString& path, const QByteArray& content);

// Makes `destination` an exact copy of `source` (replacing it atomically). Throws zv::Error.
void copyFileExact(const QString& source, const QString& destination);

// Reads a whole plain file; empty optional when it cannot be read or is no plain file (a pipe, a device).
std::optional<QByteArray> readFile(const QString& path);

// Appends `text` and a line end ("\r\n", as the exchange files have always had). Throws zv::Error,
// with ErrPermissionDenied when the file is locked or not writable and ErrBadFileName when it is a
// pipe or a device.
void appendLine(const QString& path, const QString& text);

bool fileExists(const QString& path);
// A done flag of another program, found in `folder` without regard to case: it counts once it holds a line.
bool doneFlagWritten(const QString& folder, const QString& name);
bool removeFile(const QString& path);

}  // namespace zv::sys
