/*
 * Opens one SQLite file at a time and runs maintenance and schema queries on it: compacting,
 * repairing, emptying, counting and listing. Work that can fail runs as a lambda inside guarded,
 * which turns an exception into a stored and displayed error, so callers see only a neutral result
 * such as 0, false or an empty string. The lambdas fetch the connection through held, which throws
 * when no file is open. Schema questions go to the catalogue functions, and their lists reach the
 * caller through toArray or toString. A repair may close the file, replace it and open it again
 * with the settings of the last successful open.
 */
#include "dbtools/database/db_file.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "dbtools/database/catalogue.h"
#include "dbtools/shared/shared_files.h"
#include "platform/db/snapshot.h"
#include "platform/system/error.h"
#include "platform/system/file_holders.h"
#include "platform/system/seams.h"

namespace zv::dbtools {
namespace {

constexpr int ErrNoDatabase = 91;
constexpr int ErrInvalidObjectType = -2147221503;
// The unit is milliseconds, as SQLite's busy_timeout takes it: a statement waits up to one second
// for a lock before it fails as busy.
constexpr int MaintenanceBusyMs = 1000;

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The failure of a step refused because another program is writing the file.
Error lockedByWriter(const QString& file) {
    return Error(ErrDatabaseBusy, QStringLiteral("The database file %1 is locked by another program that is "
                                                 "writing to it; it was left as it was.")
                                      .arg(file));
}

// The journal goes with its file, because SQLite could take a journal left beside a new file of
// the same name for unfinished work and roll it back into that file.
void removeWithJournal(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// The schema of a file as statements that rebuild it: tables first, then what stands on them.
struct SchemaStatements {
    QStringList tables;  // CREATE TABLE, in schema order
    QStringList tableNames;
    QStringList others;  // indexes, views and triggers
};

// Entries without SQL text are the automatic indexes of UNIQUE and PRIMARY KEY clauses, which
// SQLite makes again with the table. The underscore is escaped because LIKE takes it as any single
// character: unescaped, a table named sqliteXdata would be left out too. The sqlite_ tables are
// skipped since SQLite does not let them be created by hand.
SchemaStatements schemaOf(db::Connection& source) {
    SchemaStatements schema;
    for (const db::Row& r : source.rows("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")) {
        if (r.text(QStringLiteral("type")) == QLatin1String("table")) {
            schema.tables << r.text(QStringLiteral("sql"));
            schema.tableNames << r.text(QStringLiteral("name"));
        } else {
            schema.others << r.text(QStringLiteral("sql"));
        }
    }
    return schema;
}

// Copies the schema and every row of `source` into the new file `target`. Throws zv::Error when a table
// cannot be read whole or the copy is not whole itself.
void copyInto(db::Connection& source, const QString& target) {
    // The order is tables, rows, then indexes, views and triggers. Triggers created earlier would
    // fire for every copied row and change the data, and indexes are cheaper to build once the
    // rows are in.
    const SchemaStatements schema = schemaOf(source);
    const qint64 pageSize = source.scalar("PRAGMA page_size").toLongLong();
    const qint64 userVersion = source.scalar("PRAGMA user_version").toLongLong();
    {
        // The page size has to be set before the first table is written, as it is fixed from then
        // on. The block closes this connection before the file is attached to the source.
        auto created = db::Connection::create(target);
        created->executeScript(QStringLiteral("PRAGMA page_size = %1; PRAGMA user_version = %2;")
                                   .arg(pageSize)
                                   .arg(userVersion));
        created->executeScript(schema.tables.join(QStringLiteral(";\n")));
    }
    // ATTACH and DETACH both stand outside the transaction, since SQLite does not detach a
    // database while a transaction is using it.
    source.execute(db::Sql("ATTACH DATABASE ? AS rebuilt", {target}));
    try {
        db::Transaction transaction(source);
        for (const QString& table : schema.tableNames) {
            // SELECT * fits without a column list because the new table was created from the same
            // statement and has its columns in the same order.
            source.execute(
                db::Sql(QStringLiteral("INSERT INTO rebuilt.%1 SELECT * FROM main.%1").arg(quoted(table))));
        }
        // sqlite_sequence holds the AUTOINCREMENT counters and exists only once a table has used
        // them, so both sides are checked.
        if (source.hasTable(QStringLiteral("sqlite_sequence")) &&
            !source.scalar("SELECT 1 FROM rebuilt.sqlite_master WHERE name = 'sqlite_sequence'").isNull()) {
            // The inserts above have already set counters from the highest copied ids. They are
            // replaced by the source's: with a counter of 50 and a highest remaining id of 40, the
            // next id stays 51 instead of becoming 41, and ids of deleted rows are not given out
            // again.
            source.execute("DELETE FROM rebuilt.sqlite_sequence");
            source.execute("INSERT INTO rebuilt.sqlite_sequence SELECT * FROM main.sqlite_sequence");
        }
        transaction.commit();
    } catch (...) {
        // The transaction object has left its scope by now, so the source connection can be
        // detached and stays usable for the caller.
        source.execute("DETACH DATABASE rebuilt");
        throw;
    }
    source.execute("DETACH DATABASE rebuilt");
    auto rebuilt = db::Connection::open(target, db::OpenMode::ReadWrite, db::Links::Leave);
    if (!schema.others.isEmpty()) {
        rebuilt->executeScript(schema.others.join(QStringLiteral(";\n")));
    }
    // Checked last, so that the indexes just built are covered as well; only the first problem
    // goes into the message.
    if (const QStringList problems = db::integrityProblems(*rebuilt); !problems.isEmpty()) {
        throw Error(ErrDatabaseCorrupt,
                    QStringLiteral("the rebuilt copy is not whole: %1").arg(problems.first()));
    }
}

}  // namespace

DbFile::DbFile() = default;

DbFile::~DbFile() = default;

// Returns true when the body ran to its end or returned early, false after an exception it has
// reported. The last error is written only on failure, so a later success leaves the older number
// and text in place. Calls can nest, as when RepairDatabase reopens the file: the inner call
// reports its own failure and the outer body sees just the false.
bool DbFile::guarded(const char* member, const std::function<void()>& body) {
    int number = 0;
    QString description;
    try {
        body();
        return true;
    } catch (const Error& e) {
        number = e.number();
        description = e.description();
    } catch (const std::exception& e) {
        number = ErrDatabase;
        description = QString::fromUtf8(e.what());
    }
    m_lastErrorNumber = number;
    m_lastErrorDescription = description;
    showErrorReport(QString::fromLatin1(member), number, description);
    return false;
}

// The reference is good only until m_db is reset or replaced, so callers fetch it anew for each
// operation.
db::Connection& DbFile::held() const {
    if (!m_db) {
        throw Error(ErrNoDatabase, QStringLiteral("No database is open."));
    }
    return *m_db;
}

bool DbFile::OpenDB(const QString& strDatabaseName, bool fExclusive, bool fReadOnly,
                    const std::optional<QString>& varDatabasePassword) {
    m_openFlag = true;
    m_exclusive = fExclusive;
    m_readOnly = fReadOnly;
    // Without a password argument the one from an earlier call is kept, which is what reopen
    // relies on.
    if (varDatabasePassword) {
        m_password = varDatabasePassword;
    }
    return guarded("OpenDB", [&] {
        auto connection = db::Connection::open(
            strDatabaseName, fReadOnly ? db::OpenMode::ReadOnly : db::OpenMode::ReadWrite, db::Links::Leave);
        // The read-only branch reads instead of beginning a write transaction. With a rollback
        // journal it then keeps a shared lock, which lets other programs read but holds off their
        // writes; the other branch keeps them out altogether.
        if (fExclusive) {
            // The lock taken by the first transaction is then kept until the file is closed.
            connection->executeScript(fReadOnly ? QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; "
                                                                 "SELECT count(*) FROM sqlite_master;")
                                                : QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; "
                                                                 "BEGIN EXCLUSIVE; COMMIT;"));
        }
        // Maintenance does not queue behind another program's work: a file in use is refused.
        connection->execute(db::Sql(QStringLiteral("PRAGMA busy_timeout = %1").arg(MaintenanceBusyMs)));
        // The member is replaced only after every step above has worked, so a failed open leaves
        // an earlier connection in place. The reopen settings are stored here for the same reason:
        // they describe the file that is really open.
        m_db = std::move(connection);
        m_fileName = m_db->path();
        m_reopenExclusive = fExclusive;
        m_reopenReadOnly = fReadOnly;
    });
}

void DbFile::CloseDB() {
    // Closing when OpenDB was not called, or closing twice, ends here without a message.
    if (!m_openFlag) {
        return;
    }
    if (guarded("CloseDB", [&] { held(); })) {
        m_db.reset();
        m_openFlag = false;
    }
}

bool DbFile::reopen() {
    // The argument is a reference to m_fileName itself; OpenDB uses it to open the file before it
    // assigns that member.
    return OpenDB(m_fileName, m_reopenExclusive, m_reopenReadOnly);
}

// Returns the file's size in bytes after compacting, or 0 when the step failed and guarded has
// shown why.
qint64 DbFile::ZevavadDatabase() {
    qint64 size = 0;
    guarded("ZevavadDatabase", [&] {
        db::Connection& db = held();
        if (db.readOnly()) {
            throw Error(ErrDatabaseReadOnly,
                        QStringLiteral("The database file %1 is open read-only and cannot be compacted.")
                            .arg(m_fileName));
        }
        // In place and in one transaction: others may keep the file open, and a failure leaves it whole.
        try {
            db.execute("VACUUM");
        } catch (const Error& e) {
            // Only the busy error gets a new text, naming the file and the cause; any other keeps
            // its own number and description.
            if (e.number() == ErrDatabaseBusy) {
                throw lockedByWriter(m_fileName);
            }
            throw;
        }
        size = QFileInfo(m_fileName).size();
    });
    return size;
}

// The files carry no encryption, so there is nothing to undo and the step comes down to
// compacting.
qint64 DbFile::DecryptDatabase() {
    return ZevavadDatabase();
}

// The refusal is thrown inside guarded so that it is recorded and shown like other errors. It
// needs no open file: the text then says "the file" in place of a name.
qint64 DbFile::EncryptDatabase() {
    guarded("EncryptDatabase", [&] {
        throw Error(ErrDatabase,
                    QStringLiteral("The database files have no encryption; %1 was left as it was.")
                        .arg(m_fileName.isEmpty() ? QStringLiteral("the file") : m_fileName));
    });
    return 0;
}

// Works in two stages. Damage confined to indexes is cured by REINDEX alone; if problems remain,
// the tables are copied into a new file that takes the place of the old one. Returns the resulting
// size in bytes, or 0 after a failure.
qint64 DbFile::RepairDatabase() {
    qint64 size = 0;
    guarded("RepairDatabase", [&] {
        db::Connection& db = held();
        if (db.readOnly()) {
            throw Error(ErrDatabaseReadOnly,
                        QStringLiteral("The database file %1 is open read-only and cannot be repaired.")
                            .arg(m_fileName));
        }
        // The indexes are rebuilt in a transaction that is kept only when the file is whole then, so
        // that a file that needs more than that is left byte for byte as it was.
        QStringList problems;
        try {
            db::Transaction reindex(db);
            db.execute("REINDEX");
            // Asked before the commit, while the rebuilt indexes can still be given up. An empty
            // list commits and skips the second stage.
            problems = db::integrityProblems(db);
            if (problems.isEmpty()) {
                reindex.commit();
            }
        } catch (const Error& e) {
            // A file that another program is writing is not damaged; and a rebuilt copy renamed over
            // it would take the place of the file that program goes on writing.
            if (e.number() == ErrDatabaseBusy) {
                throw lockedByWriter(m_fileName);
            }
            // An error during REINDEX or the check counts as damage too, and its text becomes the
            // reason quoted in later messages.
            problems << e.description();
        }
        if (!problems.isEmpty()) {
            // On systems where an open file can be replaced, a program holding the old one would
            // go on using it after the rename and its changes would be lost, so one holder is
            // enough to refuse.
            const QStringList holders = sys::programsHoldingFile(m_fileName);
            if (!holders.isEmpty()) {
                throw Error(
                    ErrDatabaseBusy,
                    QStringLiteral("The database file %1 is damaged (%2), and it cannot be rebuilt while "
                                   "other programs have it open: %3.")
                        .arg(m_fileName, problems.first(), holders.join(QStringLiteral(", "))));
            }
            // A link to the file elsewhere stays: the file it names is the one rebuilt, beside itself.
            const QFileInfo named(m_fileName);
            const QString real = named.isSymLink() ? named.canonicalFilePath() : m_fileName;
            // The copy lies in the same folder because a rename works only within one file system.
            // For data.db it is data.db.rebuild.
            const QString target = real + QStringLiteral(".rebuild");
            // Clears what an interrupted repair may have left, so that the copy starts from
            // nothing.
            removeWithJournal(target);
            try {
                copyInto(db, target);
            } catch (const Error& e) {
                removeWithJournal(target);
                throw Error(
                    ErrDatabaseCorrupt,
                    QStringLiteral("The database file %1 is damaged (%2) and could not be rebuilt, because "
                                   "not every table could be read whole (%3). The file was kept as it was.")
                        .arg(m_fileName, problems.first(), e.description()));
            }
            // A new file gets default permissions; without this step, programs that could open the
            // database before might be shut out, or others let in.
            QFile::setPermissions(target, QFile::permissions(real));
            // The connection must end before the rename, or it would stay with the replaced file.
            // From here on db refers to a destroyed object and must not be used.
            m_db.reset();
            // On POSIX systems the rename replaces the old file in one step, so other programs
            // find either the old database or the new one, never a partly written file.
            if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(real).constData()) !=
                0) {
                removeWithJournal(target);
                // The old file is still in place, so it is opened again before the error is raised
                // and the object remains usable.
                reopen();
                throw Error(
                    ErrPermissionDenied,
                    QStringLiteral("The rebuilt database could not replace %1; the file was kept as it was.")
                        .arg(m_fileName));
            }
            // The failed open has already been reported by its own guarded call. Returning instead
            // of throwing avoids a second message and leaves the size at 0.
            if (!reopen()) {
                return;
            }
        }
        size = QFileInfo(m_fileName).size();
    });
    return size;
}

void DbFile::EmptyAllTables() {
    // The question comes before the check for an open file, and any answer but Yes ends the call
    // with nothing touched.
    if (sys::showMessage(QStringLiteral("About to delete *all* data from *all* tables! Are you sure? "),
                         QString(), sys::Buttons::YesNo, sys::Icon::Question) != sys::Answer::Yes) {
        return;
    }
    guarded("EmptyAllTables", [&] {
        db::Connection& db = held();
        // One transaction covers all the tables, so an error in a later one does not leave the
        // earlier ones empty.
        db::Transaction transaction(db);
        for (const QString& table : tableNames(db)) {
            // Only rows go; the tables stay. Passing over the sqlite_ tables also keeps the
            // AUTOINCREMENT counters, so new rows continue the old numbering.
            if (!isSystemTableName(table)) {
                db.execute(db::Sql(QStringLiteral("DELETE FROM %1").arg(quoted(table))));
            }
        }
        transaction.commit();
    });
}

QString DbFile::Name() {
    QString name;
    guarded("Name", [&] { name = QFileInfo(held().path()).fileName(); });
    return name;
}

QString DbFile::Path() {
    QString path;
    guarded("Path", [&] { path = QFileInfo(held().path()).absolutePath() + QLatin1Char('/'); });
    return path;
}

QString DbFile::Version() {
    return db::libraryVersion();
}

// ---- Catalogue ---------------------------------------------------------------------------------

int DbFile::GetFormCount() {
    // The result is 0 either way, as such a file holds no forms; held is called so that a missing
    // database is still reported. The macro, module and report counts work alike.
    guarded("GetFormCount", [&] { held(); });
    return 0;
}

int DbFile::GetMacroCount() {
    guarded("GetMacroCount", [&] { held(); });
    return 0;
}

int DbFile::GetModuleCount() {
    guarded("GetModuleCount", [&] { held(); });
    return 0;
}

int DbFile::GetReportCount() {
    guarded("GetReportCount", [&] { held(); });
    return 0;
}

int DbFile::GetDatabaseIndexCount() {
    int total = 0;
    int counted = 0;
    // The sum is built in a separate variable and taken over only on success, so an error halfway
    // gives 0 and not a partial count. A table with an INTEGER PRIMARY KEY counts one for that
    // key, since indexesOf adds an entry for it.
    if (guarded("GetDatabaseIndexCount", [&] {
            for (const QString& table : tableNames(held())) {
                if (!isSystemTableName(table)) {
                    counted += static_cast<int>(indexesOf(held(), table).size());
                }
            }
        })) {
        total = counted;
    }
    return total;
}

// Adds tables, views and foreign keys, system tables included: 5 tables, 2 views and 3 keys give
// 10. Indexes are not part of the sum.
int DbFile::GetObjectCount() {
    int n = 0;
    guarded("GetObjectCount", [&] {
        n = static_cast<int>(tableNames(held()).size() + viewNames(held()).size() +
                             relationsOf(held()).size());
    });
    return n;
}

int DbFile::GetQueryCount(bool) {
    int n = 0;
    guarded("GetQueryCount", [&] { n = static_cast<int>(viewNames(held()).size()); });
    return n;
}

int DbFile::GetRelationCount(bool) {
    int n = 0;
    guarded("GetRelationCount", [&] { n = static_cast<int>(relationsOf(held()).size()); });
    return n;
}

int DbFile::GetTableCount(bool) {
    int n = 0;
    guarded("GetTableCount", [&] { n = static_cast<int>(tableNames(held()).size()); });
    return n;
}

int DbFile::GetTableIndexCount(const QString& strTableName) {
    int n = 0;
    guarded("GetTableIndexCount", [&] { n = static_cast<int>(indexesOf(held(), strTableName).size()); });
    return n;
}

// Returns "Select" for a view that exists and an empty string after the reported error for one
// that does not.
QString DbFile::GetQueryType(const QString& strQuery) {
    QString type;
    guarded("GetQueryType", [&] {
        if (schemaName(held(), strQuery, QStringLiteral("view")).isEmpty()) {
            throw Error(ErrDatabase,
                        QStringLiteral("The query %1 was not found in this database.").arg(strQuery));
        }
        type = queryTypeName(0);  // a saved query of this file is a view: a selection
    });
    return type;
}

bool DbFile::IsValidObjectName(const QString& strName) {
    return isValidObjectName(strName);
}

// A type outside the range is reported to the person, but a failure while looking is not: with no
// database open the answer is a silent false. The range test relies on Table being the lowest and
// Relation the highest value of the enumeration.
bool DbFile::ObjectExists(int eType, const QString& strName) {
    if (eType < Table || eType > Relation) {
        guarded("ObjectExists",
                [] { throw Error(ErrInvalidObjectType, QStringLiteral("Invalid object type.")); });
        return false;
    }
    try {
        db::Connection& db = held();
        switch (eType) {
            case Table:
                return !schemaName(db, strName, QStringLiteral("table")).isEmpty();
            case Query:
                return !schemaName(db, strName, QStringLiteral("view")).isEmpty();
            case Relation:
                // Relations have no entry of their own in sqlite_master, so their names are built
                // from the foreign keys and compared one by one.
                for (const RelationInfo& r : relationsOf(db)) {
                    if (r.name.compare(strName, Qt::CaseInsensitive) == 0) {
                        return true;
                    }
                }
                return false;
            default:
                return false;
        }
    } catch (const std::exception&) {
        return false;
    }
}

// The caller's list is replaced only when something was found. With no names or after an error it
// keeps its former content, so the returned count, not the list, tells whether there is a result.
int DbFile::toArray(const char* member, const std::function<QStringList()>& names, QStringList& out) {
    int n = 0;
    guarded(member, [&] {
        const QStringList found = names();
        if (!found.isEmpty()) {
            out = found;
        }
        n = static_cast<int>(found.size());
    });
    return n;
}

// Appends to the caller's text instead of replacing it, with no delimiter before the first name:
// "A" with the names X and Y and ";" becomes "AX;Y" and returns 2. After an error the text is
// unchanged.
int DbFile::toString(const char* member, const std::function<QStringList()>& names, QString& out,
                     const QString& delimiter) {
    int n = 0;
    guarded(member, [&] {
        const QStringList found = names();
        out += found.join(delimiter);
        n = static_cast<int>(found.size());
    });
    return n;
}

namespace {

// With type information a 32-bit field Id is written as "Id (4)", the number being the one from
// fieldTypeCode.
QStringList fieldNames(db::Connection& db, const QString& tableOrView, bool typeInfo) {
    QStringList names;
    for (const FieldInfo& f : fieldsOf(db, tableOrView)) {
        names << (typeInfo ? QStringLiteral("%1 (%2)").arg(f.name).arg(f.typeCode) : f.name);
    }
    return names;
}

// The primary key is found under the name PrimaryKey, whatever SQLite calls its index. An unknown
// table already fails in indexesOf; the throw below is for a known table without that index.
QStringList indexFields(db::Connection& db, const QString& table, const QString& index) {
    for (const IndexInfo& i : indexesOf(db, table)) {
        if (i.name.compare(index, Qt::CaseInsensitive) == 0) {
            return i.fields;
        }
    }
    throw Error(ErrDatabase,
                QStringLiteral("The index %1 of %2 was not found in this database.").arg(index, table));
}

QStringList relationFields(db::Connection& db, const QString& relation) {
    for (const RelationInfo& r : relationsOf(db)) {
        if (r.name.compare(relation, Qt::CaseInsensitive) == 0) {
            return r.fields;
        }
    }
    throw Error(ErrDatabase, QStringLiteral("The relation %1 was not found in this database.").arg(relation));
}

// fieldsOf accepts tables and views alike, so the view is checked first; otherwise a table's name
// would pass as a query. tableFields does the same the other way round.
QStringList queryFields(db::Connection& db, const QString& query, bool typeInfo) {
    if (schemaName(db, query, QStringLiteral("view")).isEmpty()) {
        throw Error(ErrDatabase, QStringLiteral("The query %1 was not found in this database.").arg(query));
    }
    return fieldNames(db, query, typeInfo);
}

QStringList queryParameters(db::Connection& db, const QString& query) {
    // Called for its check alone, so that an unknown query is an error and not a query without
    // parameters.
    queryFields(db, query, false);
    return {};  // a view takes no parameters
}

QStringList tableFields(db::Connection& db, const QString& table, bool typeInfo) {
    if (schemaName(db, table, QStringLiteral("table")).isEmpty()) {
        throw Error(ErrDatabase, QStringLiteral("The table %1 was not found in this database.").arg(table));
    }
    return fieldNames(db, table, typeInfo);
}

QStringList tableIndexes(db::Connection& db, const QString& table) {
    QStringList names;
    for (const IndexInfo& i : indexesOf(db, table)) {
        names << i.name;
    }
    return names;
}

// The four kinds a database file cannot hold give an empty list, which counts as success with 0.
// Only an unknown number throws.
QStringList objectsOf(db::Connection& db, int type) {
    switch (type) {
        case Table:
            return tableNames(db);
        case Query:
            return viewNames(db);
        case Relation: {
            QStringList names;
            for (const RelationInfo& r : relationsOf(db)) {
                names << r.name;
            }
            return names;
        }
        case Form:
        case Report:
        case Macro:
        case Module:
            return {};
        default:
            throw Error(ErrInvalidObjectType, QStringLiteral("Invalid object type."));
    }
}

}  // namespace

// The lambda calls held when toArray runs it, which is inside guarded; fetched out here, a missing
// database would throw past the error report. The methods below follow the same pattern.
int DbFile::IndexFieldsToArray(const QString& strTable, const QString& strIndex, QStringList& astrIn) {
    return toArray(
        "IndexFieldsToArray", [&] { return indexFields(held(), strTable, strIndex); }, astrIn);
}

int DbFile::IndexFieldsToString(const QString& strTable, const QString& strIndex, QString& strIn,
                                const QString& chrDelimit) {
    return toString(
        "IndexFieldsToString", [&] { return indexFields(held(), strTable, strIndex); }, strIn, chrDelimit);
}

int DbFile::QueryFieldsToArray(const QString& strQuery, QStringList& astrIn, bool fTypeInfo) {
    return toArray(
        "QueryFieldsToArray", [&] { return queryFields(held(), strQuery, fTypeInfo); }, astrIn);
}

int DbFile::QueryFieldsToString(const QString& strQuery, QString& strIn, const QString& chrDelimit,
                                bool fTypeInfo) {
    return toString(
        "QueryFieldsToString", [&] { return queryFields(held(), strQuery, fTypeInfo); }, strIn, chrDelimit);
}

// For an existing query this returns 0 and leaves the list as it was; an unknown one gives the
// same result but is reported.
int DbFile::QueryParametersToArray(const QString& strQuery, QStringList& astrIn) {
    return toArray(
        "QueryParametersToArray", [&] { return queryParameters(held(), strQuery); }, astrIn);
}

int DbFile::QueryParametersToString(const QString& strQuery, QString& strIn, const QString& chrDelimit) {
    return toString(
        "QueryParametersToString", [&] { return queryParameters(held(), strQuery); }, strIn, chrDelimit);
}

// The relation is named as relationsOf builds it, for example Orders_fk0, and the fields are the
// columns of the referring table.
int DbFile::RelationFieldsToArray(const QString& strRelation, QStringList& astrIn) {
    return toArray(
        "RelationFieldsToArray", [&] { return relationFields(held(), strRelation); }, astrIn);
}

int DbFile::RelationFieldsToString(const QString& strRelation, QString& strIn, const QString& chrDelimit) {
    return toString(
        "RelationFieldsToString", [&] { return relationFields(held(), strRelation); }, strIn, chrDelimit);
}

int DbFile::TableFieldsToArray(const QString& strTable, QStringList& astrIn, bool fTypeInfo) {
    return toArray(
        "TableFieldsToArray", [&] { return tableFields(held(), strTable, fTypeInfo); }, astrIn);
}

int DbFile::TableFieldsToString(const QString& strTable, QString& strIn, const QString& chrDelimit,
                                bool fTypeInfo) {
    return toString(
        "TableFieldsToString", [&] { return tableFields(held(), strTable, fTypeInfo); }, strIn, chrDelimit);
}

int DbFile::TableIndexesToArray(const QString& strTable, QStringList& astrIn) {
    return toArray(
        "TableIndexesToArray", [&] { return tableIndexes(held(), strTable); }, astrIn);
}

int DbFile::TableIndexesToString(const QString& strTable, QString& strIn, const QString& chrDelimit) {
    return toString(
        "TableIndexesToString", [&] { return tableIndexes(held(), strTable); }, strIn, chrDelimit);
}

int DbFile::ObjectsToArray(int eType, QStringList& astrIn) {
    return toArray(
        "ObjectsToArray", [&] { return objectsOf(held(), eType); }, astrIn);
}

int DbFile::ObjectsToString(int eType, QString& strIn, const QString& chrDelimit) {
    return toString(
        "ObjectsToString", [&] { return objectsOf(held(), eType); }, strIn, chrDelimit);
}

// Runs one member such as &DbFile::RepairDatabase on a file opened for shared reading and writing,
// and closes it afterwards. A step counts as done when it returns a size above 0. Errors have been
// shown by the time this returns, so the caller needs no message of its own.
bool maintainFile(DbFile& file, const QString& path, qint64 (DbFile::*step)()) {
    if (!file.OpenDB(path, false, false)) {
        return false;
    }
    const bool worked = (file.*step)() > 0;
    file.CloseDB();
    return worked;
}

}  // namespace zv::dbtools
