/*
 * Maps each database of the suite to its file in an installation folder and opens the wanted ones
 * into the connection slots of AppContext. OpenZivavidDatabase takes the path from databaseFile
 * and the connection from GetJetConnection, slot by slot; the users and rights file is the one
 * opened read-only.
 */
#include "foundation/connections.h"

#include "platform/system/files.h"

namespace zv {

std::unique_ptr<db::Connection> GetJetConnection(const QString& path, db::OpenMode mode) {
    return db::Connection::open(path, mode);
}

QString databaseFile(const Paths& paths, Database which) {
    switch (which) {
        case Database::Zivavid:
            return sys::joinPath(paths.dataPath, QStringLiteral("zivavid.mdb"));
        case Database::Work:
            return sys::joinPath(paths.progPath, QStringLiteral("RouteWrk.mdb"));
        case Database::Trip:
            return sys::joinPath(paths.productPath, QStringLiteral("trip.mdb"));
        case Database::Report:
            return sys::joinPath(paths.dataPath, QStringLiteral("QORRpt.mdb"));
        case Database::DeadHead:
            return sys::joinPath(paths.dataPath, QStringLiteral("DEADCROSS.mdb"));
        case Database::Security:
            return sys::joinPath(paths.productPath, QStringLiteral("VOSTREL.mdb"));
    }
    return {};
}

void OpenZivavidDatabase(AppContext& ctx, const Databases& which) {
    const auto open = [&](bool wanted, Database db, std::unique_ptr<db::Connection>& slot,
                          db::OpenMode mode = db::OpenMode::ReadWrite) {
        // A slot that already holds a connection is left as it is, so a second call opens just
        // what is still closed. When an open throws, the slots filled before it stay open and the
        // later ones are not tried.
        if (wanted && !slot) {
            slot = GetJetConnection(databaseFile(ctx.paths, db), mode);
        }
    };
    open(which.zivavid, Database::Zivavid, ctx.zivavid);
    open(which.work, Database::Work, ctx.work);
    open(which.trip, Database::Trip, ctx.trip);
    open(which.report, Database::Report, ctx.report);
    open(which.deadHead, Database::DeadHead, ctx.deadHead);
    // The suite only reads the users and rights.
    open(which.security, Database::Security, ctx.security, db::OpenMode::ReadOnly);
}

}  // namespace zv
