#include "installation/demo/demo_shapefiles.h"

#include <shapefil.h>

#include <QFile>
#include <memory>

#include "platform/system/error.h"
#include "platform/system/files.h"

namespace zv::install::demo {
namespace {

constexpr const char* Wgs84 =
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],"
    "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

struct ShpCloser {
    void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct DbfCloser {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};

struct Files {
    std::unique_ptr<SHPInfo, ShpCloser> shp;
    std::unique_ptr<DBFInfo, DbfCloser> dbf;
};

Files create(const QString& base, int type) {
    const QByteArray path = QFile::encodeName(base);
    Files files{std::unique_ptr<SHPInfo, ShpCloser>(SHPCreate(path.constData(), type)),
                std::unique_ptr<DBFInfo, DbfCloser>(DBFCreate(path.constData()))};
    if (!files.shp || !files.dbf) {
        throw Error(ErrPermissionDenied,
                    QStringLiteral("The map file %1.shp could not be written.").arg(base));
    }
    sys::writeFileAtomically(base + QStringLiteral(".prj"), QByteArray(Wgs84));
    return files;
}

void write(SHPInfo* shp, int type, const std::vector<LonLat>& points) {
    std::vector<double> x;
    std::vector<double> y;
    for (const LonLat& p : points) {
        x.push_back(p.lon);
        y.push_back(p.lat);
    }
    SHPObject* object =
        SHPCreateSimpleObject(type, static_cast<int>(points.size()), x.data(), y.data(), nullptr);
    SHPWriteObject(shp, -1, object);
    SHPDestroyObject(object);
}

}  // namespace

void writeStreetFile(const QString& base, const Town& town) {
    Files files = create(base, SHPT_ARC);
    DBFInfo* dbf = files.dbf.get();
    const int fullName = DBFAddField(dbf, "FULLNAME", FTString, 40, 0);
    const int fromLeft = DBFAddField(dbf, "LFROMADD", FTString, 8, 0);
    const int toLeft = DBFAddField(dbf, "LTOADD", FTString, 8, 0);
    const int fromRight = DBFAddField(dbf, "RFROMADD", FTString, 8, 0);
    const int toRight = DBFAddField(dbf, "RTOADD", FTString, 8, 0);
    const int zipLeft = DBFAddField(dbf, "ZIPL", FTString, 5, 0);
    const int zipRight = DBFAddField(dbf, "ZIPR", FTString, 5, 0);
    const int oneWay = DBFAddField(dbf, "ONEWAY", FTInteger, 2, 0);
    const int speed = DBFAddField(dbf, "SPEED", FTInteger, 3, 0);
    int record = 0;
    for (const Segment& s : town.segments()) {
        write(files.shp.get(), SHPT_ARC, {town.toLonLat(s.from), town.toLonLat(s.to)});
        DBFWriteStringAttribute(dbf, record, fullName, s.name.toLatin1().constData());
        DBFWriteStringAttribute(dbf, record, fromLeft, QByteArray::number(s.fromLeft).constData());
        DBFWriteStringAttribute(dbf, record, toLeft, QByteArray::number(s.toLeft).constData());
        DBFWriteStringAttribute(dbf, record, fromRight, QByteArray::number(s.fromRight).constData());
        DBFWriteStringAttribute(dbf, record, toRight, QByteArray::number(s.toRight).constData());
        DBFWriteStringAttribute(dbf, record, zipLeft, s.zip.toLatin1().constData());
        DBFWriteStringAttribute(dbf, record, zipRight, s.zip.toLatin1().constData());
        DBFWriteIntegerAttribute(dbf, record, oneWay, s.oneWay);
        DBFWriteIntegerAttribute(dbf, record, speed, s.speed);
        ++record;
    }
}

void writeAreaFile(const QString& base, const Town& town, const std::vector<Area>& areas) {
    Files files = create(base, SHPT_POLYGON);
    DBFInfo* dbf = files.dbf.get();
    const int school = DBFAddField(dbf, "SCHOOL", FTString, 30, 0);
    const int name = DBFAddField(dbf, "NAME", FTString, 50, 0);
    int record = 0;
    for (const Area& area : areas) {
        std::vector<LonLat> ring;
        for (const Point& p : area.ring) {
            ring.push_back(town.toLonLat(p));
        }
        ring.push_back(ring.front());
        write(files.shp.get(), SHPT_POLYGON, ring);
        DBFWriteStringAttribute(dbf, record, school, area.school.toLatin1().constData());
        DBFWriteStringAttribute(dbf, record, name, area.name.toLatin1().constData());
        ++record;
    }
}

}  // namespace zv::install::demo
