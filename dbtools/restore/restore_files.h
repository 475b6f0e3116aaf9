#pragma once
// The restore: the chosen databases taken from QORBACK.ZIP, each back into the folder where the
// installation keeps it (or all into one other folder that the person names). Every entry is first
// written under a temporary name beside its live file and checked (size, CRC, a whole database
// holding its tables); only then are kept copies of the live files made and the new files renamed
// into place, each under the live file's own letter case. Until that last step the live files are
// never touched, and a failure leaves them as they were.

#include <QString>
#include <vector>

#include "dbtools/shared/shared_files.h"
#include "foundation/context.h"

namespace zv::dbtools {

// No district's database file comes near this size: an entry that would inflate beyond it is refused
// before a byte of it is written.
inline constexpr qint64 MaxRestoredFileBytes = qint64(2) << 30;
// The room a restore leaves free on a disk, at the least.
inline constexpr qint64 FreeRoomMargin = qint64(64) << 20;

// A file to restore and the folder (ending in "/") it goes into.
struct RestoreTarget {
    SharedFile file;
    QString folder;
};

// Where the chosen files go. Into the data folder, or the folder the person typed when that is the
// data folder, each file goes back to its own place: the routing file to `datapath`, the field-trip
// file to `QORpath`. Into any other folder both go together. Throws zv::Error naming a folder that
// does not exist.
std::vector<RestoreTarget> restoreTargets(const Paths& paths, const QString& typedFolder,
                                          const std::vector<SharedFile>& chosen);

// A restored file, extracted and checked, not yet in place.
struct PreparedFile {
    SharedFile file;
    QString live;  // the live file's path in the target folder, in its own case (or the file its link names)
    QString temporary;  // the checked copy from the archive, beside the live file
    QString keptCopy;   // ZIVAVID_B4REST.MDB in the folder of the live file's name
};

// QORBACK.ZIP in the folder typed, in whatever case it has; "" when the folder or the archive is not
// there.
QString archiveIn(const QString& typedFolder);

// Extracts and checks the files of `targets` from `archive`. Refuses, with zv::Error naming the file,
// an archive that is damaged or lacks a chosen entry, an entry larger than `maxFileBytes` or than
// the free room of its folder less FreeRoomMargin (refused before it is inflated), a file that is not
// a whole database of its kind, a live file that another program holds open, and a folder without
// room. Nothing is left behind on a failure.
std::vector<PreparedFile> prepareRestore(const QString& archive, const std::vector<RestoreTarget>& targets,
                                         qint64 maxFileBytes = MaxRestoredFileBytes);

// Refuses, touching nothing, while another program is writing a live file; keeps a copy of each live
// file that exists (with a journal it could not roll back moved along with it), unless it already
// holds what replaces it and a kept copy is there, then renames each checked file into place. Throws
// zv::Error naming the file, and the files already put in place; the others stay as they were.
void putInPlace(const std::vector<PreparedFile>& files);

// Removes the temporary files of a restore that is not put in place.
void discard(const std::vector<PreparedFile>& files);

}  // namespace zv::dbtools
