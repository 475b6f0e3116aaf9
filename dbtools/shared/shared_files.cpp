/*
 * Supplies what the maintenance programs share around the two database files: their names, a check
 * that a file is whole, the reading of a typed folder, and the date stamp. The check opens a file
 * for reading, compares its tables, views and columns with those the schema script makes in
 * memory, and last looks for damage. checkSharedFile() and existingFolder() throw their failures
 * as Error, while askedFolder() and stampOrReport() turn them into a message and an empty or false
 * result.
 */
#include "dbtools/shared/shared_files.h"

#include <QDir>
#include <QFileInfo>
#include <map>
#include <memory>

#include "dbtools/database/catalogue.h"
#include "dbtools/schema_sql.h"
#include "platform/db/snapshot.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"

namespace zv::dbtools {
namespace {

// A table or view by name, with the columns of a table; names as the file writes them.
struct SchemaObject {
    QString name;
    QStringList columns;
};

std::vector<SchemaObject> schemaObjects(db::Connection& db) {
    std::vector<SchemaObject> objects;
    for (const QString& table : tableNames(db)) {
        if (isSystemTableName(table)) {
            continue;
        }
        SchemaObject object{table, {}};
        for (const FieldInfo& field : fieldsOf(db, table)) {
            object.columns << field.name;
        }
        objects.push_back(object);
    }
    for (const QString& view : viewNames(db)) {
        // A view is listed without columns, so missingSchema() asks only whether it is there.
        objects.push_back({view, {}});
    }
    return objects;
}

// What a new installation's file holds, read once from its schema script run in memory.
const std::vector<SchemaObject>& newInstallationSchema(SharedFile file) {
    static const auto read = [](const char* script) {
        auto db = db::Connection::create(QStringLiteral(":memory:"));
        db->executeScript(QString::fromUtf8(script));
        return schemaObjects(*db);
    };
    // Both scripts run on the first call, whichever file is asked for. The results last as long as
    // the program, so the returned reference stays valid.
    static const std::vector<SchemaObject> routing = read(kSchema_zivavid);
    static const std::vector<SchemaObject> trip = read(kSchema_trip);
    return file == SharedFile::Routing ? routing : trip;
}

// "A, B, C and 4 more": a list that keeps a message short.
QString shortList(const QStringList& names) {
    constexpr int Shown = 6;
    // Six names are shown in full; ten give the first six "and 4 more".
    if (names.size() <= Shown) {
        return names.join(QStringLiteral(", "));
    }
    return QStringLiteral("%1 and %2 more")
        .arg(names.mid(0, Shown).join(QStringLiteral(", ")))
        .arg(names.size() - Shown);
}

// The tables and views of a new installation's file that `db` lacks, then the columns of its tables.
std::pair<QStringList, QStringList> missingSchema(db::Connection& db, SharedFile file) {
    // Names are compared in upper case, so a table written "Trip" in the file answers for "TRIP"
    // in the script.
    std::map<QString, QStringList> held;  // upper-cased names
    for (const SchemaObject& object : schemaObjects(db)) {
        QStringList& columns = held[object.name.toUpper()];
        for (const QString& column : object.columns) {
            columns << column.toUpper();
        }
    }
    QStringList tables;
    QStringList columns;
    for (const SchemaObject& expected : newInstallationSchema(file)) {
        const auto found = held.find(expected.name.toUpper());
        if (found == held.end()) {
            // A table that is lacking altogether is reported once, by its name, and its columns
            // are not listed as well. Lacking views land in this list too.
            tables << expected.name;
            continue;
        }
        for (const QString& column : expected.columns) {
            if (!found->second.contains(column.toUpper())) {
                columns << expected.name + QLatin1Char('.') + column;
            }
        }
    }
    return {tables, columns};
}

}  // namespace

const SharedFileInfo& sharedFileInfo(SharedFile file) {
    static const SharedFileInfo Routing{SharedFile::Routing, Database::Zivavid, "Zivavid Database",
                                        "zivavid.mdb",       "Zivavid.mdb",     "ZIVAVIDB4CMP.MDB",
                                        "ZIVAVID_B4REST.MDB"};
    static const SharedFileInfo Trip{SharedFile::Trip, Database::Trip,  "Trip Database",  "trip.mdb",
                                     "trip.mdb",       "TRIPB4CMP.MDB", "TRIP_B4REST.MDB"};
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
        // The number is kept, so a caller can still tell the kind of failure; only the text
        // changes, to name the file as `shownAs` instead of by its path.
        throw Error(e.number(), QStringLiteral("%1 is damaged or is not a database.").arg(name));
    }
    // Every table, view and column that the programs read, as a new installation has them; more is fine.
    if (const auto [tables, columns] = missingSchema(*db, file); !tables.isEmpty() || !columns.isEmpty()) {
        // Two lacking tables and one column read "it lacks the tables A, B, and the column C.D."
        QStringList lacking;
        if (!tables.isEmpty()) {
            lacking << QStringLiteral("the table%1 %2")
                           .arg(QLatin1String(tables.size() == 1 ? "" : "s"), shortList(tables));
        }
        if (!columns.isEmpty()) {
            lacking << QStringLiteral("the column%1 %2")
                           .arg(QLatin1String(columns.size() == 1 ? "" : "s"), shortList(columns));
        }
        throw Error(ErrDatabase,
                    QStringLiteral("The file %1 is not a whole %2 file: it lacks %3.")
                        .arg(name, QString::fromLatin1(info.label), lacking.join(QStringLiteral(", and "))));
    }
    // A file can hold the whole schema and still be damaged inside, so this is a separate step;
    // only the first problem goes into the message.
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
    // isDir() is also false for an ordinary file, so the path of a file is refused here with the
    // same message.
    if (!info.isDir()) {
        throw Error(ErrPathNotFound, QStringLiteral("The %1 folder %2 does not exist.").arg(role, folder));
    }
    QString absolute = info.absoluteFilePath();
    // cleanPath() drops a trailing separator, so "/data/trip/" and "/data/trip" both arrive
    // without one and get it here; the root "/" still has its own and must not get a second.
    if (!absolute.endsWith(QLatin1Char('/'))) {
        absolute += QLatin1Char('/');
    }
    return absolute;
}

void refuseFolder(const QString& why, const QString& title) {
    sys::showMessage(
        QStringLiteral("%1  Please enter a folder that exists, or use the Browse button.").arg(why), title,
        sys::Buttons::Ok, sys::Icon::Information);
}

std::optional<QString> askedFolder(const QString& typed, const QString& role, const QString& title) {
    try {
        return existingFolder(typed, role);
    } catch (const Error& e) {
        refuseFolder(e.description(), title);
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
        // The result is left unused because false means only that there was no row to stamp; a
        // real failure arrives as an Error.
        stampSystemDate(connection, column);
        return true;
    } catch (const Error& e) {
        showErrorReport(routine, e.number(), e.description());
        return false;
    }
}

}  // namespace zv::dbtools
