#include "dbtools/restore/restore_files.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "dbtools/archive/zip_archive.h"
#include "dbtools/backup/backup_store.h"
#include "platform/system/error.h"
#include "platform/system/file_holders.h"
#include "platform/system/files.h"

namespace zv::dbtools {
namespace {

// How long the restore waits for another program's write to end before it refuses.
constexpr int WriterWaitMs = 1000;

QString journalOf(const QString& path) {
    return path + QStringLiteral("-journal");
}

void removeWithJournal(const QString& path) {
    QFile::remove(path);
    QFile::remove(journalOf(path));
}

// True when both files hold the same bytes.
bool sameBytes(const QString& one, const QString& other) {
    QFile a(one);
    QFile b(other);
    if (a.size() != b.size() || !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) {
        return false;
    }
    constexpr qint64 Block = 1 << 20;
    while (!a.atEnd()) {
        if (a.read(Block) != b.read(Block)) {
            return false;
        }
    }
    return true;
}

void renameOver(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        throw Error(ErrPermissionDenied, QStringLiteral("%1 could not be renamed to %2.").arg(from, to));
    }
}

}  // namespace

QString archiveIn(const QString& typedFolder) {
    try {
        const QString archive = sys::resolveCaseBlind(existingFolder(typedFolder, QStringLiteral("backup")) +
                                                      QString::fromLatin1(BackupArchiveName));
        return QFileInfo(archive).isFile() ? archive : QString();
    } catch (const Error&) {
        return {};
    }
}

std::vector<RestoreTarget> restoreTargets(const Paths& paths, const QString& typedFolder,
                                          const std::vector<SharedFile>& chosen) {
    const QString typed = existingFolder(typedFolder, QStringLiteral("restore"));
    const auto sameFolder = [](const QString& one, const QString& other) {
        const QString a = QFileInfo(one).canonicalFilePath();
        return !a.isEmpty() && a == QFileInfo(other).canonicalFilePath();
    };
    const bool ownPlaces = sameFolder(typed, paths.dataPath);
    std::vector<RestoreTarget> targets;
    for (SharedFile file : chosen) {
        if (!ownPlaces) {
            targets.push_back({file, typed});
            continue;
        }
        const QString own = file == SharedFile::Routing ? paths.dataPath : paths.productPath;
        targets.push_back(
            {file, existingFolder(own, QString::fromLatin1(sharedFileInfo(file).label).toLower())});
    }
    return targets;
}

std::vector<PreparedFile> prepareRestore(const QString& archive, const std::vector<RestoreTarget>& targets,
                                         qint64 maxFileBytes) {
    const ArchiveReader reader(archive);
    std::vector<std::pair<PreparedFile, ArchiveReader::Entry>> found;
    std::map<QString, qint64> room;  // by the root of each disk
    for (const auto& [file, folder] : targets) {
        const SharedFileInfo& info = sharedFileInfo(file);
        const std::optional<ArchiveReader::Entry> entry = reader.find(QString::fromLatin1(info.archiveEntry));
        if (!entry) {
            throw Error(ErrFileNotFound, QStringLiteral("The backup file %1 holds no %2 (the %3).")
                                             .arg(archive, QString::fromLatin1(info.archiveEntry),
                                                  QString::fromLatin1(info.label)));
        }
        // An entry is never inflated beyond its stated size, so that size bounds what it can write.
        const qint64 available = QStorageInfo(folder).bytesAvailable();
        const qint64 bound = available < 0
                                 ? maxFileBytes
                                 : std::min(maxFileBytes, std::max<qint64>(0, available - FreeRoomMargin));
        if (entry->size < 0 || entry->size > bound) {
            throw Error(
                ErrDatabaseCorrupt,
                QStringLiteral("%1 in the backup file %2 would take %3 MB, more than %4 (%5 MB); "
                               "it was not taken out, and nothing was restored.")
                    .arg(entry->name, archive)
                    .arg(entry->size < 0 ? QStringLiteral("an unknown number of")
                                         : QString::number(entry->size / (1 << 20) + 1))
                    .arg(bound == maxFileBytes ? QStringLiteral("any district's database file")
                                               : QStringLiteral("the free room in %1 allows").arg(folder))
                    .arg(bound / (1 << 20)));
        }
        const QString named =
            sys::resolveCaseBlind(sys::joinPath(folder, QString::fromLatin1(info.fileName)));
        // A link to the file elsewhere (a folder shared by every desktop) stays: the file it names is
        // what the programs open, so that is what is replaced, by a copy written beside it.
        const QFileInfo namedInfo(named);
        const QString live =
            namedInfo.isSymLink() && namedInfo.exists() ? namedInfo.canonicalFilePath() : named;
        if (const QStringList holders = sys::programsHoldingFile(live); !holders.isEmpty()) {
            throw Error(ErrDatabaseBusy,
                        QStringLiteral("The database file %1 is in use by %2. Please close it there "
                                       "and try again; nothing was restored.")
                            .arg(live, holders.join(QStringLiteral(", "))));
        }
        room[QStorageInfo(QFileInfo(live).absolutePath()).rootPath()] +=
            entry->size + (QFileInfo(live).isFile() ? QFileInfo(live).size() : 0);
        found.push_back({{file, live, live + QStringLiteral(".restore"),
                          sys::joinPath(folder, QString::fromLatin1(info.restoreCopy))},
                         *entry});
    }
    for (const auto& [root, needed] : room) {
        const qint64 available = QStorageInfo(root).bytesAvailable();
        if (available >= 0 && available < needed) {
            throw Error(ErrPermissionDenied,
                        QStringLiteral("There is not room enough in %1: the restore needs %2 MB, "
                                       "%3 MB are free; nothing was restored.")
                            .arg(root)
                            .arg(needed / (1 << 20) + 1)
                            .arg(available / (1 << 20)));
        }
    }
    std::vector<PreparedFile> prepared;
    try {
        for (const auto& [file, entry] : found) {
            removeWithJournal(file.temporary);
            prepared.push_back(file);
            reader.extract(entry, file.temporary);
            checkSharedFile(file.temporary, file.file,
                            QStringLiteral("%1 in the backup file %2").arg(entry.name, archive));
        }
    } catch (const Error& e) {
        discard(prepared);
        throw Error(e.number(), QStringLiteral("%1\n\nNothing was restored.").arg(e.description()));
    }
    return prepared;
}

void putInPlace(const std::vector<PreparedFile>& files) {
    // Each live file is held against writers until the new one is in its place: a program writing it
    // meanwhile, on this machine or another, would go on writing a file that is no longer there.
    struct Held {
        std::unique_ptr<db::Connection> connection;
        std::unique_ptr<db::Transaction> writeLock;
    };
    std::vector<Held> held;
    for (const PreparedFile& file : files) {
        if (!QFileInfo(file.live).isFile()) {
            continue;
        }
        // Taking the lock first rolls back a journal left by a program that stopped in mid-write, so
        // that the kept copy is whole on its own.
        try {
            Held lock{db::Connection::open(file.live, db::OpenMode::ReadWrite, db::Links::Leave), nullptr};
            lock.connection->execute(db::Sql(QStringLiteral("PRAGMA busy_timeout = %1").arg(WriterWaitMs)));
            lock.writeLock = std::make_unique<db::Transaction>(*lock.connection);
            held.push_back(std::move(lock));
        } catch (const Error& e) {
            if (e.number() == ErrDatabaseBusy) {
                throw Error(ErrDatabaseBusy,
                            QStringLiteral("The database file %1 is locked by another program that is "
                                           "writing to it; nothing was restored.")
                                .arg(file.live));
            }
            // A damaged live file is kept as it is, journal and all.
        }
    }
    for (const PreparedFile& file : files) {
        if (!QFileInfo(file.live).isFile()) {
            continue;
        }
        // A live file that already holds what the backup holds (the same restore done again, as a
        // double click does) replaces nothing: the copy of the file an earlier restore replaced stays.
        if (QFileInfo(file.keptCopy).isFile() && sameBytes(file.live, file.temporary)) {
            continue;
        }
        removeWithJournal(file.keptCopy);
        sys::copyFileExact(file.live, file.keptCopy);
        QFile::setPermissions(file.keptCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QStringList restored;
    for (const PreparedFile& file : files) {
        try {
            // A journal still there belongs to the old file: beside the new one it would be played into it.
            if (QFileInfo::exists(journalOf(file.live))) {
                renameOver(journalOf(file.live), journalOf(file.keptCopy));
            }
            renameOver(file.temporary, file.live);
        } catch (const Error& e) {
            throw Error(e.number(), restored.isEmpty()
                                        ? QStringLiteral("%1\n\nNothing was restored.").arg(e.description())
                                        : QStringLiteral("%1\n\nOnly %2 was restored.")
                                              .arg(e.description(), restored.join(QStringLiteral(", "))));
        }
        restored << file.live;
    }
}

void discard(const std::vector<PreparedFile>& files) {
    for (const PreparedFile& file : files) {
        removeWithJournal(file.temporary);
    }
}

}  // namespace zv::dbtools
