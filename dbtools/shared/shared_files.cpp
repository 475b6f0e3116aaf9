#include "dbtools/shared/shared_files.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "platform/db/snapshot.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"

namespace zv::dbtools {

const SharedFileInfo& sharedFileInfo(SharedFile file) {
    static const SharedFileInfo Routing{SharedFile::Routing,  Database::Zivavid,
                                        "Zivavid Database",   "zivavid.mdb",
                                        "Zivavid.mdb",        "ZIVAVIDB4CMP.MDB",
                                        "ZIVAVID_B4REST.MDB", {"STUDENT", "SCHOOL", "STOP", "STOP_RIDEKIND"}};
    static const SharedFileInfo Trip{
        SharedFile::Trip, Database::Trip,  "Trip Database",   "trip.mdb",
        "trip.mdb",       "TRIPB4CMP.MDB", "TRIP_B4REST.MDB", {"EMPLOYEE", "VEHICLE", "FLEETKIND"}};
    return file == SharedFile::Routing ? Routing : Trip;
}

void checkSharedFile(const QString& path, SharedFile file, const QString& shownAs) {
    const SharedFileInfo& info = sharedFileInfo(file);
    const QString name = shownAs.isEmpty() ? path : shownAs;
    std::unique_ptr<db::Connection> db;
    try {
        db = db::openForReading(path);
    } catch (const Error& e) {
        if (shownAs.isEmpty()) {
            throw;
        }
        throw Error(e.number(), QStringLiteral("%1 is damaged or is not a database.").arg(name));
    }
    QStringList missing;
    for (const QString& table : info.linkedTables) {
        // Its own table: a link of that name in the file itself does not count.
        if (db->scalar(
                  db::Sql("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                          {table}))
                .isNull()) {
            missing << table;
        }
    }
    if (!missing.isEmpty()) {
        throw Error(ErrDatabase,
                    QStringLiteral("The file %1 is not a %2 file: it holds no %3 table.")
                        .arg(name, QString::fromLatin1(info.label), missing.join(QStringLiteral(", "))));
    }
    if (const QStringList problems = db::integrityProblems(*db); !problems.isEmpty()) {
        throw Error(ErrDatabaseCorrupt,
                    QStringLiteral("The database file %1 is damaged: %2").arg(name, problems.first()));
    }
}

QString existingFolder(const QString& typed, const QString& role) {
    const QString folder = typed.trimmed();
    if (folder.isEmpty()) {
        throw Error(ErrPathNotFound, QStringLiteral("Please enter the %1 folder.").arg(role));
    }
    const QFileInfo info(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
    if (!info.isDir()) {
        throw Error(ErrPathNotFound, QStringLiteral("The %1 folder %2 does not exist.").arg(role, folder));
    }
    QString absolute = info.absoluteFilePath();
    if (!absolute.endsWith(QLatin1Char('/'))) {
        absolute += QLatin1Char('/');
    }
    return absolute;
}

std::optional<QString> askedFolder(const QString& typed, const QString& role, const QString& title) {
    try {
        return existingFolder(typed, role);
    } catch (const Error& e) {
        sys::showMessage(QStringLiteral("%1  Please enter a folder that exists, or use the Browse button.")
                             .arg(e.description()),
                         title, sys::Buttons::Ok, sys::Icon::Information);
        return std::nullopt;
    }
}

bool stampSystemDate(db::Connection& connection, const QString& column) {
    // SYSTEM is in the attached files too: only this file's own row is stamped.
    return connection.execute(
               db::Sql(QStringLiteral(
                           "UPDATE main.SYSTEM SET %1 = ? WHERE rowid = (SELECT min(rowid) FROM main.SYSTEM)")
                           .arg(column),
                       {text::dateText(sys::now().date())})) > 0;
}

void showErrorReport(const QString& title, int number, const QString& description) {
    sys::showMessage(QStringLiteral("Error: %1. %2").arg(number).arg(description), title, sys::Buttons::Ok,
                     sys::Icon::Critical);
}

bool stampOrReport(db::Connection& connection, const QString& column, const QString& routine) {
    try {
        stampSystemDate(connection, column);
        return true;
    } catch (const Error& e) {
        showErrorReport(routine, e.number(), e.description());
        return false;
    }
}

}  // namespace zv::dbtools
