#pragma once
// What a database file holds, read from its schema: tables, views (the saved queries), fields,
// indexes and relations (foreign keys). Names are matched without regard to case.

#include <QString>
#include <QStringList>
#include <vector>

namespace zv::db {
class Connection;
}

namespace zv::dbtools {

struct FieldInfo {
    QString name;
    int typeCode = 10;
};

struct IndexInfo {
    QString name;  // "PrimaryKey" for the primary key
    QStringList fields;
};

struct RelationInfo {
    QString name;  // "<table>_fk<n>"
    QStringList fields;
};

// Rules.
// The type code of a declared column type: yes/no 1, 16-bit 3, 32-bit 4, single 6, double 7, date 8,
// text 10, long binary 11, memo 12.
int fieldTypeCode(const QString& declaredType);
// The name of a saved query's type code, "Select" for 0, "Undefined" for a code it does not know.
QString queryTypeName(int code);
// A name the catalogue accepts: 1 to 64 characters, not beginning with "=" or a blank, and without a
// control character, "`", "[", "]", "." or "!".
bool isValidObjectName(const QString& name);
// True for the names EmptyAllTables and the index count pass over: "MSys..." (case counts) and
// "sqlite_..." (the database's own).
bool isSystemTableName(const QString& name);

// Store. Each throws zv::Error (ErrDatabase with "... not found") for a name the file does not hold.
QStringList tableNames(db::Connection& db);  // system tables too, in schema order
QStringList viewNames(db::Connection& db);
std::vector<FieldInfo> fieldsOf(db::Connection& db, const QString& tableOrView);
std::vector<IndexInfo> indexesOf(db::Connection& db, const QString& table);
std::vector<RelationInfo> relationsOf(db::Connection& db);
// The name as the schema holds it, or "" when there is no such table or view.
QString schemaName(db::Connection& db, const QString& name, const QString& type);

}  // namespace zv::dbtools
