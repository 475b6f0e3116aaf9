#pragma once
// The database connections of a program, opened once at start and kept for its life.

#include <QString>
#include <memory>

#include "foundation/context.h"

namespace zv {

// GetJetConnection: a new open connection to an existing database file; the caller owns it.
std::unique_ptr<db::Connection> GetJetConnection(const QString& path,
                                                 db::OpenMode mode = db::OpenMode::ReadWrite);

// OpenZivavidDatabase: opens the chosen connections in the fixed order (routing, work, trip, report
// catalogue, dead head, users and rights). Throws zv::Error naming the file that failed.
void OpenZivavidDatabase(AppContext& ctx, const Databases& which);

// The full path of each file.
QString databaseFile(const Paths& paths, Database which);

}  // namespace zv
