/*
 * Checks two typed database paths and then points the installation at them, in two calls that
 * belong in that order. checkAttach turns the typed text into whole paths or into a refusal to
 * show; attachDatabases takes those paths and changes the link records, route.ini and the data
 * source. Both walk the Relinks table, the first to look for tables standing where a link belongs,
 * the second to read each table through its new link. The settings files are written last, so a
 * failure has only the links to put back.
 */
#include "dbtools/attach/attach_store.h"

#include <QFileInfo>

#include "dbtools/shared/shared_files.h"
#include "foundation/connections.h"
#include "foundation/settings.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"

namespace zv::dbtools {
namespace {

// Which database holds the link and which one it leads to. The work database links to both shared
// files, the routing database only to the field-trip file.
enum class Linked { WorkToTrip, WorkToRouting, RoutingToTrip };

// One table reached through a link. The name serves twice: it must be free in the database that
// holds the link, and it must exist in the one the link leads to.
struct Relink {
    Linked link;
    const char* table;
    const char* status;
};

// The link aliases, as the installation records them.
constexpr const char* TripAlias = "trip";
constexpr const char* RoutingAlias = "zivavid";

// The status texts appear in this order. EMPLOYEE, VEHICLE and FLEETKIND stand here twice because
// the work and routing databases each have their own link to them; a table added for both needs
// two rows.
constexpr Relink Relinks[] = {
    {Linked::WorkToTrip, "EMPLOYEE", "Relinking work db to Field Trip Employee table."},
    {Linked::WorkToTrip, "VEHICLE", "Relinking work db to Field Trip Vehicle table."},
    {Linked::WorkToTrip, "FLEETKIND", "Relinking work db to Field Trip Vehicle Type table."},
    {Linked::WorkToRouting, "STUDENT", "Relinking work db to Student table."},
    {Linked::WorkToRouting, "SCHOOL", "Relinking work db to School table."},
    {Linked::WorkToRouting, "STOP", "Relinking work db to Stop table."},
    {Linked::WorkToRouting, "STOP_RIDEKIND", "Relinking work db to Stop Ridekind table."},
    {Linked::RoutingToTrip, "EMPLOYEE", "Relinking routing db to Field Trip Employee table."},
    {Linked::RoutingToTrip, "VEHICLE", "Relinking routing db to Field Trip Vehicle table."},
    {Linked::RoutingToTrip, "FLEETKIND", "Relinking routing db to Field Trip Vehicle Type table."},
};

// `which` goes into the title; in the text, `box` fills both places of %1 and `file` both places
// of %2.
Refusal missingFile(const char* which, const char* file, const char* box) {
    return {QStringLiteral("Can't Find %1 Database").arg(QString::fromLatin1(which)),
            QStringLiteral(
                "Oops, can't find the Q.O.R. %1 Database (%2) file.  Try to use the Browse button next to "
                "the %1 Database Path to locate the file %2.  Please try again.")
                .arg(QString::fromLatin1(box), QString::fromLatin1(file))};
}

// A table of the file's own where a link of that name belongs: left alone, and the attach refused.
std::optional<Refusal> ownTableWhereLinkBelongs(const QString& path, const QString& role, Linked first,
                                                Linked second) {
    // Opening for writing makes a database that can't be written a refusal here, before
    // attachDatabases tries to record links in it.
    try {
        auto db = db::Connection::open(path, db::OpenMode::ReadWrite, db::Links::Leave);
        for (const Relink& r : Relinks) {
            // A caller with one kind of link passes it as both `first` and `second`. The query
            // looks in main, the file's own schema, and without regard to case, so a table named
            // Employee counts as EMPLOYEE. SQLite finds an unqualified name in main before an
            // attached database, so such a table would hide the linked one. No row gives a null
            // scalar, which means the name is free.
            if ((r.link == first || r.link == second) &&
                !db
                     ->scalar(db::Sql(
                         "SELECT 1 FROM main.sqlite_master WHERE type IN ('table', 'view') AND name = ? "
                         "COLLATE NOCASE",
                         {QString::fromLatin1(r.table)}))
                     .isNull()) {
                return Refusal{
                    QStringLiteral("Table In The Way"),
                    QStringLiteral("Oops, the %1 %2 holds a table of its own named %3, where the link to "
                                   "that table belongs.  The table was left as it was, and nothing was "
                                   "attached.")
                        .arg(role, path, QString::fromLatin1(r.table))};
            }
        }
    } catch (const Error& e) {
        return Refusal{QStringLiteral("Can't Open %1").arg(role), e.description()};
    }
    return std::nullopt;
}

// The folder ends in a slash: /data/qor/Trip.mdb gives /data/qor/.
QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

}  // namespace

// The first check that fails ends the call, with the cheap tests of names ahead of those that open
// a database. `paths` is assigned only at the very end, so after a refusal it still holds what the
// caller put in.
std::optional<Refusal> checkAttach(const Paths& current, const QString& tripTyped,
                                   const QString& routingTyped, AttachPaths& paths) {
    // Whole paths, naming the files on disk whatever the case in which they were typed.
    const auto wholePath = [](const QString& typed) {
        // A blank box stays an empty path, whose empty file name then fails the name test, so the
        // person hears of a wrong name and not of a missing file. A relative path is taken from
        // the current folder.
        return typed.trimmed().isEmpty()
                   ? QString()
                   : sys::resolveCaseBlind(QFileInfo(typed.trimmed()).absoluteFilePath());
    };
    const QString trip = wholePath(tripTyped);
    const QString routing = wholePath(routingTyped);
    // Only the last part of the path counts, in any case: trip.mdb and TRIP.MDB pass, Trip2.mdb
    // does not.
    if (QFileInfo(trip).fileName().toUpper() != QLatin1String("TRIP.MDB")) {
        return Refusal{
            QStringLiteral("Wrong Field Trip Database File Name"),
            QStringLiteral("Sorry, you did not point to the file Trip.mdb which is the only valid field trip "
                           "database used by Q.O.R. Zivavid please try again.")};
    }
    if (QFileInfo(routing).fileName().toUpper() != QLatin1String("ZIVAVID.MDB")) {
        return Refusal{
            QStringLiteral("Wrong Zivavid Database File Name"),
            QStringLiteral("Sorry, you did not point to the file Zivavid.mdb which is the only valid routing "
                           "database used by Q.O.R. Zivavid please try again.")};
    }
    // A folder that happens to be named Trip.mdb is refused here too, since isFile is false for
    // it.
    if (!QFileInfo(trip).isFile()) {
        return missingFile("Field Trip", "Trip.mdb", "Field Trip");
    }
    if (!QFileInfo(routing).isFile()) {
        return missingFile("Zivavid", "Zivavid.mdb", "Zivavid");
    }
    // checkSharedFile reports by throwing; its text is turned into a refusal under the title of
    // the file concerned, the field-trip file first.
    for (const auto& [path, file, title] :
         {std::tuple{trip, SharedFile::Trip, "Can't Open Field Trip Database"},
          std::tuple{routing, SharedFile::Routing, "Can't Open Zivavid Database"}}) {
        try {
            checkSharedFile(path, file);
        } catch (const Error& e) {
            return Refusal{
                QString::fromLatin1(title),
                QStringLiteral("Oops, %1  Please point to a good copy of the file.").arg(e.description())};
        }
    }
    // The work database comes from the current settings, as the person chooses only the other two.
    // It holds both kinds of link, so both sets of names must be free in it.
    if (auto refusal =
            ownTableWhereLinkBelongs(databaseFile(current, Database::Work), QStringLiteral("work database"),
                                     Linked::WorkToTrip, Linked::WorkToRouting)) {
        return refusal;
    }
    if (auto refusal = ownTableWhereLinkBelongs(routing, QStringLiteral("routing database"),
                                                Linked::RoutingToTrip, Linked::RoutingToTrip)) {
        return refusal;
    }
    paths = {trip, routing};
    return std::nullopt;
}

// Expects paths that checkAttach has passed. The order is: prepare the settings in memory,
// remember the old links, record the new ones, try them, and only then write the settings files.
void attachDatabases(const Paths& current, const AttachPaths& paths,
                     const std::function<void(const QString&)>& status) {
    const QString work = databaseFile(current, Database::Work);
    const QString dataSource = dataSourcePath(current.configDir, QString::fromLatin1(RoutingDataSource));
    std::vector<db::Connection::Link> workLinks;
    std::vector<db::Connection::Link> routingLinks;
    bool linksWritten = false;
    try {
        // The new settings first, whole, so that one that cannot be written stops the attach before
        // anything is changed.
        sys::IniFile settings = sys::IniFile::load(current.iniFile);
        settings.setValue(QStringLiteral("AppPaths"), QStringLiteral("QORpath"), folderOf(paths.trip));
        settings.setValue(QStringLiteral("AppPaths"), QStringLiteral("datapath"), folderOf(paths.routing));
        // An existing data source is loaded so that DBQ is set among its other values; a missing
        // one starts empty.
        sys::IniFile odbc =
            QFileInfo(dataSource).isFile() ? sys::IniFile::load(dataSource) : sys::IniFile::empty(dataSource);
        odbc.setValue(QStringLiteral("ODBC"), QStringLiteral("DBQ"), paths.routing);

        // The old links of both databases are read before either is changed, for the catch below
        // to put back. If a read fails, linksWritten is still false and there is nothing to
        // restore.
        workLinks = db::Connection::open(work, db::OpenMode::ReadOnly, db::Links::Leave)->links();
        routingLinks = db::Connection::open(paths.routing, db::OpenMode::ReadOnly, db::Links::Leave)->links();
        // Set before the first write, not after the second: if the work database has its new links
        // and the routing database then fails, the restore must still run.
        linksWritten = true;
        db::Connection::recordLinks(work, {{QString::fromLatin1(TripAlias), paths.trip},
                                           {QString::fromLatin1(RoutingAlias), paths.routing}});
        db::Connection::recordLinks(paths.routing, {{QString::fromLatin1(TripAlias), paths.trip}});

        // Each linked table is then read through its link, as the programs will read it.
        {
            // Opened after the links were recorded, so that the new ones are tried. The inner
            // block ends both connections before the settings are written.
            auto workDb = db::Connection::open(work, db::OpenMode::ReadOnly);
            auto routingDb = db::Connection::open(paths.routing, db::OpenMode::ReadOnly);
            for (const Relink& r : Relinks) {
                status(QString::fromLatin1(r.status));
                db::Connection& db = r.link == Linked::RoutingToTrip ? *routingDb : *workDb;
                const char* alias = r.link == Linked::WorkToRouting ? RoutingAlias : TripAlias;
                // WHERE 0 lets no row through, so nothing is counted, yet SQLite must find the
                // table to prepare the query, and a missing one throws. The STOP row, for example,
                // runs SELECT count(*) FROM "zivavid"."STOP" WHERE 0 on the work database.
                db.scalar(db::Sql(QStringLiteral("SELECT count(*) FROM \"%1\".\"%2\" WHERE 0")
                                      .arg(QString::fromLatin1(alias), QString::fromLatin1(r.table))));
            }
        }

        // route.ini and the data source in one step: a kill leaves both naming the old files or both
        // the new ones.
        writeSettingsTogether(current.configDir, {{current.iniFile, settings.text().toUtf8()},
                                                  {dataSource, odbc.text().toUtf8()}});
    } catch (const Error& e) {
        if (linksWritten) {
            try {
                db::Connection::recordLinks(work, workLinks);
                db::Connection::recordLinks(paths.routing, routingLinks);
            } catch (const Error&) {
                // Reported below: the attach did not work.
            }
        }
        // The first failure's number and text go on to the caller, even when putting the links
        // back threw an error of its own.
        throw Error(e.number(),
                    QStringLiteral("%1\n\nNothing was attached; the settings were left as they were.")
                        .arg(e.description()));
    }
}

}  // namespace zv::dbtools
