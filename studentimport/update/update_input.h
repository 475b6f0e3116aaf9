#pragma once
// The update's input: Pupilsync.mdb attached to the routing connection, with its tables seen as
// LinkedPUPILSYNC and LinkedXREF_SCHOOL, and the work table Conv_UpdStus filled from it.

#include <QString>
#include <optional>

#include "platform/db/database.h"

namespace zv::studentimport {

inline const QString MissingUpdateDatabaseText =
    QStringLiteral("Oops, can't find the Student Update Database (Pupilsync.mdb) file.");
inline const QString MissingUpdateDatabaseTitle = QStringLiteral("Can't Find Student Update Database");

// Pupilsync.mdb of the program folder when it exists, found without regard to case.
std::optional<QString> findUpdateDatabase(const QString& progPath);

// Attaches the update database for the life of the object (never inside a transaction; attaching
// does not create a missing file). Throws zv::Error naming the file when it cannot be read, has no
// PUPILSYNC or no row in it.
class AttachedUpdateInput {
public:
    AttachedUpdateInput(db::Connection& routing, const QString& pupilsyncDb);
    ~AttachedUpdateInput();
    AttachedUpdateInput(const AttachedUpdateInput&) = delete;
    AttachedUpdateInput& operator=(const AttachedUpdateInput&) = delete;
    bool hasSchoolXref() const { return m_hasXref; }

private:
    db::Connection& m_db;
    bool m_hasXref = false;
};

// The column definitions of STUDENT, without key or defaults, text columns case-blind:
// "INT_STUID INTEGER, STUID TEXT COLLATE NOCASE, ...".
QString studentColumnDefinitions(db::Connection& routing);

// CopyTable and POPConv_UpdStus: Conv_UpdStus made anew with STUDENT's columns and filled with one
// active row per download row, its STUID trimmed. Inside the caller's transaction.
void fillConversionTable(db::Connection& routing);
// SchoolXRef: the download's school codes replaced, in one pass, by the cross-reference.
void mapSchoolCodes(db::Connection& routing, const AttachedUpdateInput& input);

}  // namespace zv::studentimport

namespace zv::studentimport {

// The "PROPOSED" reports' download: Conv_UpdStus filled and its school codes mapped, in one
// transaction. Throws zv::Error; then the table is as it was.
void prepareProposedDownload(db::Connection& routing, const QString& pupilsyncDb);

}  // namespace zv::studentimport
