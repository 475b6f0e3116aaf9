#pragma once
// Copies of database files as they stood at one moment, taken with SQLite's online backup while other
// programs may be writing, and the whole-file check of a database.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct sqlite3;

namespace zv::db {

class Connection;

// A database held in memory: the bytes of a file that is whole, ready to be written out or archived.
class DatabaseImage {
public:
    DatabaseImage();
    ~DatabaseImage();
    DatabaseImage(DatabaseImage&& other) noexcept;
    DatabaseImage& operator=(DatabaseImage&& other) noexcept;
    DatabaseImage(const DatabaseImage&) = delete;
    DatabaseImage& operator=(const DatabaseImage&) = delete;

    const unsigned char* data() const;
    qint64 size() const;

private:
    friend std::vector<DatabaseImage> snapshotFiles(const QStringList& paths);
    sqlite3* m_db = nullptr;
    const unsigned char* m_data = nullptr;
    qint64 m_size = 0;
};

// Images of the files, all from one moment: one read lock is held on every file while they are copied,
// so that a transaction spanning several of them is in all images or in none. The files are opened
// read-only and their links are not followed. Throws zv::Error naming the file that failed.
std::vector<DatabaseImage> snapshotFiles(const QStringList& paths);

// Writes an image of `source` to `destination` under a temporary name beside it and renames it into
// place, so that `destination` is always the earlier file or the whole new copy. Readable by the owner
// only. Throws zv::Error; a failure leaves `destination` as it was and no temporary file behind.
void snapshotToFile(const QString& source, const QString& destination);

// Opens a file to be read, without its links: read-write when the file may be written, so that a
// journal left by a program that stopped in mid-write is rolled back first (a read-only open cannot),
// read-only otherwise. Nothing is written through it.
std::unique_ptr<Connection> openForReading(const QString& path);

// The findings of `PRAGMA integrity_check`, one line each; empty when the database is whole.
QStringList integrityProblems(Connection& connection);
// The same for a file, opened read-only without its links. A file that is no database, or that cannot
// be read, gives one finding that says so.
QStringList integrityProblemsOfFile(const QString& path);

}  // namespace zv::db
