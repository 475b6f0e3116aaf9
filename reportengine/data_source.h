#pragma once
// Where a report's rows come from. The engine knows no table: it hands the layout's query and the
// name of its data source to the caller's DataSource.

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <atomic>
#include <memory>

#include "platform/db/database.h"

namespace zv::report {

class DataSource {
public:
    virtual ~DataSource() = default;
    // Runs one query of the named source (empty name: the default source), stopping it with
    // ErrQueryTimeLimit after `timeLimitMs` (0: no limit). Throws zv::Error.
    virtual db::Rows query(const QString& sourceName, const db::Sql& sql, int timeLimitMs) = 0;
    // A report's run is a span of many queries (spans nest; see QuerySpan). Within it a source may
    // let its queries share read transactions; by the end of the outermost span none is left open.
    virtual void beginSpan() {}
    virtual void endSpan() noexcept {}
};

// The span of one report's run over its source, if it has one.
class QuerySpan {
public:
    explicit QuerySpan(DataSource* source) : m_source(source) {
        if (m_source)
            m_source->beginSpan();
    }
    ~QuerySpan() {
        if (m_source)
            m_source->endSpan();
    }
    QuerySpan(const QuerySpan&) = delete;
    QuerySpan& operator=(const QuerySpan&) = delete;

private:
    DataSource* m_source;
};

// Database files by data-source name, opened read-only on first use. Only single SELECT (or WITH)
// statements run; the read-only connection refuses every write besides. Within a span, the queries
// of a file share one read transaction for up to SharedReadMs: beginning and ending a transaction
// (taking the file's lock, looking for a journal, checking the file for changes) costs more than
// most of a layout's small queries, and a program that writes the file meanwhile waits no longer
// than that window before its commit goes through.
class SqliteDataSource final : public DataSource {
public:
    // The first source added is also the default one.
    void add(const QString& name, const QString& path);
    db::Rows query(const QString& sourceName, const db::Sql& sql, int timeLimitMs) override;
    // While the flag is set (from any thread), a query in progress stops with ErrReportCancelled.
    void setCancelFlag(std::shared_ptr<const std::atomic_bool> flag) { m_cancel = std::move(flag); }
    // A query whose rows pass this many bytes (counted roughly) stops with ErrQuerySizeLimit, so that
    // a query without end cannot fill the machine's memory before its time limit.
    void setRowBytesLimit(qint64 bytes) { m_rowBytesLimit = bytes; }
    static constexpr qint64 DefaultRowBytesLimit = qint64(1) << 30;
    void beginSpan() override { ++m_spans; }
    void endSpan() noexcept override;

    static constexpr qint64 SharedReadMs = 20;

private:
    struct Source {
        QString path;
        std::unique_ptr<db::Connection> connection;
        QElapsedTimer reading;  // since its read transaction began; invalid when none is open
    };
    static void endRead(Source& source) noexcept;
    QHash<QString, std::shared_ptr<Source>> m_sources;  // by lower-case name
    QString m_default;
    std::shared_ptr<const std::atomic_bool> m_cancel;
    qint64 m_rowBytesLimit = DefaultRowBytesLimit;
    int m_spans = 0;
};

// True when the text is one SELECT or WITH statement (a trailing ";" allowed).
bool isSingleSelect(const QString& sql);

}  // namespace zv::report
