/*
 * Writes the shared databases into one archive and remembers the folder in the work database.
 * writeBackup goes from file list to snapshot to zip entries, asking about a cancellation between
 * the slow steps; storing the folder is a separate call, left to the caller.
 */
#include "dbtools/backup/backup_store.h"

#include "dbtools/archive/zip_archive.h"
#include "dbtools/shared/shared_files.h"
#include "foundation/connections.h"
#include "foundation/small_routines.h"
#include "platform/db/snapshot.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

namespace zv::dbtools {

QString GetBackupPath(db::Connection& work) {
    return NoNullString(work.scalar("SELECT BackupPath FROM BACKUP ORDER BY rowid LIMIT 1"));
}

void SaveBackupPath(db::Connection& work, const QString& folder) {
    db::Transaction transaction(work);
    // The lowest rowid is the row GetBackupPath reads. In an empty table the subquery is NULL, no
    // row is updated, and the insert follows in the same transaction.
    if (work.execute(db::Sql("UPDATE BACKUP SET BackupPath = ? WHERE rowid = (SELECT min(rowid) FROM BACKUP)",
                             {folder})) == 0) {
        work.execute(db::Sql("INSERT INTO BACKUP (BackupPath) VALUES (?)", {folder}));
    }
    transaction.commit();
}

QString writeBackup(const Paths& paths, const QString& folder, const ArchiveWatch& watch) {
    const QString archive = sys::joinPath(folder, QString::fromLatin1(BackupArchiveName));
    const auto stopIfCancelled = [&] {
        if (watch.isCancelled()) {
            throw Error(
                ErrPermissionDenied,
                QStringLiteral("The backup file %1 was not written: the backup was cancelled.").arg(archive));
        }
    };
    stopIfCancelled();
    QStringList files;
    for (SharedFile file : SharedFiles) {
        files << databaseFile(paths, sharedFileInfo(file).database);
    }
    // One call takes all the files, so their images belong together. `images` must outlive
    // `entries`, which only point into it.
    const std::vector<db::DatabaseImage> images = db::snapshotFiles(files);
    std::vector<ArchiveEntry> entries;
    for (size_t i = 0; i < images.size(); ++i) {
        // images[i] belongs to SharedFiles[i] because `files` was filled in that order.
        entries.push_back({QString::fromLatin1(sharedFileInfo(SharedFiles[i]).archiveEntry), images[i].data(),
                           images[i].size()});
    }
    stopIfCancelled();
    writeArchive(archive, entries, watch);
    return archive;
}

}  // namespace zv::dbtools
