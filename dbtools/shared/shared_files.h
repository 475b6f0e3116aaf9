#pragma once
// The two database files that the maintenance programs keep copies of, back up and restore: the
// routing database and the field-trip database, with the names of their copies.

#include <QString>
#include <QStringList>
#include <optional>

#include "foundation/context.h"

namespace zv::dbtools {

enum class SharedFile { Routing, Trip };

struct SharedFileInfo {
    SharedFile file;
    Database database;         // its connection
    const char* label;         // "Zivavid Database"
    const char* fileName;      // "zivavid.mdb": its name when a folder has none of any case yet
    const char* archiveEntry;  // "Zivavid.mdb": its name in the backup archive
    const char* compactCopy;   // "ZIVAVIDB4CMP.MDB": kept in the program folder before compacting
    const char* restoreCopy;   // "ZIVAVID_B4REST.MDB": kept beside it before a restore replaces it
};

const SharedFileInfo& sharedFileInfo(SharedFile file);
inline constexpr SharedFile SharedFiles[] = {SharedFile::Routing, SharedFile::Trip};

// Checks that `path` is a whole database that holds every table, view and column of the file as a
// new installation makes it (more is fine), opening it read-only without its links. Throws zv::Error naming
// the file (as `shownAs`, when given) and what is wrong.
void checkSharedFile(const QString& path, SharedFile file, const QString& shownAs = {});

// The folder a person typed, made absolute and ending with "/" (a folder typed without its
// separator is the folder, not a prefix of a file name). Throws zv::Error naming it when it is blank
// or does not exist.
QString existingFolder(const QString& typed, const QString& role);
// The same for a window: a folder that is not there is refused with a message titled `title`, and
// gives nothing.
std::optional<QString> askedFolder(const QString& typed, const QString& role, const QString& title);
// That message, saying `why`.
void refuseFolder(const QString& why, const QString& title);

// The report of a failure as the maintenance programs show it: "Error: <number>. <description>",
// titled with the routine that failed.
void showErrorReport(const QString& title, int number, const QString& description);

// Stamps today's date ("m/d/yyyy") into `column` of the file's own one SYSTEM row; false when the
// table holds no row (nothing is written then).
bool stampSystemDate(db::Connection& connection, const QString& column);
// The same, with a failure reported under `routine`'s name; false then. A table without a row is no
// failure: it is passed over.
bool stampOrReport(db::Connection& connection, const QString& column, const QString& routine);

}  // namespace zv::dbtools
