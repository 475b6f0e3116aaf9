/*
 * Checks a street shapefile, works out which of its fields hold names, address ranges and zones,
 * and points route.ini at it. The inspection only reads; useStreetFile runs it first, so a file it
 * refuses changes nothing. A file with an MTFCC field is filtered into the map folder under a
 * temporary name and then renamed, while another file is used where it lies. The settings are
 * written after the copy, and the side offset last, because it is computed from the street file
 * that route.ini names by then.
 */
#include "installation/street_file.h"

#include <shapefil.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <memory>

#include "geo/geocoder.h"
#include "geo/shapefile.h"
#include "installation/installer.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"

namespace zv::install {
namespace {

// The handles close themselves on every way out, exceptions included. For files being written this
// matters twice: closing also completes their headers, and it happens before the caller renames
// them.
struct ShpCloser {
    void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct DbfCloser {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};
using ShpHandle = std::unique_ptr<SHPInfo, ShpCloser>;
using DbfHandle = std::unique_ptr<DBFInfo, DbfCloser>;

// Strips only the last extension, so "/maps/tl.2014.edges.shp" gives "/maps/tl.2014.edges". The
// result is the stem to which part() adds an extension.
QString basePath(const QString& shpPath) {
    const QFileInfo info(sys::resolveCaseBlind(shpPath));
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
}

// A part of a shapefile named with its extension: the library takes whatever follows the last dot of a
// name for one, so a name with dots of its own ("tl.2014.edges") would open or write another file.
QByteArray part(const QString& base, const char* extension) {
    // The library takes a char pointer, hence the encoded bytes. Callers use constData() within
    // the same expression, while the temporary array is still alive.
    return QFile::encodeName(sys::resolveCaseBlind(base + QLatin1String(extension)));
}

// The parts of a street file that are read.
constexpr const char* Parts[] = {".shp", ".shx", ".dbf"};

QStringList fieldNames(DBFHandle dbf) {
    QStringList names;
    for (int i = 0; i < DBFGetFieldCount(dbf); ++i) {
        // Zero-filled with one byte to spare, so the name is terminated.
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(dbf, i, name, nullptr, nullptr);
        names << QString::fromLatin1(name);
    }
    return names;
}

// The first of `candidates` that the file has, in the file's own spelling; "" when none.
QString pick(const QStringList& fields, std::initializer_list<const char*> candidates) {
    // The candidates form the outer loop, so their order decides and not the order of the file's
    // fields: a file with NAME before FULLNAME still yields FULLNAME when that is listed first.
    for (const char* candidate : candidates) {
        for (const QString& field : fields) {
            if (field.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0) {
                return field;
            }
        }
    }
    return {};
}

// Road codes begin with S: "S1400" is a road, "H3010" is not. The library returns null for a
// record it cannot supply, and that counts as no road.
bool isRoad(const char* mtfcc) {
    return mtfcc && (mtfcc[0] == 'S' || mtfcc[0] == 's');
}

// Copies the road records of a census edge file.
int copyRoads(const QString& sourceBase, const QString& targetBase, int mtfccField) {
    ShpHandle shp(SHPOpen(part(sourceBase, ".shp").constData(), "rb"));
    DbfHandle dbf(DBFOpen(part(sourceBase, ".dbf").constData(), "rb"));
    int type = 0;
    int count = 0;
    SHPGetInfo(shp.get(), &count, &type, nullptr, nullptr);
    ShpHandle outShp(SHPCreate(part(targetBase, ".shp").constData(), type));
    // The clone has the same fields in the same order, so one field index serves both tables in
    // the loop below.
    DbfHandle outDbf(DBFCloneEmpty(dbf.get(), part(targetBase, ".dbf").constData()));
    if (!outShp || !outDbf) {
        throw Error(ErrPermissionDenied,
                    QStringLiteral("The street file %1 could not be written.").arg(targetBase));
    }
    const int fields = DBFGetFieldCount(dbf.get());
    int written = 0;
    for (int i = 0; i < count; ++i) {
        if (!isRoad(DBFReadStringAttribute(dbf.get(), i, mtfccField))) {
            continue;
        }
        SHPObject* object = SHPReadObject(shp.get(), i);
        // A record without a readable shape is dropped from both outputs, and `written` stays put,
        // so shapes and rows keep matching.
        if (!object) {
            continue;
        }
        // -1 appends, so the new shape's number equals `written`, the row filled below. If records
        // 0 and 2 are roads and 1 is a railway, they become 0 and 1 in both files.
        SHPWriteObject(outShp.get(), -1, object);
        SHPDestroyObject(object);
        for (int f = 0; f < fields; ++f) {
            if (DBFIsAttributeNULL(dbf.get(), i, f)) {
                DBFWriteNULLAttribute(outDbf.get(), written, f);
            } else {
                DBFWriteStringAttribute(outDbf.get(), written, f, DBFReadStringAttribute(dbf.get(), i, f));
            }
        }
        ++written;
    }
    return written;
}

}  // namespace

// Goes from cheap checks to costly ones: plain files, opening, line type, a full read, then the
// fields. Nothing is written, so a throw at any stage needs no undoing.
StreetFileReport inspectStreetFile(const QString& shpPath) {
    const QString base = basePath(shpPath);
    // A part that is no plain file (a fifo, a device) would keep the reading waiting for ever.
    const bool plain = std::all_of(std::begin(Parts), std::end(Parts), [&](const char* extension) {
        return QFileInfo(QFile::decodeName(part(base, extension))).isFile();
    });
    // When a part is not a plain file nothing is opened, and the null handles lead to the same
    // error as a failed open.
    ShpHandle shp(plain ? SHPOpen(part(base, ".shp").constData(), "rb") : nullptr);
    DbfHandle dbf(plain ? DBFOpen(part(base, ".dbf").constData(), "rb") : nullptr);
    if (!shp || !dbf) {
        throw Error(ErrFileNotFound,
                    QStringLiteral("The street file %1 cannot be read (its .shp and .dbf).").arg(shpPath));
    }
    int type = 0;
    int count = 0;
    SHPGetInfo(shp.get(), &count, &type, nullptr, nullptr);
    // Plain lines and their Z and M variants pass; points and polygons are refused.
    if (type != SHPT_ARC && type != SHPT_ARCZ && type != SHPT_ARCM) {
        throw Error(ErrBadFileName, QStringLiteral("The street file %1 does not hold lines.").arg(shpPath));
    }
    // Read whole as the map reads it, so that a damaged file is refused here and not at the first address.
    geo::readShapefile(shpPath.toStdString());
    const QStringList fields = fieldNames(dbf.get());
    StreetFileReport report;
    StreetSettings& s = report.settings;
    s.folder = QFileInfo(base).absolutePath() + QLatin1Char('/');
    s.name = QFileInfo(base).fileName();
    s.streetName = pick(fields, {"FULLNAME", "FULL_NAME", "STNAME", "ST_NAME", "STREET", "NAME"});
    // A full-name field already contains direction and type, so separate fields such as TYPE are
    // left unused even when the file has them.
    if (s.streetName.compare(QLatin1String("FULLNAME"), Qt::CaseInsensitive) == 0 ||
        s.streetName.compare(QLatin1String("FULL_NAME"), Qt::CaseInsensitive) == 0) {
        s.preDir.clear();
        s.streetType.clear();
        s.sufDir.clear();
    } else {
        s.preDir = pick(fields, {"PREFIX", "PREDIR", "FEDIRP", "DIRPRE"});
        s.streetType = pick(fields, {"TYPE", "STTYPE", "ST_TYPE", "FETYPE"});
        s.sufDir = pick(fields, {"SUFFIX", "SUFDIR", "FEDIRS", "DIRSUF"});
    }
    // Each assignment replaces the default of StreetSettings, with "" when no candidate matches,
    // so a default such as ZIPL never remains for a field the file lacks.
    s.fromLeft = pick(fields, {"LFROMADD", "L_F_ADD", "FROMLEFT", "LEFTFROM", "L_ADD_FROM"});
    s.toLeft = pick(fields, {"LTOADD", "L_T_ADD", "TOLEFT", "LEFTTO", "L_ADD_TO"});
    s.fromRight = pick(fields, {"RFROMADD", "R_F_ADD", "FROMRIGHT", "RIGHTFROM", "R_ADD_FROM"});
    s.toRight = pick(fields, {"RTOADD", "R_T_ADD", "TORIGHT", "RIGHTTO", "R_ADD_TO"});
    s.leftZone = pick(fields, {"ZIPL", "ZIP_L", "LEFTZIP", "L_ZIP", "ZIPLEFT"});
    s.rightZone = pick(fields, {"ZIPR", "ZIP_R", "RIGHTZIP", "R_ZIP", "ZIPRIGHT"});
    s.oneWay = pick(fields, {"ONEWAY", "ONE_WAY"});
    s.speed = pick(fields, {"SPEED", "SPEEDLIMIT", "SPEED_LIM", "MPH"});
    if (s.streetName.isEmpty()) {
        throw Error(
            ErrBadFileName,
            QStringLiteral("The street file %1 has no street name field (such as FULLNAME).").arg(shpPath));
    }
    // The street name and these four are required. Zones, one-way and speed may stay empty.
    if (s.fromLeft.isEmpty() || s.toLeft.isEmpty() || s.fromRight.isEmpty() || s.toRight.isEmpty()) {
        throw Error(
            ErrBadFileName,
            QStringLiteral("The street file %1 lacks address range fields (LFROMADD, LTOADD, RFROMADD, "
                           "RTOADD).")
                .arg(shpPath));
    }
    // The index is -1 when there is no such field. The field's presence alone marks the file as a
    // census one.
    const int mtfcc = DBFGetFieldIndex(dbf.get(), "MTFCC");
    report.census = mtfcc >= 0;
    // Of 10 records with 7 road codes, a census file reports 7 roads and 3 others; without MTFCC
    // the same 10 records count as roads.
    for (int i = 0; i < count; ++i) {
        if (!report.census || isRoad(DBFReadStringAttribute(dbf.get(), i, mtfcc))) {
            ++report.roads;
        } else {
            ++report.notRoads;
        }
    }
    return report;
}

StreetFileReport useStreetFile(const Layout& layout, const QString& shpPath) {
    StreetFileReport report = inspectStreetFile(shpPath);
    if (report.census) {
        const QString source = basePath(shpPath);
        const QString target = layout.folder(Folder::Map) + report.settings.name;
        // Tested before the existence check below, which would also match here but give advice
        // meant for a different, older file.
        if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) {
            throw Error(ErrBadFileName,
                        QStringLiteral("The census file already lies in the map folder: %1").arg(shpPath));
        }
        if (QFileInfo::exists(sys::resolveCaseBlind(target + QStringLiteral(".shp")))) {
            throw Error(
                ErrPermissionDenied,
                QStringLiteral("The map folder already holds %1.shp, which is not written over. Rename the "
                               "census file or remove the old one first.")
                    .arg(target));
        }
        // The report tells only that the field exists, so its index is looked up again; the handle
        // is released before copyRoads opens the table itself.
        DbfHandle dbf(DBFOpen(part(source, ".dbf").constData(), "rb"));
        const int mtfcc = DBFGetFieldIndex(dbf.get(), "MTFCC");
        dbf.reset();
        // Copied under another name and renamed, the .shp last: a failed copy leaves the map folder as it
        // was.
        const QString partial = target + QStringLiteral("_partial");
        // The existence test above looks for the .shp, so moving it last means its presence
        // implies that the other parts were moved already.
        const char* const parts[] = {".prj", ".cpg", ".dbf", ".shx", ".shp"};
        try {
            // Replaces the inspected count with the segments really written, which is lower if a
            // shape could not be read.
            report.roads = copyRoads(source, partial, mtfcc);
            for (const char* ext : {".prj", ".cpg"}) {
                const QString from = sys::resolveCaseBlind(source + QLatin1String(ext));
                if (QFileInfo(from).isFile()) {
                    sys::copyFileExact(from, partial + QLatin1String(ext));
                }
            }
            for (const char* ext : parts) {
                const QString from = partial + QLatin1String(ext);
                // The .prj and .cpg are optional, so a missing one is passed over. QFile::rename
                // does not overwrite: a target that already exists makes it fail.
                if (QFileInfo::exists(from) && !QFile::rename(from, target + QLatin1String(ext))) {
                    throw Error(ErrPermissionDenied,
                                QStringLiteral("The street file %1 could not be written.").arg(target));
                }
            }
        } catch (...) {
            // By now copyRoads has closed its handles. Removing a part that was never made, or was
            // already renamed, merely returns false.
            for (const char* ext : parts) {
                QFile::remove(partial + QLatin1String(ext));
            }
            throw;
        }
        // Until here the folder was the source's. The name stays, since the copy keeps the same
        // stem.
        report.settings.folder = layout.folder(Folder::Map);
        closeToOthers(layout.folder(Folder::Map));
    }
    // This must precede writeSideOffset, which loads route.ini afresh and finds the street file
    // through it.
    writeStreetSettings(layout, report.settings);
    writeSideOffset(layout);
    return report;
}

void writeSideOffset(const Layout& layout) {
    sys::IniFile ini = sys::IniFile::load(layout.settingsFile());
    const QString vals = QStringLiteral("WebMapVals");
    // An offset already present is kept, and the street file is then not read at all.
    if (ini.value(vals, QStringLiteral("Offset"))) {
        return;
    }
    const geo::ShapeTable streets = geo::readShapefile(geo::streetFilePathFromSettings(ini));
    // The scale is taken from the streets themselves because the length of a degree varies with
    // latitude.
    const geo::FeetScale scale = geo::feetScaleOfStreets(streets, geo::streetFieldsFromSettings(ini).units);
    // Three figures are as exact as a front yard: 55 feet, 16.8 metres, 0.000151 degrees.
    ini.setValue(vals, QStringLiteral("Offset"),
                 QString::number(geo::mapUnitsOfFeet(geo::SideOffsetFeet, scale), 'g', 3));
    ini.save();
    QFile::setPermissions(layout.settingsFile(), QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace zv::install
