/*
 * Runs SQL text that arrives with a request, within limits, and returns its rows. readSelection
 * first has singleSelectStatement reduce the text to one SELECT, then has databaseOfConnection
 * turn the data source and connection text into a path, and only then opens that file read-only.
 * The path must be one of the two databases in the installation's folders. Rows are gathered under
 * a limit on time and a rough limit on size, and problems are raised as zv::Error.
 */
#include "mapdesk/requests/data_source.h"

#include "platform/system/error.h"
#include "platform/system/files.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace zv::mapdesk {

namespace {

QString databaseFileOfSource(const QString& dataSource) {
    // simplified() trims the name and folds inner runs of blanks to one, so "MS  Access Zivavid"
    // still matches.
    const QString source = dataSource.simplified();
    if (source.compare(u"MS Access Zivavid", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Zivavid.mdb");
    }
    if (source.compare(u"MS Access Zivavid - Working", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("RouteWrk.mdb");
    }
    throw Error(ErrDatabaseMissing, QStringLiteral("Unknown data source: %1").arg(dataSource));
}

}  // namespace

QString databaseOfConnection(const MapSettings& installation, const QString& dataSource,
                             const QString& connectionText) {
    // Done first, so an unknown data source is refused even when the connection text names a
    // complete file.
    const QString fileName = databaseFileOfSource(dataSource);
    static const QRegularExpression quoted(QStringLiteral(R"(DATABASE\s*=\s*'([^']*)')"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = quoted.match(connectionText);
    // Without a DATABASE='...' part the whole text is taken as the path.
    QString path = match.hasMatch() ? match.captured(1) : connectionText.trimmed();
    path = sys::normalizeSeparators(path);
    if (path.isEmpty()) {
        throw Error(ErrDatabaseMissing, QStringLiteral("No database named in: %1").arg(connectionText));
    }
    // The data source supplies the name just for folders: "/srv/data/" with "MS Access Zivavid"
    // becomes "/srv/data/Zivavid.mdb". A path to a file keeps its own name.
    if (path.endsWith(u'/') || QFileInfo(sys::resolveCaseBlind(path)).isDir()) {
        path = sys::joinPath(path, fileName);
    }
    path = sys::resolveCaseBlind(path);
    // Only the installation's own two databases, whatever the text names.
    const QString real = QFileInfo(path).canonicalFilePath();
    for (const QString& own :
         {sys::joinPath(installation.dataFolder.trimmed(), QStringLiteral("Zivavid.mdb")),
          sys::joinPath(installation.programFolder.trimmed(), QStringLiteral("RouteWrk.mdb"))}) {
        const QString ownReal =
            QFileInfo(sys::resolveCaseBlind(sys::normalizeSeparators(own))).canonicalFilePath();
        // canonicalFilePath follows links and gives an empty string for a file that does not
        // exist. Without the isEmpty test a missing file would equal a missing own database. As it
        // is, a missing file ends in the permission error below.
        if (!real.isEmpty() && real == ownReal) {
            return path;
        }
    }
    throw Error(ErrPermissionDenied,
                QStringLiteral("The database %1 is not one of this map's installation").arg(path));
}

// Scans once from the left and jumps over quoted parts and comments, so the first ";" it meets is
// a real end of statement. "SELECT 'a;b';" is cut at the second ";" and gives "SELECT 'a;b'".
QString singleSelectStatement(const QString& sql, QString* why) {
    auto refuse = [why](const QString& reason) {
        if (why != nullptr) {
            *why = reason;
        }
        return QString();
    };
    // Find the first ";" outside literals, names and comments; only blanks and comments may follow.
    qsizetype end = -1;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n && end < 0; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            // A doubled quote needs no special case: in 'it''s' the first literal ends after "it"
            // and the next character opens another.
            while (i < n && sql[i] != close) {
                ++i;
            }
            if (i >= n) {
                return refuse(QStringLiteral("The SQL has an unclosed quote"));
            }
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') {
                ++i;
            }
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (close < 0) {
                return refuse(QStringLiteral("The SQL has an unclosed comment"));
            }
            // Leaves i on the "/" of the closing mark; the loop's own ++i then steps past it.
            i = close + 1;
        } else if (c == u';') {
            end = i;
        }
    }
    QString statement = end < 0 ? sql : sql.left(end);
    if (end >= 0) {
        QString rest = sql.mid(end + 1);
        static const QRegularExpression comments(QStringLiteral(R"(--[^\n]*|/\*.*?\*/)"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        rest.remove(comments);
        if (!rest.trimmed().isEmpty()) {
            return refuse(QStringLiteral("The SQL holds more than one statement"));
        }
    }
    // Opening brackets may precede SELECT, as in "((SELECT", and \b turns away longer words such
    // as SELECTED.
    static const QRegularExpression leadingSelect(QStringLiteral(R"(^\s*(\(\s*)*SELECT\b)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    if (!leadingSelect.match(statement).hasMatch()) {
        return refuse(QStringLiteral("The SQL is not a SELECT"));
    }
    return statement.trimmed();
}

db::Rows readSelection(const MapSettings& installation, const QString& dataSource,
                       const QString& connectionText, const QString& sql, const SelectionBounds& bounds) {
    QString why;
    const QString statement = singleSelectStatement(sql, &why);
    // An accepted statement holds at least the word SELECT, so an empty one can only mean a
    // refusal, and why is set.
    if (statement.isEmpty()) {
        throw Error(ErrDatabase, why);
    }
    const QString path = databaseOfConnection(installation, dataSource, connectionText);
    // Opened per request and closed before the reply, so no read outlives it.
    auto connection = db::Connection::open(path, db::OpenMode::ReadOnly);
    connection->setStatementTimeLimitMs(bounds.milliseconds);
    db::Rows rows;
    qint64 bytes = 0;
    try {
        connection->forEach(db::Sql(statement), [&](const db::Row& row) {
            bytes += row.approximateBytes();
            // Checked before the row is kept, so the row that passes the limit is not stored. The
            // default of 1 << 30 bytes shows as 1024 MB in the message.
            if (bytes > bounds.bytes) {
                throw Error(ErrDatabaseTimeLimit,
                            QStringLiteral("The selection passed %1 MB after %2 rows: %3")
                                .arg(bounds.bytes >> 20)
                                .arg(rows.size())
                                .arg(statement.left(200)));
            }
            rows.push_back(row);
        });
    } catch (const Error& e) {
        // Both limits share one error number, and bytes tells them apart. Above the limit it is
        // the error thrown in the callback, which already has its text; otherwise the statement
        // ran out of time and gets the message below.
        if (e.number() != ErrDatabaseTimeLimit || bytes > bounds.bytes) {
            throw;
        }
        throw Error(ErrDatabaseTimeLimit, QStringLiteral("The selection ran longer than %1 seconds: %2")
                                              .arg(bounds.milliseconds / 1000.0)
                                              .arg(statement.left(200)));
    }
    return rows;
}

}  // namespace zv::mapdesk
