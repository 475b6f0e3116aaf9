#pragma once
// One database file and its file-level maintenance: open, close, compact, repair, empty, and the
// questions about its catalogue. Every member reports its own failure in a message titled with the
// member's name ("Error: <number>. <description>") and returns 0, an empty text or false; nothing is
// thrown to the caller. The compacting and the repair leave the file whole under its own name after
// any failure.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/db/database.h"

namespace zv::dbtools {

// The object kinds of ObjectExists, ObjectsToArray and ObjectsToString.
enum ObjectType : int { Table = 0, Query = 1, Form = 2, Report = 3, Macro = 4, Module = 5, Relation = 6 };

class DbFile {
public:
    DbFile();
    ~DbFile();
    DbFile(const DbFile&) = delete;
    DbFile& operator=(const DbFile&) = delete;

    // Opens an existing file, read-write or read-only, never creating one and attaching no link. An
    // exclusive open keeps every other program out until CloseDB. The password is only remembered:
    // the files have no encryption.
    bool OpenDB(const QString& strDatabaseName, bool fExclusive, bool fReadOnly,
                const std::optional<QString>& varDatabasePassword = std::nullopt);
    // Closes the held file; does nothing when no open was asked for since the last close.
    void CloseDB();

    // Rewrites the file in place, in one atomic step (refused while another program is writing it),
    // and gives its new size in bytes; 0 after a failure, with the file as it was.
    qint64 ZevavadDatabase();
    // Rebuilds the indexes and checks the file (refused while another program is writing it, as the
    // compacting is). When it is still damaged, its schema and rows are copied into a new file that
    // replaces it only when every table was read whole (and no other program holds it open);
    // otherwise the finding is reported, the file is kept and 0 returned.
    qint64 RepairDatabase();
    // The files have no encryption: reported as an error, the file untouched, 0.
    qint64 EncryptDatabase();
    // The same as ZevavadDatabase.
    qint64 DecryptDatabase();
    // After a confirmation, empties every table whose name does not begin with "MSys" or "sqlite_",
    // all in one transaction: every table is emptied or none is. The record of the links stays.
    void EmptyAllTables();

    db::Connection* Database() const { return m_db.get(); }
    QString DatabasePassword() const { return m_password.value_or(QString()); }
    bool OpenExclusive() const { return m_exclusive; }
    bool OpenReadOnly() const { return m_readOnly; }
    int LastErrorNumber() const { return m_lastErrorNumber; }
    QString LastErrorDescription() const { return m_lastErrorDescription; }
    // The file name with its extension, and its folder with a trailing separator.
    QString Name();
    QString Path();
    // The version of the database library.
    QString Version();
    // The file format has no application version and holds no forms.
    QString FormatVersion() const { return {}; }
    bool HoldsForms() const { return false; }

    // Catalogue: counts. Forms, reports, macros and modules are always none.
    int GetFormCount();
    int GetMacroCount();
    int GetModuleCount();
    int GetReportCount();
    int GetDatabaseIndexCount();
    int GetObjectCount();
    int GetQueryCount(bool fRefresh = false);
    int GetRelationCount(bool fRefresh = false);
    int GetTableCount(bool fRefresh = false);
    int GetTableIndexCount(const QString& strTableName);
    QString GetQueryType(const QString& strQuery);
    static bool IsValidObjectName(const QString& strName);
    bool ObjectExists(int eType, const QString& strName);

    // Catalogue: name lists. ToArray replaces the list; ToString appends to the text, with the
    // delimiter between names only. Both return the number of names, 0 after a failure.
    int IndexFieldsToArray(const QString& strTable, const QString& strIndex, QStringList& astrIn);
    int IndexFieldsToString(const QString& strTable, const QString& strIndex, QString& strIn,
                            const QString& chrDelimit);
    int QueryFieldsToArray(const QString& strQuery, QStringList& astrIn, bool fTypeInfo = false);
    int QueryFieldsToString(const QString& strQuery, QString& strIn, const QString& chrDelimit,
                            bool fTypeInfo = false);
    int QueryParametersToArray(const QString& strQuery, QStringList& astrIn);
    int QueryParametersToString(const QString& strQuery, QString& strIn, const QString& chrDelimit);
    int RelationFieldsToArray(const QString& strRelation, QStringList& astrIn);
    int RelationFieldsToString(const QString& strRelation, QString& strIn, const QString& chrDelimit);
    int TableFieldsToArray(const QString& strTable, QStringList& astrIn, bool fTypeInfo = false);
    int TableFieldsToString(const QString& strTable, QString& strIn, const QString& chrDelimit,
                            bool fTypeInfo = false);
    int TableIndexesToArray(const QString& strTable, QStringList& astrIn);
    int TableIndexesToString(const QString& strTable, QString& strIn, const QString& chrDelimit);
    int ObjectsToArray(int eType, QStringList& astrIn);
    int ObjectsToString(int eType, QString& strIn, const QString& chrDelimit);

private:
    // Runs `body` under the member's error report; false when it failed.
    bool guarded(const char* member, const std::function<void()>& body);
    db::Connection& held() const;
    bool reopen();
    int toArray(const char* member, const std::function<QStringList()>& names, QStringList& out);
    int toString(const char* member, const std::function<QStringList()>& names, QString& out,
                 const QString& delimiter);

    std::unique_ptr<db::Connection> m_db;
    QString m_fileName;
    bool m_openFlag = false;
    bool m_exclusive = false;
    bool m_readOnly = false;
    std::optional<QString> m_password;
    bool m_reopenExclusive = false;
    bool m_reopenReadOnly = false;
    int m_lastErrorNumber = 0;
    QString m_lastErrorDescription;
};

// One maintenance step on one file, as the programs run it: open (shared, read-write), the step,
// close. True when the step gave a size; every failure has shown its own report.
bool maintainFile(DbFile& file, const QString& path, qint64 (DbFile::*step)());

}  // namespace zv::dbtools
