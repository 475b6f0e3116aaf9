/*
 * Finds or attaches the routing file on the work connection and builds the SQL expressions that
 * clean values inside a statement. The expressions are pasted as text into larger statements and
 * repeat their argument several times, so the argument should be a plain column or another cheap
 * expression without side effects.
 */
#include "reports/preparation/work_sql.h"

#include <QFileInfo>

#include "foundation/connections.h"

namespace zv::reports {

namespace {

// The characters that QString::trimmed() takes away: the separators and the controls that space.
const char* const WhiteSpace =
    "char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, "
    "8201, 8202, 8232, 8233, 8239, 8287, 12288)";

// Used only when no link to the file is found. The attachment stays on the connection, so a later
// call finds it in the database list by its file.
const char* const PreparationSchema = "zv_routing";

// Whether two names name one file: most often they are spelt alike, and only names spelt otherwise
// are resolved on the disk.
bool sameFile(const QString& a, const QString& b) {
    if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath())
        return true;
    const QFileInfo x(a), y(b);
    // Both files must exist, because canonicalFilePath is empty for a missing file and two missing
    // files would compare as equal.
    return x.exists() && y.exists() && x.canonicalFilePath() == y.canonicalFilePath();
}

}  // namespace

QString routingSchema(AppContext& ctx) {
    const QString routing = ctx.connection(Database::Zivavid).path();
    db::Connection& work = ctx.connection(Database::Work);
    QString found;
    // The first match in the list wins; temp and databases without a file are passed over.
    work.forEach("PRAGMA database_list", [&](const db::Row& row) {
        if (found.isEmpty() && row.text("name") != QLatin1String("temp") && !row.text("file").isEmpty() &&
            sameFile(row.text("file"), routing))
            found = row.text("name");
    });
    if (!found.isEmpty())
        return found;
    // The path is bound as a parameter, so a quote in a folder name needs no escaping.
    work.execute(db::Sql(QStringLiteral("ATTACH DATABASE ? AS %1").arg(QLatin1String(PreparationSchema)),
                         {QFileInfo(routing).absoluteFilePath()}));
    return QString::fromLatin1(PreparationSchema);
}

// When the first and last characters are visible ASCII there is nothing to trim, and the long
// character list is not searched. Null fails that test and ends as ''.
QString sqlTrimmed(const QString& expr) {
    return QStringLiteral(
               "CASE WHEN unicode(%1) BETWEEN 33 AND 126 AND unicode(substr(%1, -1)) BETWEEN 33 AND 126 THEN "
               "%1 "
               "ELSE trim(ifnull(%1, ''), %2) END")
        .arg(expr, QLatin1String(WhiteSpace));
}

// White space around other text is kept: ' x ' stays as it is, while '   ' becomes ' '.
QString sqlNoNullString(const QString& expr) {
    return QStringLiteral(
               "CASE WHEN unicode(%1) BETWEEN 33 AND 126 THEN %1 WHEN trim(ifnull(%1, ''), %2) = '' THEN ' ' "
               "ELSE %1 END")
        .arg(expr, QLatin1String(WhiteSpace));
}

// A stored -1 gives 1, as any non-zero integer does.
QString sqlFlag(const QString& expr) {
    return QStringLiteral("(ifnull(CAST(%1 AS INTEGER), 0) <> 0)").arg(expr);
}

}  // namespace zv::reports
