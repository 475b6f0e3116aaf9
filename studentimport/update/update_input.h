#pragma once
// The update's input: Pupilsync.mdb attached to the routing connection, with its tables seen as
// LinkedPUPILSYNC and LinkedXREF_SCHOOL, and the work table Conv_UpdStus filled from it.

#include <QString>
#include <functional>
#include <optional>

#include "platform/db/database.h"

namespace zv::studentimport {

inline const QString MissingUpdateDatabaseText =
    QStringLiteral("Oops, can't find the Student Update Database (Pupilsync.mdb) file.");
inline const QString MissingUpdateDatabaseTitle = QStringLiteral("Can't Find Student Update Database");

// The progress texts of the input steps, in the order they come; the status line shows the two
// linking ones on yellow.
inline const QString OpeningRoutingText = QStringLiteral("Opening Zivavid database...");
inline const QString LinkingUpdateFileText = QStringLiteral("Linking Student Update File...");
inline const QString LinkingSchoolXrefText = QStringLiteral("Linking School Cross Reference Table...");
inline const QString FillingConversionText = QStringLiteral("Updating the Conversion table...");

// Receives each progress text as its step starts.
using StatusSink = std::function<void(const QString& text)>;

// Pupilsync.mdb of the program folder when it exists, found without regard to case.
std::optional<QString> findUpdateDatabase(const QString& progPath);

// Attaches the update database for the life of the object (never inside a transaction; attaching
// does not create a missing file). Throws zv::Error naming the file when it cannot be read, has no
// PUPILSYNC or no row in it.
class AttachedUpdateInput {
public:
    AttachedUpdateInput(db::Connection& routing, const QString& pupilsyncDb, const StatusSink& status = {});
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
void fillConversionTable(db::Connection& routing, const StatusSink& status = {});
// SchoolXRef: the download's school codes replaced, in one pass, by the cross-reference.
void mapSchoolCodes(db::Connection& routing, const AttachedUpdateInput& input);

}  // namespace zv::studentimport

namespace zv::studentimport {

// The "PROPOSED" reports' download: Conv_UpdStus filled and its school codes mapped, in one
// transaction. Throws zv::Error; then the table is as it was.
void prepareProposedDownload(db::Connection& routing, const QString& pupilsyncDb,
                             const StatusSink& status = {});

}  // namespace zv::studentimport
