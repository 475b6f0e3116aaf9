/*
 * Copies SQLite files into memory as one consistent set, and checks files for damage. Each
 * requested file is first opened through the suite's own connection, then all of them are attached
 * to one raw read-only handle, read-locked together and backed up page by page into separate
 * in-memory databases. Each resulting image owns the handle whose memory its bytes lie in, so the
 * bytes last only as long as the image. Writing a copy to disk takes such an image and saves its
 * bytes under the new name.
 */
#include "platform/db/snapshot.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/db/database.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

namespace zv::db {
namespace {

QString readOnlyUri(const QString& path) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro"));
    return url.toString(QUrl::FullyEncoded);
}

// One raw handle, closed when it goes out of scope.
struct Handle {
    sqlite3* db = nullptr;
    // Also runs after a failed open, which can still leave a handle to release; closing null does
    // nothing.
    ~Handle() { sqlite3_close_v2(db); }
    QString message() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
};

// SQLite's extended codes keep the primary code in the low byte, so 517 (a kind of busy) gives 517
// & 0xff = 5, SQLITE_BUSY.
[[noreturn]] void failFor(const QString& path, int code, const QString& detail) {
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        throw Error(ErrDatabaseBusy,
                    QStringLiteral("The database file %1 is locked by another program.").arg(path));
    }
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        throw Error(
            ErrDatabaseCorrupt,
            QStringLiteral("The database file %1 is damaged or is not a database (%2).").arg(path, detail));
    }
    if (primary == SQLITE_FULL || primary == SQLITE_NOMEM) {
        throw Error(ErrPermissionDenied,
                    QStringLiteral("There is no room to copy %1 (%2).").arg(path, detail));
    }
    throw Error(ErrDatabase,
                QStringLiteral("The database file %1 could not be copied (%2).").arg(path, detail));
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace

DatabaseImage::DatabaseImage() = default;

DatabaseImage::~DatabaseImage() {
    sqlite3_close_v2(m_db);
}

// The bytes belong to the handle, so both move together; clearing the source keeps its destructor
// from closing the handle a second time.
DatabaseImage::DatabaseImage(DatabaseImage&& other) noexcept
    : m_db(other.m_db), m_data(other.m_data), m_size(other.m_size) {
    other.m_db = nullptr;
    other.m_data = nullptr;
    other.m_size = 0;
}

DatabaseImage& DatabaseImage::operator=(DatabaseImage&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(m_db);
        m_db = other.m_db;
        m_data = other.m_data;
        m_size = other.m_size;
        other.m_db = nullptr;
        other.m_data = nullptr;
        other.m_size = 0;
    }
    return *this;
}

const unsigned char* DatabaseImage::data() const {
    return m_data;
}

qint64 DatabaseImage::size() const {
    return m_size;
}

// Images come back in the order of the request, and an empty request gives an empty list. Any
// failure throws, so no partial set is returned.
std::vector<DatabaseImage> snapshotFiles(const QStringList& requested) {
    QStringList paths;
    for (const QString& path : requested) {
        const QString found = sys::resolveCaseBlind(path);
        if (!QFileInfo(found).isFile()) {
            throw Error(ErrDatabaseMissing, QStringLiteral("The database file %1 does not exist.").arg(path));
        }
        paths << found;
    }
    std::vector<DatabaseImage> images;
    if (paths.isEmpty()) {
        return images;
    }
    // A file left in mid-write is rolled back first: the read-only handle below could not.
    for (const QString& path : paths) {
        // The connection is dropped at once; only the effect of opening it is wanted.
        openForReading(path);
    }

    Handle source;
    if (const int rc = sqlite3_open_v2(readOnlyUri(paths.first()).toUtf8().constData(), &source.db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        rc != SQLITE_OK) {
        failFor(paths.first(), rc, source.message());
    }
    sqlite3_busy_timeout(source.db, Connection::BusyTimeoutMs);
    QStringList schemas{QStringLiteral("main")};
    for (int i = 1; i < paths.size(); ++i) {
        const QString alias = QStringLiteral("snapshot%1").arg(i);
        // Both values go in with one arg() call: the encoded path may hold "%20", which a second,
        // chained call would take for a place marker. Encoding leaves apostrophes alone, so they
        // are doubled for the SQL literal.
        const QByteArray sql =
            QStringLiteral("ATTACH DATABASE '%1' AS %2")
                .arg(readOnlyUri(paths[i]).replace(QLatin1Char('\''), QStringLiteral("''")), alias)
                .toUtf8();
        if (const int rc = exec(source.db, sql.constData()); rc != SQLITE_OK) {
            failFor(paths[i], rc, source.message());
        }
        // Keeps schemas[i] the name of paths[i], which the loops below rely on.
        schemas << alias;
    }
    // One read transaction over every file: each is read-locked from its first read to the COMMIT.
    exec(source.db, "BEGIN");
    // BEGIN alone locks nothing; reading each schema table does. Without this pass a later file
    // could still change while an earlier one is being copied.
    for (int i = 0; i < schemas.size(); ++i) {
        const QByteArray sql =
            QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schemas[i]).toUtf8();
        if (const int rc = exec(source.db, sql.constData()); rc != SQLITE_OK) {
            failFor(paths[i], rc, source.message());
        }
    }
    for (int i = 0; i < schemas.size(); ++i) {
        DatabaseImage image;
        sqlite3_open(":memory:", &image.m_db);
        // An empty, growable image in memory, so that its bytes are one block at the end.
        sqlite3_deserialize(image.m_db, "main", nullptr, 0, 0,
                            SQLITE_DESERIALIZE_RESIZEABLE | SQLITE_DESERIALIZE_FREEONCLOSE);
        // Room for twice the file, but at least 1 GiB: 100 MiB gets 1024 MiB, 700 MiB gets 1400
        // MiB.
        sqlite3_int64 limit = std::max<sqlite3_int64>(QFileInfo(paths[i]).size() * 2, 1 << 30);
        sqlite3_file_control(image.m_db, "main", SQLITE_FCNTL_SIZE_LIMIT, &limit);
        const QByteArray schema = schemas[i].toUtf8();
        sqlite3_backup* backup = sqlite3_backup_init(image.m_db, "main", source.db, schema.constData());
        // The backup calls report their errors on the destination handle, not on the source.
        if (backup == nullptr) {
            failFor(paths[i], sqlite3_errcode(image.m_db), QString::fromUtf8(sqlite3_errmsg(image.m_db)));
        }
        const int stepped = sqlite3_backup_step(backup, -1);
        // Finishing releases the backup even after a failed step, so it comes before either result
        // is examined.
        const int finished = sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE) {
            failFor(paths[i], stepped, QString::fromUtf8(sqlite3_errstr(stepped)));
        }
        if (finished != SQLITE_OK) {
            failFor(paths[i], finished, QString::fromUtf8(sqlite3_errmsg(image.m_db)));
        }
        sqlite3_int64 size = 0;
        // NOCOPY returns the handle's own memory, so the image must keep its database open while
        // the bytes are in use.
        image.m_data = sqlite3_serialize(image.m_db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
        image.m_size = size;
        if (image.m_data == nullptr && size > 0) {
            failFor(paths[i], SQLITE_NOMEM, QStringLiteral("out of memory"));
        }
        images.push_back(std::move(image));
    }
    exec(source.db, "COMMIT");
    return images;
}

// The source is read in full before the destination is touched, so a source that cannot be read
// leaves an existing destination as it was.
void snapshotToFile(const QString& source, const QString& destination) {
    const std::vector<DatabaseImage> images = snapshotFiles({source});
    // A link in the copy's place is taken away, not written through: the copy takes its name.
    if (QFileInfo(destination).isSymLink() && !QFile::remove(destination)) {
        throw Error(ErrPermissionDenied, QStringLiteral("Cannot write %1").arg(destination));
    }
    // fromRawData does not copy: `images` has to outlive this call.
    sys::writeFileAtomically(
        destination,
        QByteArray::fromRawData(reinterpret_cast<const char*>(images.front().data()), images.front().size()));
    QFile::setPermissions(destination, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// An empty list means that SQLite reported nothing but "ok".
QStringList integrityProblems(Connection& connection) {
    QStringList problems;
    for (const Row& row : connection.rows(Sql("PRAGMA integrity_check"))) {
        // A row may hold many findings, a line each, under a heading that names the schema: one finding
        // is one line, so that the first of them makes a message that fits on a screen.
        for (const QString& line : row.at(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString finding = line.trimmed();
            if (finding.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0 &&
                !finding.startsWith(QLatin1String("*** in database"))) {
                problems << finding;
            }
        }
    }
    return problems;
}

// Rolling back a leftover journal changes the file and deletes the journal beside it, so write
// mode needs both the file and its folder to be writable. Links are left alone, so a missing
// linked file does not matter here.
std::unique_ptr<Connection> openForReading(const QString& path) {
    const QFileInfo file(sys::resolveCaseBlind(path));
    const bool writable = file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
    return Connection::open(path, writable ? OpenMode::ReadWrite : OpenMode::ReadOnly, Links::Leave);
}

// A file that cannot be opened or read yields its error text as the single problem, so callers
// need not catch zv::Error.
QStringList integrityProblemsOfFile(const QString& path) {
    try {
        auto connection = openForReading(path);
        return integrityProblems(*connection);
    } catch (const Error& e) {
        return {e.description()};
    }
}

}  // namespace zv::db
