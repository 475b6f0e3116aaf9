#pragma once
// The SQL that requests carry: which database a data source and connection text name, and the
// check that the text is one read-only SELECT before it runs on a read-only connection.

#include "mapdesk/requests/map_settings.h"
#include "platform/db/database.h"

#include <QString>

namespace zv::mapdesk {

// "DATABASE='/srv/data/Zivavid.mdb'" names the file; "DATABASE='/srv/data/'" the folder, and the
// data source gives the name ("MS Access Zivavid" Zivavid.mdb, "... - Working" RouteWrk.mdb). A
// bare path (as in Runs.txt) counts as the inside of DATABASE='...'. Names match without regard
// to case. Throws zv::Error for an unknown data source, and for a database that is not one of the
// installation's own (ErrPermissionDenied).
QString databaseOfConnection(const MapSettings& installation, const QString& dataSource,
                             const QString& connectionText);

// The statement without a trailing ";" when it is one SELECT; empty with `why` set otherwise.
// Quotes, bracketed names and comments are honoured, so a ";" inside a literal is no break.
QString singleSelectStatement(const QString& sql, QString* why = nullptr);

// How far one selection may go: the map answers requests one at a time on its window's thread, so an
// endless or enormous SELECT would freeze it and hold every later request.
struct SelectionBounds {
    qint64 bytes = qint64(1) << 30;  // of the values read, counted roughly
    int milliseconds = 120000;
};

// Runs one SELECT afresh on a read-only connection and returns every row in order. Throws
// zv::Error for SQL that is not one SELECT, when the database cannot be read, and when the
// selection passes its bounds (ErrDatabaseTimeLimit).
db::Rows readSelection(const MapSettings& installation, const QString& dataSource,
                       const QString& connectionText, const QString& sql, const SelectionBounds& bounds = {});

}  // namespace zv::mapdesk
