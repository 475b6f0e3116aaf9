/*
 * Maps an installation's root folder to the paths of its parts, without touching the disk. One
 * table ties each database file to its name and folder; the free functions read it, and Layout
 * joins its rows to the root. Folder paths end in a slash, so callers append a file name directly.
 * Schema scripts are chosen by a separate switch, so a new database file needs a table row and a
 * case there.
 */
#include "installation/layout.h"

#include <QDir>
#include <QFileInfo>

#include "installation/schema_sql.h"
#include "platform/system/error.h"

namespace zv::install {
namespace {

// The row order is what databaseFiles() hands out, so moving a row changes the order its callers
// see.
constexpr DatabaseFileInfo Files[] = {
    {DatabaseFile::Routing, "zivavid.mdb", Folder::Data},
    {DatabaseFile::Work, "RouteWrk.mdb", Folder::Program},
    {DatabaseFile::Trip, "trip.mdb", Folder::Product},
    {DatabaseFile::ReportCatalogue, "QORRpt.mdb", Folder::Data},
    {DatabaseFile::Deadhead, "DEADCROSS.mdb", Folder::Data},
    {DatabaseFile::Users, "VOSTREL.mdb", Folder::Product},
    {DatabaseFile::StudentUpdate, "Pupilsync.mdb", Folder::Program},
};

}  // namespace

std::span<const DatabaseFileInfo> databaseFiles() {
    return Files;
}

const DatabaseFileInfo& databaseFileInfo(DatabaseFile file) {
    for (const DatabaseFileInfo& info : Files) {
        if (info.file == file) {
            return info;
        }
    }
    throw Error(ErrDatabase, QStringLiteral("Unknown database file."));
}

QString schemaScript(DatabaseFile file) {
    switch (file) {
        case DatabaseFile::Routing:
            return QString::fromUtf8(kSchema_zivavid);
        case DatabaseFile::Work:
            return QString::fromUtf8(kSchema_RouteWrk);
        case DatabaseFile::Trip:
            return QString::fromUtf8(kSchema_trip);
        case DatabaseFile::ReportCatalogue:
            return QString::fromUtf8(kSchema_QORRpt);
        case DatabaseFile::Deadhead:
            return QString::fromUtf8(kSchema_DEADCROSS);
        case DatabaseFile::Users:
            return QString::fromUtf8(kSchema_VOSTREL);
        case DatabaseFile::StudentUpdate:
            return QString::fromUtf8(kSchema_Pupilsync);
    }
    // The switch has no default label, which lets a compiler warn about an unhandled enumerator;
    // this line catches a value outside the enumeration.
    throw Error(ErrDatabase, QStringLiteral("Unknown database file."));
}

// A relative root is resolved against the working directory once, here, so a later change of
// directory does not move the layout. From /home/a, "x/../demo/" becomes "/home/a/demo".
Layout::Layout(const QString& root) : m_root(QDir::cleanPath(QFileInfo(root).absoluteFilePath())) {}

QString Layout::folder(Folder folder) const {
    switch (folder) {
        case Folder::Data:
            return m_root + QStringLiteral("/data/");
        case Folder::Program:
            return m_root + QStringLiteral("/prog/");
        case Folder::Product:
            return m_root + QStringLiteral("/product/");
        case Folder::Map:
            return m_root + QStringLiteral("/map/");
    }
    return m_root + QLatin1Char('/');
}

// With root /srv/zv, Trip gives "/srv/zv/product/trip.mdb".
QString Layout::database(DatabaseFile file) const {
    const DatabaseFileInfo& info = databaseFileInfo(file);
    return folder(info.folder) + QString::fromLatin1(info.fileName);
}

QString Layout::settingsFile() const {
    return m_root + QStringLiteral("/route.ini");
}

QString Layout::dataSourceFile(const char* dataSource) const {
    return m_root + QLatin1Char('/') + QString::fromLatin1(dataSource) + QStringLiteral(".dsn");
}

QString Layout::reportsFolder() const {
    return folder(Folder::Data) + QStringLiteral("RouteRpts/");
}

QString Layout::demoSignOnFile() const {
    return m_root + QStringLiteral("/demo-signon.txt");
}

}  // namespace zv::install
