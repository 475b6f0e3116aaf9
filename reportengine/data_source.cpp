/*
 * Runs a report's queries against database files that are known by name and opened at their first
 * query. A query passes the single-statement check, then joins or begins its file's shared read
 * transaction, and its rows are collected under a size limit. The transaction ends when its time
 * window is over, when a query fails or when the outermost span closes.
 */
#include "reportengine/data_source.h"

#include "reportengine/report_error.h"

namespace zv::report {

// Scans the text once, skipping quoted parts and comments, until a bare ";" or the end decides.
// "SELECT 1; " passes and "SELECT 1; SELECT 2" does not. A comment after the ";" also fails, since
// what follows must be blank.
bool isSingleSelect(const QString& sql) {
    const QString text = sql.trimmed();
    const QString head = text.left(6).toUpper();
    if (!head.startsWith(QStringLiteral("SELECT")) && !head.startsWith(QStringLiteral("WITH")))
        return false;
    // A ";" outside quotes and comments may only end the text.
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            // A doubled quote, as in 'it''s', closes here and opens again at the next character,
            // so the rest still counts as quoted.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            quote = c == u'[' ? QChar(u']') : c;
        } else if (c == u'-' && i + 1 < text.size() && text[i + 1] == u'-') {
            const qsizetype end = text.indexOf(u'\n', i);
            // A comment without an end hides the rest of the text, so no second statement can
            // follow.
            if (end < 0)
                return true;
            i = end;
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                return true;
            // This is the closing "/"; the loop's own step then moves past it.
            i = end + 1;
        } else if (c == u';') {
            return text.mid(i + 1).trimmed().isEmpty();
        }
    }
    return true;
}

void SqliteDataSource::add(const QString& name, const QString& path) {
    auto source = std::make_shared<Source>();
    source->path = path;
    if (m_sources.isEmpty())
        m_default = name.toLower();
    m_sources.insert(name.toLower(), source);
}

db::Rows SqliteDataSource::query(const QString& sourceName, const db::Sql& sql, int timeLimitMs) {
    const QString key = sourceName.trimmed().isEmpty() ? m_default : sourceName.toLower();
    const auto found = m_sources.find(key);
    if (found == m_sources.end())
        throw Error(ErrDataSource,
                    QStringLiteral("The report's data source \"%1\" is not known.").arg(sourceName));
    if (!isSingleSelect(sql.text))
        throw Error(
            ErrDataSource,
            QStringLiteral("A report query must be one SELECT statement: %1").arg(sql.text.left(200)));
    Source& source = **found;
    if (!source.connection)
        source.connection = db::Connection::open(source.path, db::OpenMode::ReadOnly);
    // The window is checked when a query arrives, not by a timer: a query that comes after 20 ms
    // or more ends the old transaction and begins another below.
    if (source.reading.isValid() && (m_spans == 0 || source.reading.elapsed() >= SharedReadMs))
        endRead(source);
    // The connection is kept between queries, so the limit and the flag are set again for the
    // present one.
    source.connection->setStatementTimeLimitMs(timeLimitMs);
    source.connection->setCancelFlag(m_cancel);
    try {
        if (m_spans > 0 && !source.reading.isValid()) {
            source.connection->execute(db::Sql(QStringLiteral("BEGIN")));
            source.reading.start();
        }
        db::Rows rows;
        qint64 bytes = 0;
        source.connection->forEach(sql, [&](const db::Row& row) {
            // Counted before the row is stored, so the row that passes the limit is not kept.
            bytes += row.approximateBytes();
            if (bytes > m_rowBytesLimit)
                throw Error(ErrQuerySizeLimit,
                            QStringLiteral("A query of the report read more than %1 MB of rows (%2 rows) and "
                                           "was stopped: %3")
                                .arg(m_rowBytesLimit >> 20)
                                .arg(rows.size())
                                .arg(sql.text.left(200)));
            rows.push_back(row);
        });
        return rows;
    } catch (const Error& e) {
        // Ends the shared transaction for any of these errors, before the error is translated or
        // passed on, so the next query starts afresh.
        endRead(source);
        if (e.number() == ErrDatabaseCancelled)
            throw Error(ErrReportCancelled, QStringLiteral("The report's query was cancelled."));
        if (e.number() != ErrDatabaseTimeLimit)
            throw;
        throw Error(
            ErrQueryTimeLimit,
            QStringLiteral("A query of the report ran past its time limit of %1 seconds and was stopped: %2")
                .arg(timeLimitMs / 1000.0)
                .arg(sql.text.left(200)));
    }
}

void SqliteDataSource::endSpan() noexcept {
    if (m_spans > 0 && --m_spans == 0) {
        for (const auto& source : std::as_const(m_sources))
            endRead(*source);
    }
}

void SqliteDataSource::endRead(Source& source) noexcept {
    if (!source.reading.isValid())
        return;
    // Marked as ended before COMMIT runs, so that a failing COMMIT leaves no sign of an open
    // transaction.
    source.reading.invalidate();
    try {
        source.connection->execute(db::Sql(QStringLiteral("COMMIT")));
    } catch (...) {
        // A transaction that cannot be ended must not keep the file locked: the connection goes,
        // and the next query opens the file again.
        source.connection.reset();
    }
}

}  // namespace zv::report
