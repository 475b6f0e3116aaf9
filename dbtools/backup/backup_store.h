#pragma once
// The backup: the routing and field-trip databases, as they stood at one moment, in QORBACK.ZIP, and
// the folder of the last backup in the work database's BACKUP row.

#include <QString>

#include "dbtools/archive/zip_archive.h"
#include "foundation/context.h"

namespace zv::dbtools {

inline constexpr const char* BackupArchiveName = "QORBACK.ZIP";

// GetBackupPath: the stored folder, " " when there is none.
QString GetBackupPath(db::Connection& work);
// SaveBackupPath: stores the folder (the row is made when the table has none).
void SaveBackupPath(db::Connection& work, const QString& folder);

// Writes `folder`/QORBACK.ZIP from consistent copies of the two files, replacing an earlier archive
// only once the new one is whole. Throws zv::Error naming the file; the earlier archive then stays.
// Gives the archive's path. `watch` is told how far the archive is and can cancel it; a cancelled
// backup throws zv::Error as a failed one does.
QString writeBackup(const Paths& paths, const QString& folder, const ArchiveWatch& watch = {});

}  // namespace zv::dbtools
