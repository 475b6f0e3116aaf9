/*
 * Wraps SQLite files for the rest of the program: Sql carries a text with its parameters,
 * Connection runs it, and Row hands the values back as QVariants. Statements with parameters go
 * through visitRows, which borrows a prepared statement from a cache keyed by the text, binds,
 * steps and resets it. Transaction nests by means of a depth counter kept in the connection.
 * SQLite's exceptions become Error with a number that callers can tell apart. A file may list
 * other files in its links table, which open() can attach under their aliases.
 */
#include "platform/db/database.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <QUrl>
#include <unordered_map>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/texts.h"

namespace zv::db {
namespace {

// The table inside a database file that lists the files to attach to it, each by alias and path.
constexpr const char* LinksTable = "ZV_LINKS";

std::string utf8(const QString& s) {
    return s.toStdString();
}

// Each page cache (one for every open or attached file) would otherwise start with room for twenty
// pages, touched at once: a program that opens its six files and their links pays a megabyte before
// it reads a row. Pages are taken as they are read instead. The settings only count before SQLite's
// first use in the process; later they are refused, harmlessly.
void configureSqliteOnce() {
    // A static local is initialised once, even if two threads open their first connections
    // together. open() and create() call this before they touch SQLite.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        // Keeping no count of the memory it holds, SQLite takes no process-wide lock on each
        // allocation (reading a file's schema makes thousands); nothing here asks for the count.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

// The variant's own type picks the storage class. Dates and times become text in the same forms
// that literal() writes, which also sort in time order.
void bindValue(SQLite::Statement& st, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        // bind() with an index alone binds Null.
        st.bind(index);
        return;
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
            st.bind(index, v.toBool() ? 1 : 0);
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULongLong:
            st.bind(index, static_cast<int64_t>(v.toLongLong()));
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            st.bind(index, v.toDouble());
            return;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // bind() copies the bytes, as it must: b ends with this case.
            st.bind(index, b.constData(), static_cast<int>(b.size()));
            return;
        }
        case QMetaType::QDate:
            st.bind(index, utf8(v.toDate().toString(QStringLiteral("yyyy-MM-dd"))));
            return;
        case QMetaType::QTime:
            st.bind(index, utf8(v.toTime().toString(QStringLiteral("HH:mm:ss"))));
            return;
        case QMetaType::QDateTime:
            st.bind(index, utf8(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
            return;
        default:
            st.bind(index, utf8(v.toString()));
    }
}

QVariant columnValue(const SQLite::Column& c) {
    // SQLite types each value and not the column, so the same column may give a number in one row
    // and a text in the next.
    switch (c.getType()) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(c.getInt64()));
        case SQLITE_FLOAT:
            return QVariant(c.getDouble());
        case SQLITE_TEXT:
            // Read with its byte count, so a text that contains a NUL is not cut short.
            return QVariant(QString::fromUtf8(c.getText(), c.getBytes()));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(c.getBlob()), c.getBytes()));
        default:
            return QVariant();
    }
}

QString uriFor(const QString& path, bool readOnly) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // With mode=rw SQLite refuses a missing file, where a plain ATTACH would create an empty one.
    url.setQuery(readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    // Full encoding keeps a blank, # or ? in a folder name from being read as part of the URI's
    // syntax.
    return url.toString(QUrl::FullyEncoded);
}

// A writer killed in mid-transaction leaves a journal that only a writer can roll back, so a read-only
// opening fails on it: a writable opening rolls it back with its first read, where the file and its
// folder may be written.
bool rollBackLeftJournal(const QString& path) {
    const QFileInfo info(path);
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable()) {
        return false;
    }
    // The temporary Database is closed at the end of this statement, so its locks are gone before
    // the caller opens the file again.
    SQLite::Database(utf8(path), SQLite::OPEN_READWRITE, Connection::BusyTimeoutMs)
        .exec("SELECT count(*) FROM sqlite_master");
    return true;
}

}  // namespace

// ---- Sql ---------------------------------------------------------------------------------------

Sql& Sql::append(const QString& fragment, const QVariantList& parameters) {
    // Text and parameters grow together: the marks in the fragment have to stand in the order of
    // the parameters given with it.
    text += fragment;
    params += parameters;
    return *this;
}

QString literal(const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        return QStringLiteral("NULL");
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULongLong:
            return QString::number(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            // 17 digits bring back exactly the same double when read again; 0.1 is written as
            // 0.10000000000000001.
            return QString::number(v.toDouble(), 'g', 17);
        case QMetaType::QByteArray:
            return QStringLiteral("X'%1'").arg(QString::fromLatin1(v.toByteArray().toHex()));
        case QMetaType::QDate:
            return QLatin1Char('\'') + v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
        case QMetaType::QTime:
            return QLatin1Char('\'') + v.toTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\'');
        case QMetaType::QDateTime:
            return QLatin1Char('\'') + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                   QLatin1Char('\'');
        default: {
            QString s = v.toString();
            // A quote within the text is doubled: O'Neil becomes 'O''Neil'.
            s.replace(QLatin1Char('\''), QLatin1String("''"));
            // A NUL cannot stand in a literal; it is dropped rather than ending the text early.
            s.remove(QChar(0));
            return QLatin1Char('\'') + s + QLatin1Char('\'');
        }
    }
}

// Puts each parameter's literal in place of its mark. With the parameter 5, "A = ? AND B = '?'"
// becomes "A = 5 AND B = '?'", because a mark inside quotes is plain text.
QString Sql::render() const {
    QString out;
    out.reserve(text.size() + params.size() * 8);
    int next = 0;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            out += c;
            // A doubled quote needs no case of its own: the first one closes the quoted part and
            // the second opens it again at once.
            if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            // Marks without a parameter show as NULL and surplus parameters are ignored; visitRows
            // refuses such a statement instead.
            out += next < params.size() ? literal(params[next]) : QStringLiteral("NULL");
            ++next;
        } else {
            out += c;
        }
    }
    return out;
}

QString libraryVersion() {
    return QString::fromLatin1(sqlite3_libversion());
}

// A text of blanks counts as none, but 0 and false do not.
bool isNone(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return true;
    }
    if (value.typeId() == QMetaType::QString) {
        return value.toString().trimmed().isEmpty();
    }
    return false;
}

// ---- Row ---------------------------------------------------------------------------------------

qint64 Row::approximateBytes() const {
    // An estimate: a flat 32 for each value, plus two bytes per UTF-16 unit of text or the size of
    // a blob. A row with an integer and a text of five characters gives 32 + 32 + 10 = 74.
    qint64 bytes = 0;
    for (const QVariant& value : m_values) {
        bytes += 32;
        if (value.typeId() == QMetaType::QString)
            bytes += 2 * qint64(value.toString().size());
        else if (value.typeId() == QMetaType::QByteArray)
            bytes += value.toByteArray().size();
    }
    return bytes;
}

const QStringList& Row::names() const {
    // A row without names still has to return a reference, so it refers to this shared empty list.
    static const QStringList none;
    return m_names ? *m_names : none;
}

int Row::indexOf(const QString& column) const {
    if (!m_names) {
        return -1;
    }
    // The first match wins, so when a join yields two columns of one name, the later one can be
    // reached by index alone.
    for (int i = 0; i < m_names->size(); ++i) {
        if ((*m_names)[i].compare(column, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// An unknown column is an error and not a Null, so a misspelled name shows up at once instead of
// reading as empty.
int Row::requireIndex(const QString& column) const {
    const int i = indexOf(column);
    if (i < 0) {
        throw Error(ErrDatabase, QStringLiteral("Item cannot be found in the collection: %1").arg(column));
    }
    return i;
}

const QVariant& Row::value(const QString& column) const {
    return m_values[requireIndex(column)];
}

bool Row::isNull(const QString& column) const {
    return isNullAt(requireIndex(column));
}

QString Row::text(const QString& column) const {
    return textAt(requireIndex(column));
}

QString Row::textAt(int index) const {
    return valueText(m_values.at(index));
}

QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        return {};
    }
    if (v.typeId() == QMetaType::Double) {
        // 15 digits hide the rounding of binary fractions: 0.1 + 0.2 reads as 0.3. literal() uses
        // 17, as it needs the exact value.
        return QString::number(v.toDouble(), 'g', 15);
    }
    return v.toString();
}

qint64 Row::integer(const QString& column) const {
    return integerAt(requireIndex(column));
}

qint64 Row::integerAt(int index) const {
    const QVariant& v = m_values.at(index);
    // A stored real or text beyond the range (an imported 1e300) reads as the nearest number it holds.
    if (v.typeId() == QMetaType::Double) {
        // Doubles are taken first, since toLongLong would convert them by its own rounding and not
        // by wholePart.
        return text::wholePart(v.toDouble());
    }
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok) {
        return n;
    }
    // Text that is no whole number gets a second try as a real, so "12.0" gives 12; Null and text
    // such as "abc" give 0.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? text::wholePart(d) : 0;
}

double Row::real(const QString& column) const {
    return realAt(requireIndex(column));
}

// Null and text that is no number both give 0.0; a caller that has to tell them from a stored 0
// asks isNull first.
double Row::realAt(int index) const {
    bool ok = false;
    const double d = m_values.at(index).toDouble(&ok);
    return ok ? d : 0.0;
}

bool Row::flag(const QString& column) const {
    // Each number that does not read as 0 is true, so -1 counts like 1; a text such as "true"
    // reads as 0 and is false.
    return integer(column) != 0;
}

std::optional<qint64> Row::optionalInteger(const QString& column) const {
    if (isNull(column)) {
        return std::nullopt;
    }
    return integer(column);
}

// ---- Transaction -------------------------------------------------------------------------------

Transaction::Transaction(Connection& connection) : m_connection(&connection), m_depth(connection.m_depth) {
    // BEGIN IMMEDIATE takes the write lock at once, so a file in use by another writer fails here
    // and not halfway through the work. Inside an open transaction a savepoint is set instead,
    // named by its depth: zv_1, then zv_2.
    if (m_depth == 0) {
        m_connection->execute(Sql(QStringLiteral("BEGIN IMMEDIATE")));
    } else {
        m_connection->execute(Sql(QStringLiteral("SAVEPOINT zv_%1").arg(m_depth)));
    }
    // Raised after the statement has succeeded: when BEGIN throws, no destructor runs that could
    // lower it again.
    ++m_connection->m_depth;
}

Transaction::~Transaction() {
    // Leaving the scope without commit() undoes the work, which callers rely on when they return
    // early or an exception passes through.
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
            // A failed rollback leaves SQLite to roll back when the connection closes.
        }
    }
}

void Transaction::commit() {
    if (m_done) {
        return;
    }
    // Releasing a savepoint merely joins its changes to the outer transaction; if that one rolls
    // back, they are lost too.
    if (m_depth == 0) {
        m_connection->execute(Sql(QStringLiteral("COMMIT")));
    } else {
        m_connection->execute(Sql(QStringLiteral("RELEASE zv_%1").arg(m_depth)));
    }
    // Set after the COMMIT has succeeded, so that a COMMIT that throws is still rolled back by the
    // destructor.
    m_done = true;
    m_connection->m_depth = m_depth;
}

void Transaction::rollback() {
    if (m_done) {
        return;
    }
    // Set before the statements run, unlike in commit(), so a rollback that fails is not tried a
    // second time by the destructor.
    m_done = true;
    m_connection->m_depth = m_depth;
    if (m_depth == 0) {
        // After some errors, such as a full disk, SQLite has rolled back by itself; a ROLLBACK
        // would then fail for want of a transaction.
        if (sqlite3_get_autocommit(m_connection->m_db->getHandle()) == 0) {
            m_connection->execute(Sql(QStringLiteral("ROLLBACK")));
        }
    } else {
        // ROLLBACK TO undoes the changes but leaves the savepoint standing; the RELEASE after it
        // takes it away.
        m_connection->execute(Sql(QStringLiteral("ROLLBACK TO zv_%1").arg(m_depth)));
        m_connection->execute(Sql(QStringLiteral("RELEASE zv_%1").arg(m_depth)));
    }
}

// ---- Connection --------------------------------------------------------------------------------

struct Connection::StatementCache {
    struct Entry {
        std::unique_ptr<SQLite::Statement> statement;
        // True while visitRows steps the statement; a nested run of the same text must not reset
        // it under the outer loop.
        bool busy = false;
        // The column names of its rows, kept while the statement names the same columns: a statement
        // run once a stop of a long report would otherwise make its names anew each time.
        std::shared_ptr<const QStringList> names;
    };
    // Keyed by the text with its marks, and entries stay until the connection closes, so varying
    // values belong in the parameters and not in the text. References to entries stay valid when
    // the map grows, which visitRows needs while its visitor runs other statements.
    std::unordered_map<QString, Entry> entries;
};

Connection::Connection(QString path, std::unique_ptr<SQLite::Database> db, bool readOnly)
    : m_path(std::move(path)),
      m_db(std::move(db)),
      m_readOnly(readOnly),
      m_cache(std::make_unique<StatementCache>()) {}

Connection::~Connection() {
    // The statements have to be finalised before the database they belong to is closed, whatever
    // the order of the members.
    m_cache.reset();
}

std::unique_ptr<Connection> Connection::open(const QString& requested, OpenMode mode, Links links) {
    const QString path = sys::resolveCaseBlind(requested);
    const QFileInfo info(path);
    if (!info.isFile()) {
        throw Error(ErrDatabaseMissing,
                    QStringLiteral("The database file %1 does not exist.").arg(requested));
    }
    const bool readOnly = mode == OpenMode::ReadOnly;
    // The folder counts as well, because SQLite creates its journal beside the file when it
    // writes.
    if (!readOnly && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())) {
        throw Error(ErrDatabaseReadOnly,
                    QStringLiteral("The database file %1 is read-only, or its folder is.").arg(path));
    }
    configureSqliteOnce();
    const auto openWith = [&](int flags) {
        auto opened = std::make_unique<SQLite::Database>(utf8(path), flags | SQLITE_OPEN_URI, BusyTimeoutMs);
        // SQLite opens a file without reading it; this first read makes a locked file, or one that
        // is no database, fail here and not at the caller's first query. SQLITE_OPEN_URI above
        // lets ATTACH understand the names uriFor builds.
        opened->exec("SELECT count(*) FROM sqlite_master");
        return opened;
    };
    std::unique_ptr<SQLite::Database> db;
    try {
        try {
            db = openWith(readOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE);
        } catch (const SQLite::Exception& e) {
            // One case is tried again: a read-only opening stopped by a left journal that could be
            // rolled back. Anything else goes on to the outer handler, which gives it its number.
            if (!readOnly || e.getExtendedErrorCode() != SQLITE_READONLY_ROLLBACK ||
                !rollBackLeftJournal(path)) {
                throw;
            }
            db = openWith(SQLite::OPEN_READONLY);
        }
        // Statement journals and sort runs in memory rather than in files made and deleted each time.
        db->exec("PRAGMA temp_store = MEMORY");
        // A page cache that holds the pages a search or a report goes through again and again, instead of
        // reading them from the file once more (2 MB, the default, is a tenth of a district's stops).
        db->exec("PRAGMA cache_size = -32768");
    } catch (const SQLite::Exception& e) {
        const int code = e.getErrorCode();
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            throw Error(ErrDatabaseBusy,
                        QStringLiteral("The database file %1 is locked by another program.").arg(path));
        }
        throw Error(ErrDatabaseCorrupt,
                    QStringLiteral("The database file %1 is damaged or is not a database (%2).")
                        .arg(path, QString::fromUtf8(e.what())));
    }
    auto connection = std::unique_ptr<Connection>(new Connection(path, std::move(db), readOnly));
    if (links == Links::Attach) {
        connection->attachLinks();
    }
    return connection;
}

std::unique_ptr<Connection> Connection::create(const QString& path) {
    // An existing file is refused, so creating a database cannot open and change one that holds
    // data.
    if (QFileInfo::exists(path)) {
        throw Error(ErrDatabase, QStringLiteral("The database file %1 exists already.").arg(path));
    }
    configureSqliteOnce();
    auto db = std::make_unique<SQLite::Database>(utf8(path), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                                 BusyTimeoutMs);
    return std::unique_ptr<Connection>(new Connection(path, std::move(db), false));
}

// Does not return: it turns the exception into an Error whose number tells a busy, read-only or
// corrupt file from other failures.
void Connection::fail(const std::exception& e, const QString& sql) const {
    int number = ErrDatabase;
    if (const auto* se = dynamic_cast<const SQLite::Exception*>(&e)) {
        const int code = se->getErrorCode();
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            number = ErrDatabaseBusy;
        } else if (code == SQLITE_READONLY) {
            number = ErrDatabaseReadOnly;
        } else if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
            // A stop by the progress handler arrives as SQLITE_INTERRUPT without a reason. The
            // cancel flag is asked first, so a statement that was cancelled and also over its time
            // counts as cancelled.
            number = ErrDatabaseCorrupt;
        } else if (code == SQLITE_INTERRUPT && m_cancel && m_cancel->load()) {
            number = ErrDatabaseCancelled;
        } else if (code == SQLITE_INTERRUPT && m_timeLimitMs > 0) {
            number = ErrDatabaseTimeLimit;
        }
    }
    // The message gets at most 200 characters of the SQL; from visitRows that is the text with its
    // marks, without the parameter values.
    throw Error(number, QStringLiteral("%1 (in %2: %3)")
                            .arg(QString::fromUtf8(e.what()), QFileInfo(m_path).fileName(), sql.left(200)));
}

// A cached statement is borrowed; while a visitor runs the same text again, a fresh one is prepared.
void Connection::forEach(const Sql& sql, const std::function<void(const Row&)>& visit) {
    visitRows(sql, [&](const Row& row) {
        visit(row);
        // Returning true asks for the next row, so the visitor sees them all.
        return true;
    });
}

void Connection::releaseCacheMemory() {
    // Gives back cache memory that SQLite does not need at the moment; the prepared statements in
    // m_cache stay.
    sqlite3_db_release_memory(m_db->getHandle());
}

void Connection::setStatementTimeLimitMs(int ms) {
    // A negative limit becomes 0, which means no limit.
    m_timeLimitMs = std::max(ms, 0);
    installProgressHandler();
}

void Connection::setCancelFlag(std::shared_ptr<const std::atomic_bool> flag) {
    m_cancel = std::move(flag);
    installProgressHandler();
}

void Connection::installProgressHandler() {
    // The handler looks at the clock and the cancel flag every few thousand steps of the statement's
    // program.
    constexpr int StepsBetweenLooks = 10000;
    // With neither a limit nor a flag, a null handler is set and statements run without the check.
    // Otherwise a return of 1 makes SQLite stop the statement with SQLITE_INTERRUPT, which fail()
    // turns into its number. SQLite keeps the pointer to this connection, so the object must stay
    // at its address.
    sqlite3_progress_handler(
        m_db->getHandle(), StepsBetweenLooks,
        m_timeLimitMs == 0 && !m_cancel ? nullptr : +[](void* self) -> int {
            const auto* c = static_cast<const Connection*>(self);
            if (c->m_cancel && c->m_cancel->load())
                return 1;
            return c->m_timeLimitMs > 0 && c->m_statementTimer.isValid() &&
                           c->m_statementTimer.elapsed() > c->m_timeLimitMs
                       ? 1
                       : 0;
        },
        this);
}

// The one path for statements with parameters: forEach, rows, firstRow, scalar and execute all end
// here. The visitor may run further statements on the same connection, and returns false to stop.
void Connection::visitRows(const Sql& sql, const std::function<bool(const Row&)>& visit) {
    if (m_timeLimitMs > 0) {
        m_statementTimer.start();
    }
    try {
        auto& entry = m_cache->entries[sql.text];
        std::unique_ptr<SQLite::Statement> own;
        SQLite::Statement* st = nullptr;
        const bool borrowCached = !entry.busy;
        if (borrowCached) {
            if (!entry.statement) {
                // If preparing throws, the entry keeps a null statement and is not busy, so the
                // next call with this text prepares it anew.
                entry.statement = std::make_unique<SQLite::Statement>(*m_db, utf8(sql.text));
            }
            st = entry.statement.get();
            entry.busy = true;
        } else {
            own = std::make_unique<SQLite::Statement>(*m_db, utf8(sql.text));
            st = own.get();
        }
        // Declared after own, so it is destroyed first: the statement is reset while it still
        // exists. The reset also ends the read that an early stop leaves open.
        struct Release {
            SQLite::Statement* st;
            bool* busy;
            // Never throws: after a failed step, reset() would raise that step's error again, and an
            // exception leaving a destructor during unwinding ends the program.
            ~Release() {
                st->tryReset();
                try {
                    st->clearBindings();
                } catch (const std::exception&) {
                    // Bindings are replaced before the next use anyway.
                }
                if (busy != nullptr) {
                    *busy = false;
                }
            }
        } release{st, borrowCached ? &entry.busy : nullptr};

        // SQLite would read a mark without a value as Null and quietly give a wrong result, so the
        // counts have to agree.
        if (st->getBindParameterCount() != sql.params.size()) {
            throw Error(ErrDatabase, QStringLiteral("The statement takes %1 parameters, %2 were given: %3")
                                         .arg(st->getBindParameterCount())
                                         .arg(sql.params.size())
                                         .arg(sql.text.left(200)));
        }
        for (int i = 0; i < sql.params.size(); ++i) {
            // SQLite numbers its parameters from 1.
            bindValue(*st, i + 1, sql.params[i]);
        }
        const int columns = st->getColumnCount();
        std::shared_ptr<const QStringList> names;
        while (st->executeStep()) {
            // The names are settled once, at the first row, and shared by the rows of this run.
            // The cached list is used again if its names still match one by one; otherwise a new
            // list replaces it, and rows handed out earlier keep the old one alive.
            if (!names) {
                names = borrowCached ? entry.names : nullptr;
                bool same = names && names->size() == columns;
                for (int i = 0; same && i < columns; ++i) {
                    same = QAnyStringView::equal((*names)[i], QUtf8StringView(st->getColumnName(i)));
                }
                if (!same) {
                    auto list = std::make_shared<QStringList>();
                    list->reserve(columns);
                    for (int i = 0; i < columns; ++i) {
                        list->append(QString::fromUtf8(st->getColumnName(i)));
                    }
                    names = std::move(list);
                    // A statement of a nested run leaves the entry alone; the outer run that
                    // borrowed it looks after its names.
                    if (borrowCached) {
                        entry.names = names;
                    }
                }
            }
            QVariantList values;
            values.reserve(columns);
            for (int i = 0; i < columns; ++i) {
                values.append(columnValue(st->getColumn(i)));
            }
            if (!visit(Row(names, std::move(values)))) {
                break;
            }
        }
    } catch (const Error&) {
        // An Error from the visitor or from a nested statement already has its number and text, so
        // it passes unchanged.
        throw;
    } catch (const std::exception& e) {
        fail(e, sql.text);
    }
}

Rows Connection::rows(const Sql& sql) {
    Rows result;
    // Copies the whole result into memory; for a long one, forEach holds one row at a time.
    forEach(sql, [&](const Row& row) { result.push_back(row); });
    return result;
}

std::optional<Row> Connection::firstRow(const Sql& sql) {
    // Stops at the first row: an existence test on a large selection must not step through all of it.
    std::optional<Row> result;
    visitRows(sql, [&](const Row& row) {
        result = row;
        return false;
    });
    return result;
}

QVariant Connection::scalar(const Sql& sql) {
    const auto row = firstRow(sql);
    // No row and a Null in the first column both give an invalid or null variant; hasTable selects
    // the constant 1 so that only a missing row can look like that.
    return row && row->size() > 0 ? row->at(0) : QVariant();
}

int Connection::execute(const Sql& sql) {
    forEach(sql, [](const Row&) {});
    // SQLite keeps this count from the last INSERT, UPDATE or DELETE, so after a BEGIN or CREATE
    // TABLE it is still that of an earlier statement.
    return sqlite3_changes(m_db->getHandle());
}

void Connection::executeScript(const QString& script) {
    try {
        // Takes several statements in one text, without parameters or cache. Those ahead of a
        // failing one stay done unless the caller has a transaction open.
        m_db->exec(utf8(script));
    } catch (const std::exception& e) {
        fail(e, script);
    }
}

qint64 Connection::lastInsertId() const {
    // Belongs to the last INSERT on this connection, so it has to be read before another one runs.
    return m_db->getLastInsertRowid();
}

bool Connection::hasTable(const QString& name) {
    // An unqualified sqlite_master is that of the main file, so tables in attached files are not
    // found.
    return !scalar(
                Sql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? "
                                   "COLLATE NOCASE"),
                    {name}))
                .isNull();
}

void Connection::requireIntact() {
    QStringList problems;
    try {
        // A sound file gives the single row "ok"; otherwise each row names a problem.
        forEach(Sql(QStringLiteral("PRAGMA main.quick_check")), [&](const Row& row) {
            const QString line = row.at(0).toString();
            if (line != QLatin1String("ok")) {
                problems << line;
            }
        });
    } catch (const Error& e) {
        // Damage can be bad enough to stop the check itself, and then counts as a problem found. A
        // busy file or a cancelled check says nothing about damage and is passed on.
        if (e.number() != ErrDatabaseCorrupt) {
            throw;
        }
        problems << e.description();
    }
    if (!problems.isEmpty()) {
        throw Error(ErrDatabaseCorrupt,
                    QStringLiteral("The database file %1 is damaged: %2")
                        .arg(QFileInfo(m_path).fileName(), problems.join(QStringLiteral("; ")).left(400)));
    }
}

void Connection::attachLinks() {
    if (!hasTable(QString::fromLatin1(LinksTable))) {
        return;
    }
    // links() returns a finished list, so no SELECT is still open while the files are attached.
    for (const Link& link : links()) {
        const QString target = sys::resolveCaseBlind(link.path);
        // Tested ahead of ATTACH so that the message can name both the link and the file that
        // holds it.
        if (!QFileInfo(target).isFile()) {
            throw Error(
                ErrDatabaseMissing,
                QStringLiteral("The linked database file %1 of %2 does not exist.").arg(link.path, m_path));
        }
        // An attached file follows the mode of its main file; a read-only connection cannot write
        // through a link.
        if (m_readOnly) {
            attachForReading(link.alias, target);
        } else {
            execute(
                Sql(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(link.alias), {uriFor(target, false)}));
        }
    }
}

void Connection::attachForReading(const QString& alias, const QString& path) {
    // A read-only attachment cannot roll back a journal left beside its file either.
    if (QFileInfo::exists(path + QStringLiteral("-journal"))) {
        try {
            rollBackLeftJournal(path);
        } catch (const SQLite::Exception&) {
            // Reported as the file's own failure when it is read.
        }
    }
    execute(Sql(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(alias), {uriFor(path, true)}));
}

std::vector<Connection::Link> Connection::links() {
    std::vector<Link> result;
    if (!hasTable(QString::fromLatin1(LinksTable))) {
        return result;
    }
    // In the order of recording. Recording an alias again replaces its row, which gives it a new
    // rowid behind the others.
    for (const Row& r :
         rows(Sql(QStringLiteral("SELECT ALIAS, PATH FROM %1 ORDER BY rowid").arg(LinksTable)))) {
        result.push_back({r.text(QStringLiteral("ALIAS")), r.text(QStringLiteral("PATH"))});
    }
    return result;
}

void Connection::addLink(const QString& alias, const QString& path) {
    for (QChar c : alias) {
        // The alias is set into ATTACH and DETACH as a quoted name and not as a parameter, so a
        // quote in it would break the statement.
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) {
            throw Error(ErrDatabase,
                        QStringLiteral("A link name holds letters, digits and _ only: %1").arg(alias));
        }
    }
    executeScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ALIAS TEXT PRIMARY KEY COLLATE NOCASE, PATH TEXT)")
            .arg(LinksTable));
    // An alias already attached, in whatever case, is detached first, since SQLite refuses a
    // second file under the same name. rows() has read the whole list before the loop, so no
    // statement is open on it when DETACH runs.
    for (const Row& r : rows(Sql("PRAGMA database_list"))) {
        if (r.text(QStringLiteral("name")).compare(alias, Qt::CaseInsensitive) == 0) {
            execute(Sql(QStringLiteral("DETACH DATABASE \"%1\"").arg(alias)));
        }
    }
    execute(Sql(QStringLiteral("INSERT OR REPLACE INTO %1 (ALIAS, PATH) VALUES (?, ?)").arg(LinksTable),
                {alias, QFileInfo(path).absoluteFilePath()}));
    const QString target = sys::resolveCaseBlind(path);
    if (!QFileInfo(target).isFile()) {
        throw Error(ErrDatabaseMissing,
                    QStringLiteral("The linked database file %1 does not exist.").arg(path));
    }
    execute(Sql(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(alias), {uriFor(target, m_readOnly)}));
}

bool Connection::isLinksTable(const QString& name) {
    return name.compare(QLatin1String(LinksTable), Qt::CaseInsensitive) == 0;
}

void Connection::recordLinks(const QString& path, const std::vector<Link>& links) {
    // Opened without attaching, so links can be recorded even while the files they name, or those
    // of older links, are not there.
    auto connection = open(path, OpenMode::ReadWrite, Links::Leave);
    // Declared after the connection and so destroyed before it, which a rollback needs. If one
    // link fails, none of them is recorded.
    Transaction transaction(*connection);
    connection->execute(
        Sql(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ALIAS TEXT PRIMARY KEY COLLATE NOCASE, PATH TEXT)")
                .arg(LinksTable)));
    for (const Link& link : links) {
        connection->execute(
            Sql(QStringLiteral("INSERT OR REPLACE INTO %1 (ALIAS, PATH) VALUES (?, ?)").arg(LinksTable),
                {link.alias, QFileInfo(link.path).absoluteFilePath()}));
    }
    transaction.commit();
}

void Connection::removeLink(const QString& alias) {
    if (!hasTable(QString::fromLatin1(LinksTable))) {
        return;
    }
    // ALIAS compares without regard to case, like the test in the loop below, so "plant" removes
    // the link PLANT.
    execute(Sql(QStringLiteral("DELETE FROM %1 WHERE ALIAS = ?").arg(LinksTable), {alias}));
    for (const Row& r : rows(Sql("PRAGMA database_list"))) {
        if (r.text(QStringLiteral("name")).compare(alias, Qt::CaseInsensitive) == 0) {
            // Reached if the link is attached at present; a link that is merely recorded just
            // loses its row.
            execute(Sql(QStringLiteral("DETACH DATABASE \"%1\"").arg(alias)));
        }
    }
}

}  // namespace zv::db
