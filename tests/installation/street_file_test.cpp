// Pointing an installation at a street file, a census edge file among them.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "installation/installer.h"
#include "installation/street_file.h"
#include "platform/system/error.h"
#include "platform/system/ini_file.h"
#include "tests/support/installation_fixture.h"

namespace zv::install {
namespace {

// Writes small shapefiles, points an installation at them with useStreetFile, and checks the
// report, the copied files and the settings. An Edge holds what differs between records, and
// writeLines turns a list of them into a .shp, .shx, .dbf and .prj set. A file with census codes
// is filtered into the map folder and the settings name that copy; a file without them is used
// where it lies. The last case gives inspectStreetFile input that it must refuse.
struct Edge {
    const char* name;
    const char* code;  // the census feature class
};

// A small line file with the given text fields; one record per edge.
QString writeLines(const QString& base, const std::vector<const char*>& fields,
                   const std::vector<Edge>& edges, int type = SHPT_ARC) {
    SHPHandle shp = SHPCreate(QFile::encodeName(base + QStringLiteral(".shp")).constData(), type);
    DBFHandle dbf = DBFCreate(QFile::encodeName(base + QStringLiteral(".dbf")).constData());
    for (const char* field : fields) {
        // Every field is text of width 40, the address numbers too, so one write call serves all
        // columns.
        DBFAddField(dbf, field, FTString, 40, 0);
    }
    for (size_t i = 0; i < edges.size(); ++i) {
        // The four points serve both shape types. Record 1 as a line uses the first two, (0,100)
        // to (100,100); as a polygon it uses all four, (0,100), (100,100), (100,150) and (0,100)
        // again, because a ring must end where it starts.
        double x[] = {0, 100, 100, 0};
        double y[] = {i * 100.0, i * 100.0, i * 100.0 + 50, i * 100.0};
        SHPObject* o = SHPCreateSimpleObject(type, type == SHPT_POLYGON ? 4 : 2, x, y, nullptr);
        // Shape number -1 appends. A shape and its attributes are paired by position alone, so
        // shape i and table record i must be written in step.
        SHPWriteObject(shp, -1, o);
        SHPDestroyObject(o);
        for (int f = 0; f < static_cast<int>(fields.size()); ++f) {
            const QByteArray field(fields[f]);
            // The match on NAME heeds case: FULLNAME takes the edge's name, while Name, ROADID and
            // the address fields take "100".
            const char* value = field == "MTFCC"         ? edges[i].code
                                : field.contains("NAME") ? edges[i].name
                                                         : "100";
            DBFWriteStringAttribute(dbf, static_cast<int>(i), f, value);
        }
    }
    // The library completes the file headers on closing, so both handles must be closed before the
    // path is handed to a reader.
    SHPClose(shp);
    DBFClose(dbf);
    QFile prj(base + QStringLiteral(".prj"));
    prj.open(QIODevice::WriteOnly);
    prj.write("PROJCS[\"feet\"]");
    return base + QStringLiteral(".shp");
}

TEST(StreetFile, ACensusFileKeepsItsRoadsOnly) {
    QTemporaryDir tmp;
    const QString census = writeLines(
        tmp.path() + QStringLiteral("/tl_2014_55059_edges"),
        {"FULLNAME", "LFROMADD", "LTOADD", "RFROMADD", "RTOADD", "ZIPL", "ZIPR", "MTFCC"},
        {{"Main St", "S1400"}, {"Union Pacific RR", "R1011"}, {"Pike Crk", "H3010"}, {"I- 94", "S1100"}});
    const Layout layout = createInstallation(tmp.path() + QStringLiteral("/inst"));
    const StreetFileReport report = useStreetFile(layout, census);
    EXPECT_TRUE(report.census);
    // S1400 and S1100 count as roads, R1011 and H3010 do not, which splits the four edges two and
    // two.
    EXPECT_EQ(report.roads, 2);
    EXPECT_EQ(report.notRoads, 2);

    const QString copy = layout.folder(Folder::Map) + QStringLiteral("tl_2014_55059_edges");
    DBFHandle dbf = DBFOpen(QFile::encodeName(copy).constData(), "rb");
    ASSERT_TRUE(dbf);
    EXPECT_EQ(DBFGetRecordCount(dbf), 2);
    EXPECT_STREQ(DBFReadStringAttribute(dbf, 0, DBFGetFieldIndex(dbf, "FULLNAME")), "Main St");
    // Records close up in the copy: the interstate was record 3 in the source and is record 1
    // after the railway and the creek are left out. Shapes and attributes must be dropped together
    // to stay paired.
    EXPECT_STREQ(DBFReadStringAttribute(dbf, 1, DBFGetFieldIndex(dbf, "MTFCC")), "S1100");
    DBFClose(dbf);
    EXPECT_TRUE(QFile::exists(copy + QStringLiteral(".prj")));

    const sys::IniFile ini = sys::IniFile::load(layout.settingsFile());
    EXPECT_EQ(ini.value(QStringLiteral("WebAppPaths"), QStringLiteral("MapDatapath")),
              layout.folder(Folder::Map));
    // The name is stored without an extension and is joined to MapDatapath by the reader, so the
    // two settings must change together.
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("StreetFilename")),
              QStringLiteral("tl_2014_55059_edges"));
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("StreetName")),
              QStringLiteral("FULLNAME"));
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("LeftZone")), QStringLiteral("ZIPL"));
    // Qt treats a null and an empty string as equal, so this holds whether the key is absent or
    // present with no value.
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("OneWay")), QString())
        << "the file has none";
}

// The shapefile library takes whatever follows a name's last dot for its extension: a name with dots of
// its own is read, and copied, under its whole name.
TEST(StreetFile, ANameWithDotsIsReadAndCopiedUnderItsWholeName) {
    QTemporaryDir tmp;
    const QString census =
        writeLines(tmp.path() + QStringLiteral("/tl.2014.edges"),
                   {"FULLNAME", "LFROMADD", "LTOADD", "RFROMADD", "RTOADD", "MTFCC"},
                   {{"Main St", "S1400"}, {"Union Pacific RR", "R1011"}, {"I- 94", "S1100"}});
    const Layout layout = createInstallation(tmp.path() + QStringLiteral("/inst"));
    const StreetFileReport report = useStreetFile(layout, census);
    EXPECT_EQ(report.roads, 2);
    const QString copy = layout.folder(Folder::Map) + QStringLiteral("tl.2014.edges");
    for (const char* ext : {".shp", ".shx", ".dbf", ".prj"}) {
        EXPECT_TRUE(QFile::exists(copy + QLatin1String(ext))) << ext;
    }
    // The pattern also catches a shortened name such as tl.2014.shp, so a stray copy would push
    // the count past the four expected files.
    EXPECT_EQ(QDir(layout.folder(Folder::Map)).entryList({QStringLiteral("tl.*")}).size(), 4)
        << "no file under a shortened name";
    // The extension is spelled out here, unlike in the test above, because .edges would otherwise
    // be taken for one.
    DBFHandle dbf = DBFOpen(QFile::encodeName(copy + QStringLiteral(".dbf")).constData(), "rb");
    ASSERT_TRUE(dbf);
    EXPECT_EQ(DBFGetRecordCount(dbf), 2);
    DBFClose(dbf);
    const sys::IniFile ini = sys::IniFile::load(layout.settingsFile());
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("StreetFilename")),
              QStringLiteral("tl.2014.edges"));
}

TEST(StreetFile, AnExistingInstallationIsPointedAtAFileWithNameParts) {
    test::TempInstallation inst;
    QTemporaryDir tmp;
    const QString streets =
        writeLines(tmp.path() + QStringLiteral("/Streets"),
                   {"Prefix", "Name", "Type", "Suffix", "L_F_ADD", "L_T_ADD", "R_F_ADD", "R_T_ADD", "ONEWAY"},
                   {{"Main", ""}, {"Oak", ""}});
    {
        // As if the files had been attached elsewhere since.
        sys::IniFile ini = sys::IniFile::load(inst.settingsFile());
        ini.setValue(QStringLiteral("AppPaths"), QStringLiteral("datapath"), QStringLiteral("/srv/data/"));
        // The change must be saved before useStreetFile runs, since it gets only the layout and
        // works from the file on disk.
        ini.save();
    }
    const StreetFileReport report = useStreetFile(inst.layout(), streets);
    EXPECT_FALSE(report.census);
    // Without a class code there is nothing to filter by, so both records count as roads.
    EXPECT_EQ(report.roads, 2);
    const sys::IniFile ini = sys::IniFile::load(inst.settingsFile());
    // No copy is made in this case: the map folder setting moves to the street file's own folder,
    // with a closing slash.
    EXPECT_EQ(ini.value(QStringLiteral("WebAppPaths"), QStringLiteral("MapDatapath")),
              tmp.path() + QLatin1Char('/'));
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("StreetFilename")),
              QStringLiteral("Streets"));
    // The settings hold the names of fields, not their values, so each key must name the column
    // that plays its part in this file.
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("StreetName")), QStringLiteral("Name"));
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("PreDir")), QStringLiteral("Prefix"));
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("FromRight")),
              QStringLiteral("R_F_ADD"));
    EXPECT_EQ(ini.value(QStringLiteral("WebMapVals"), QStringLiteral("OneWay")), QStringLiteral("ONEWAY"));
    EXPECT_EQ(ini.value(QStringLiteral("AppPaths"), QStringLiteral("datapath")), QStringLiteral("/srv/data/"))
        << "the rest of the settings stays";
}

TEST(StreetFile, RefusesWhatIsNoStreetFile) {
    QTemporaryDir tmp;
    // Three different refusals follow: areas instead of lines, lines whose only field is ROADID,
    // and a path where nothing was written. Each must end in an Error, and no installation is
    // needed for it.
    const QString polygons =
        writeLines(tmp.path() + QStringLiteral("/areas"), {"SCHOOL"}, {{"LINC", ""}}, SHPT_POLYGON);
    EXPECT_THROW(inspectStreetFile(polygons), Error);
    const QString unnamed = writeLines(tmp.path() + QStringLiteral("/lines"), {"ROADID"}, {{"x", ""}});
    EXPECT_THROW(inspectStreetFile(unnamed), Error);
    EXPECT_THROW(inspectStreetFile(tmp.path() + QStringLiteral("/missing.shp")), Error);
}

}  // namespace
}  // namespace zv::install
