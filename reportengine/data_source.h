#pragma once
// Where a report's rows come from. The engine knows no table: it hands the layout's query and the
// name of its data source to the caller's DataSource.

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
};

// Database files by data-source name, opened read-only on first use. Only single SELECT (or WITH)
// statements run; the read-only connection refuses every write besides.
class SqliteDataSource final : public DataSource {
public:
    // The first source added is also the default one.
    void add(const QString& name, const QString& path);
    db::Rows query(const QString& sourceName, const db::Sql& sql, int timeLimitMs) override;
    // While the flag is set (from any thread), a query in progress stops with ErrReportCancelled.
    void setCancelFlag(std::shared_ptr<const std::atomic_bool> flag) { m_cancel = std::move(flag); }

private:
    struct Source {
        QString path;
        std::unique_ptr<db::Connection> connection;
    };
    QHash<QString, std::shared_ptr<Source>> m_sources;  // by lower-case name
    QString m_default;
    std::shared_ptr<const std::atomic_bool> m_cancel;
};

// True when the text is one SELECT or WITH statement (a trailing ";" allowed).
bool isSingleSelect(const QString& sql);

}  // namespace zv::report
