#pragma once
// The restore: the chosen databases taken from QORBACK.ZIP into one folder. Every entry is first
// written under a temporary name beside its live file and checked (size, CRC, a whole database
// holding its tables); only then are kept copies of the live files made and the new files renamed
// into place, each under the live file's own letter case. Until that last step the live files are
// never touched, and a failure leaves them as they were.

#include <QString>
#include <vector>

#include "dbtools/shared/shared_files.h"

namespace zv::dbtools {

// A restored file, extracted and checked, not yet in place.
struct PreparedFile {
    SharedFile file;
    QString live;  // the live file's path in the target folder, in its own case (or the file its link names)
    QString temporary;  // the checked copy from the archive, beside the live file
    QString keptCopy;   // ZIVAVID_B4REST.MDB in the target folder
};

// QORBACK.ZIP in the folder typed, in whatever case it has; "" when the folder or the archive is not
// there.
QString archiveIn(const QString& typedFolder);

// Extracts and checks the chosen files from `archive` for `targetFolder` (which exists). Refuses,
// with zv::Error naming the file, an archive that is damaged or lacks a chosen entry, a live file
// that another program holds open, and a folder without room. Nothing is left behind on a failure.
std::vector<PreparedFile> prepareRestore(const QString& archive, const QString& targetFolder,
                                         const std::vector<SharedFile>& chosen);

// Refuses, touching nothing, while another program is writing a live file; keeps a copy of each live
// file that exists (with a journal it could not roll back moved along with it), unless it already
// holds what replaces it and a kept copy is there, then renames each checked file into place. Throws
// zv::Error naming the file; the files not yet renamed stay as they were.
void putInPlace(const std::vector<PreparedFile>& files);

// Removes the temporary files of a restore that is not put in place.
void discard(const std::vector<PreparedFile>& files);

}  // namespace zv::dbtools
