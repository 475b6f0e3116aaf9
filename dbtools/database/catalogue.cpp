#include "dbtools/database/catalogue.h"

#include "platform/db/database.h"
#include "platform/system/error.h"

namespace zv::dbtools {
namespace {

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

[[noreturn]] void notFound(const QString& kind, const QString& name) {
    throw Error(ErrDatabase, QStringLiteral("The %1 %2 was not found in this database.").arg(kind, name));
}

QString existing(db::Connection& db, const QString& name, const QString& type, const QString& kind) {
    const QString found = schemaName(db, name, type);
    if (found.isEmpty()) {
        notFound(kind, name);
    }
    return found;
}

}  // namespace

// The tests look for parts of the type name, so their order decides. SMALLINT also contains INT
// and must give 3 before the general INT test gives 4, and FLOAT4 must be met before FLOA.
// VARCHAR(50) matches nothing and falls through to 10, as does an empty type.
int fieldTypeCode(const QString& declaredType) {
    const QString t = declaredType.trimmed().toUpper();
    const auto has = [&](const char* part) { return t.contains(QLatin1String(part)); };
    if (has("BOOL") || has("YESNO") || t == QLatin1String("BIT")) {
        return 1;
    }
    if (has("SMALLINT") || has("TINYINT") || has("INT2")) {
        return 3;
    }
    if (has("INT")) {
        return 4;
    }
    if (has("SINGLE") || has("FLOAT4")) {
        return 6;
    }
    if (has("REAL") || has("FLOA") || has("DOUB") || has("NUMERIC") || has("DECIMAL")) {
        return 7;
    }
    if (has("DATE") || has("TIME")) {
        return 8;
    }
    if (has("MEMO") || has("CLOB") || has("LONGTEXT")) {
        return 12;
    }
    if (has("BLOB") || has("BINARY")) {
        return 11;
    }
    return 10;
}

QString queryTypeName(int code) {
    switch (code) {
        case 0:
            return QStringLiteral("Select");
        case 16:
            return QStringLiteral("Crosstab");
        case 32:
            return QStringLiteral("Delete");
        case 48:
            return QStringLiteral("Update");
        case 64:
            return QStringLiteral("Append");
        case 80:
            return QStringLiteral("Make-table");
        case 96:
            return QStringLiteral("Data-definition");
        case 112:
            return QStringLiteral("Pass-through");
        case 128:
            return QStringLiteral("Union");
        case 240:
            return QStringLiteral("Action");
        default:
            return QStringLiteral("Undefined");
    }
}

bool isValidObjectName(const QString& name) {
    // The size counts UTF-16 units, so a character outside the basic plane uses two of the 64.
    if (name.isEmpty() || name.size() > 64 || name.front() == QLatin1Char('=') ||
        name.front() == QLatin1Char(' ')) {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 32 || QStringLiteral("`[].!").contains(c)) {
            return false;
        }
    }
    return true;
}

bool isSystemTableName(const QString& name) {
    return name.startsWith(QLatin1String("MSys")) ||
           name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// Name and type are bound as values and need no quoting. NOCASE folds only the ASCII letters, so
// an accented letter must be given in its stored case.
QString schemaName(db::Connection& db, const QString& name, const QString& type) {
    return db
        .scalar(db::Sql("SELECT name FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE",
                        {type, name}))
        .toString();
}

QStringList tableNames(db::Connection& db) {
    QStringList names;
    for (const db::Row& r : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid")) {
        names << r.text(QStringLiteral("name"));
    }
    return names;
}

QStringList viewNames(db::Connection& db) {
    QStringList names;
    for (const db::Row& r : db.rows("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY rowid")) {
        names << r.text(QStringLiteral("name"));
    }
    return names;
}

std::vector<FieldInfo> fieldsOf(db::Connection& db, const QString& tableOrView) {
    // Tables and views share one set of names in SQLite, so at most one of the two lookups can
    // match; table_info serves both.
    QString found = schemaName(db, tableOrView, QStringLiteral("table"));
    if (found.isEmpty()) {
        found = existing(db, tableOrView, QStringLiteral("view"), QStringLiteral("table or query"));
    }
    std::vector<FieldInfo> fields;
    for (const db::Row& r : db.rows(db::Sql(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(found))))) {
        fields.push_back({r.text(QStringLiteral("name")), fieldTypeCode(r.text(QStringLiteral("type")))});
    }
    return fields;
}

std::vector<IndexInfo> indexesOf(db::Connection& db, const QString& table) {
    const QString found = existing(db, table, QStringLiteral("table"), QStringLiteral("table"));
    std::vector<IndexInfo> indexes;
    bool hasPrimaryIndex = false;
    for (const db::Row& r : db.rows(db::Sql(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(found))))) {
        IndexInfo index;
        const bool primary = r.text(QStringLiteral("origin")) == QLatin1String("pk");
        hasPrimaryIndex = hasPrimaryIndex || primary;
        // The index behind a PRIMARY KEY clause has an automatic name, which is replaced for the
        // caller; index_info below still has to be asked with the real one.
        index.name = primary ? QStringLiteral("PrimaryKey") : r.text(QStringLiteral("name"));
        for (const db::Row& c : db.rows(db::Sql(
                 QStringLiteral("PRAGMA index_info(%1)").arg(quoted(r.text(QStringLiteral("name"))))))) {
            index.fields << c.text(QStringLiteral("name"));
        }
        indexes.push_back(index);
    }
    if (!hasPrimaryIndex) {
        // An INTEGER PRIMARY KEY is the row id itself and has no index of its own.
        IndexInfo key{QStringLiteral("PrimaryKey"), {}};
        for (const db::Row& r :
             db.rows(db::Sql(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(found))))) {
            if (r.integer(QStringLiteral("pk")) > 0) {
                key.fields << r.text(QStringLiteral("name"));
            }
        }
        // A table without a primary key gets no entry. With id INTEGER PRIMARY KEY and one UNIQUE
        // column the result is two entries, PrimaryKey first.
        if (!key.fields.isEmpty()) {
            indexes.insert(indexes.begin(), key);
        }
    }
    return indexes;
}

std::vector<RelationInfo> relationsOf(db::Connection& db) {
    std::vector<RelationInfo> relations;
    for (const QString& table : tableNames(db)) {
        // A key over several columns arrives as consecutive rows with one id, so comparing with
        // the last entry is enough to group them. For table Orders, ids 0, 0, 1 give Orders_fk0
        // with two fields and Orders_fk1 with one.
        std::vector<RelationInfo> ofTable;
        for (const db::Row& r :
             db.rows(db::Sql(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quoted(table))))) {
            const QString name = QStringLiteral("%1_fk%2").arg(table).arg(r.integer(QStringLiteral("id")));
            if (ofTable.empty() || ofTable.back().name != name) {
                ofTable.push_back({name, {}});
            }
            ofTable.back().fields << r.text(QStringLiteral("from"));
        }
        relations.insert(relations.end(), ofTable.begin(), ofTable.end());
    }
    return relations;
}

}  // namespace zv::dbtools
