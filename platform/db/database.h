#pragma once
// SQLite files as the suite uses them: bound statements, typed rows, nesting transactions,
// attached files that act as links, and queries that can be kept, run again and rendered as text.

#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

namespace zv::db {

// A statement and its parameters: kept as a value, run again, or rendered as one SQL text with the
// parameters as escaped literals (for the map and the report layouts).
struct Sql {
    QString text;
    QVariantList params;

    Sql() = default;
    Sql(QString sqlText, QVariantList parameters = {})
        : text(std::move(sqlText)), params(std::move(parameters)) {}
    Sql(const char* sqlText) : text(QString::fromUtf8(sqlText)) {}

    // Adds " AND <condition>" style fragments with their own parameters.
    Sql& append(const QString& fragment, const QVariantList& parameters = {});
    // The statement with each "?" replaced by its literal: 'O''HARA', 12, 1.5, NULL.
    QString render() const;
};

// The text of a literal, as render() writes it.
QString literal(const QVariant& value);

// A value read from a column as text, as Row::textAt gives it: Null is "", a real keeps 15 digits.
QString valueText(const QVariant& value);

class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> names, QVariantList values)
        : m_names(std::move(names)), m_values(std::move(values)) {}

    int size() const { return static_cast<int>(m_values.size()); }
    const QStringList& names() const;
    // Columns are found without regard to case. A missing column throws zv::Error.
    const QVariant& value(const QString& column) const;
    const QVariant& at(int index) const { return m_values.at(index); }
    // All the values, in the order of the columns (shared, not copied, when kept).
    const QVariantList& values() const { return m_values; }
    bool has(const QString& column) const { return indexOf(column) >= 0; }
    int indexOf(const QString& column) const;
    // The index of a column that must be there (a missing one throws zv::Error): the rows of one query
    // share their columns, so a long loop finds its indexes once and reads them with at().
    int requireIndex(const QString& column) const;

    bool isNull(const QString& column) const;
    QString text(const QString& column) const;    // Null -> ""
    qint64 integer(const QString& column) const;  // Null or not a number -> 0
    double real(const QString& column) const;     // Null or not a number -> 0
    bool flag(const QString& column) const;       // 1 / non-zero -> true
    // The same, by the column's index.
    QString textAt(int index) const;
    qint64 integerAt(int index) const;
    double realAt(int index) const;
    bool flagAt(int index) const { return integerAt(index) != 0; }
    bool isNullAt(int index) const { return !at(index).isValid() || at(index).isNull(); }
    std::optional<qint64> optionalInteger(const QString& column) const;
    // Roughly the memory its values hold (a slot each, and the characters or bytes of texts and
    // blobs): what a reader that keeps rows counts against its bound.
    qint64 approximateBytes() const;

private:
    std::shared_ptr<const QStringList> m_names;
    QVariantList m_values;
};

using Rows = std::vector<Row>;

enum class OpenMode { ReadWrite, ReadOnly };
// Whether opening a file also attaches the files it links to.
enum class Links { Attach, Leave };

class Connection;

// A transaction on one connection. The outermost begins IMMEDIATE; inner ones are savepoints.
// Not committed by the end of its scope, it rolls back.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Connection* m_connection;
    int m_depth;
    bool m_done = false;
};

class Connection {
public:
    // Opens an existing file; never creates one. Throws zv::Error that names the file when it is
    // missing, not a database, damaged, locked, or read-only while ReadWrite was asked for.
    // With Links::Leave the recorded links are neither attached nor checked.
    static std::unique_ptr<Connection> open(const QString& path, OpenMode mode = OpenMode::ReadWrite,
                                            Links links = Links::Attach);
    // Creates a new, empty database file (the installation's job only).
    static std::unique_ptr<Connection> create(const QString& path);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return m_path; }
    bool readOnly() const { return m_readOnly; }

    Rows rows(const Sql& sql);
    // Steps only as far as the first row.
    std::optional<Row> firstRow(const Sql& sql);
    // The first column of the first row; a Null QVariant when there is no row.
    QVariant scalar(const Sql& sql);
    // Steps through every row without collecting them.
    void forEach(const Sql& sql, const std::function<void(const Row&)>& visit);
    // Runs one statement; returns the number of rows it changed.
    int execute(const Sql& sql);
    // Runs several statements without parameters (schema scripts).
    void executeScript(const QString& script);
    qint64 lastInsertId() const;

    // Links: attached files that every connection to this file sees, recorded in the file itself.
    void addLink(const QString& alias, const QString& path);
    void removeLink(const QString& alias);
    // Attaches the file `path` as `alias` to this connection alone, for reading only, after rolling back
    // a journal that a writer killed in mid-transaction left beside it (a read-only file cannot).
    void attachForReading(const QString& alias, const QString& path);
    struct Link {
        QString alias;
        QString path;
    };
    std::vector<Link> links();
    // Records the links of the file `path` in one transaction, without attaching them: each alias
    // then names its new file (the others stay). The file is opened without its links, so that links
    // to files that are gone can be mended.
    static void recordLinks(const QString& path, const std::vector<Link>& links);
    // The table in which a file records its links: the file's own, like the database's own tables.
    static bool isLinksTable(const QString& name);
    bool hasTable(const QString& name);
    // Checks the structure of the file (not its links); throws ErrDatabaseCorrupt naming the file and the
    // damage. A damaged page that no statement reads would otherwise take writes unnoticed.
    void requireIntact();

    // Gives back the memory of the page caches of the file and its links (they fill again as needed):
    // after a large job, so that the next one does not run beside caches it never reads.
    void releaseCacheMemory();

    // Each later statement that runs longer than `ms` stops with ErrDatabaseTimeLimit; 0 lifts the limit.
    void setStatementTimeLimitMs(int ms);
    // While the flag is set (from any thread), a running statement stops with ErrDatabaseCancelled.
    void setCancelFlag(std::shared_ptr<const std::atomic_bool> flag);

    Transaction transaction() { return Transaction(*this); }
    int transactionDepth() const { return m_depth; }

    // The busy time-out of writers, in milliseconds.
    static constexpr int BusyTimeoutMs = 10000;

private:
    friend class Transaction;
    Connection(QString path, std::unique_ptr<SQLite::Database> db, bool readOnly);
    void attachLinks();
    [[noreturn]] void fail(const std::exception& e, const QString& sql) const;
    // Steps through the rows while `visit` returns true.
    void visitRows(const Sql& sql, const std::function<bool(const Row&)>& visit);

    QString m_path;
    std::unique_ptr<SQLite::Database> m_db;
    bool m_readOnly = false;
    int m_depth = 0;
    int m_timeLimitMs = 0;
    std::shared_ptr<const std::atomic_bool> m_cancel;
    void installProgressHandler();
    QElapsedTimer m_statementTimer;
    struct StatementCache;
    std::unique_ptr<StatementCache> m_cache;
};

// The version of the database library, "3.40.1".
QString libraryVersion();

// Null, empty and one blank all mean "none".
bool isNone(const QVariant& value);
inline bool isNone(const QString& value) {
    return value.trimmed().isEmpty();
}

}  // namespace zv::db
