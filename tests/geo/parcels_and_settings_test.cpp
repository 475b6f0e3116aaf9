// Geocoding by parcel, and the street settings of route.ini.

#include "example_town.h"
#include "geo/geocoder.h"
#include "geo/polygons.h"
#include "platform/system/error.h"
#include "platform/system/ini_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zv::geo {
namespace {

// Checks geocoding by parcel on a small town with three lots, then the reading of street settings
// from an ini file on disk. The parcel test builds one geocoder from streets and lots and asks it
// for a plain lot, an L-shaped lot, a number without a lot and an intersection. The settings tests
// write route.ini, save it and load it again before the readers see it, so the values pass through
// the file. The last test feeds street tables straight to the network builder.
TEST(Parcels, MatchByAddressAndAnswerAPointInside) {
    const StreetNetwork network = buildStreetNetwork(testing::exampleStreets(), {});
    ShapeTable parcels;
    parcels.kind = ShapeKind::Polygon;
    parcels.field_names = {"SITEADDR"};
    appendShapeRecord(parcels, {testing::boxRing(1900, 800, 2100, 980)}, {"150 Main Street"});
    // An L-shaped lot whose centroid lies outside it.
    appendShapeRecord(
        parcels,
        {{{3050, 2000}, {3050, 2400}, {3100, 2400}, {3100, 2050}, {3400, 2050}, {3400, 2000}, {3050, 2000}}},
        {"251 Oak Ave"});
    // Text without a house number must not make the build throw. The lot still takes record number
    // 2 in the table.
    appendShapeRecord(parcels, {testing::boxRing(100, 100, 200, 200)}, {"not an address"});
    // The column is stored as SITEADDR and asked for in lower case, so the lookup has to ignore
    // case.
    const Geocoder geocoder = buildGeocoderWithParcels(network, parcels, "siteaddr");

    const GeocodeMatch lot = geocodeAddressByParcel(geocoder, "150 Main St", "");
    ASSERT_TRUE(lot.matched);
    EXPECT_EQ(lot.parcel, 0);
    EXPECT_EQ(lot.matched_address, "150 MAIN ST");
    // The middle of the box: (1900 + 2100) / 2 = 2000 and (800 + 980) / 2 = 890.
    EXPECT_NEAR(lot.position.x, 2000, 1e-6);
    EXPECT_NEAR(lot.position.y, 890, 1e-6);

    const GeocodeMatch l_shape = geocodeAddressByParcel(geocoder, "251 Oak Avenue", "");
    ASSERT_TRUE(l_shape.matched);
    EXPECT_EQ(l_shape.parcel, 1);
    // The answer for the L is checked by containment, as more than one point would do. Its
    // centroid, (3150, 2125), falls in the notch right of x 3100 and above y 2050, so answering
    // the centroid would fail.
    ShapeTable second;
    second.kind = ShapeKind::Polygon;
    second.field_names = {"SCHOOL"};
    // The box ring before it takes points 0 to 4 and the L has seven points, hence 5 up to 12. A
    // lot added ahead of the L would shift this slice.
    appendShapeRecord(second, {{parcels.points.begin() + 5, parcels.points.begin() + 12}}, {"L"});
    EXPECT_EQ(polygonsContainingPoint(buildPolygonLayer(second), l_shape.position).size(), 1u);

    // No parcel for the number, or an intersection: the streets answer.
    const GeocodeMatch street = geocodeAddressByParcel(geocoder, "152 Main St", "");
    ASSERT_TRUE(street.matched);
    EXPECT_EQ(street.parcel, -1);
    // The place is on the street line at y 1000; the lot of number 150 ends at 980.
    EXPECT_NEAR(street.position.y, 1000, 1e-6);
    EXPECT_TRUE(geocodeAddressByParcel(geocoder, "Main St & Oak Ave", "").intersection);

    // The batch answers alike.
    const auto batch = geocodeAddresses(geocoder, {"150 Main St", "152 Main St"}, {}, {}, true);
    EXPECT_EQ(batch[0].parcel, 0);
    EXPECT_EQ(batch[1].parcel, -1);

    // The table has no such column, and that is an error at build time rather than a geocoder that
    // finds no lots.
    EXPECT_THROW(buildGeocoderWithParcels(network, parcels, "ADDRESS"), Error);
}

TEST(StreetSettings, ComeFromRouteIni) {
    QTemporaryDir dir;
    const QString path = dir.filePath("route.ini");
    sys::IniFile ini = sys::IniFile::empty(path);
    ini.setValue("WebAppPaths", "MapDatapath", dir.path() + "/");
    ini.setValue("WebMapVals", "StreetFilename", "streets");
    ini.setValue("WebMapVals", "StreetName", "FULLNAME");
    ini.setValue("WebMapVals", "FromLeft", "LFROMADD");
    ini.setValue("WebMapVals", "Offset", "12.5");
    ini.setValue("WebMapVals", "Squeeze", "5");
    ini.setValue("WebMapVals", "OneWay", "ONEWAY");
    ini.setValue("WebMapVals", "MapUnits", "metres");
    ini.save();
    const sys::IniFile read = sys::IniFile::load(path);
    const StreetFields fields = streetFieldsFromSettings(read);
    EXPECT_EQ(fields.street_name, "FULLNAME");
    EXPECT_EQ(fields.from_left, "LFROMADD");
    EXPECT_EQ(fields.to_left, "ToLeft");  // the default when missing
    const GeocodeSettings geocoding = geocodeSettingsFromSettings(read);
    EXPECT_DOUBLE_EQ(geocoding.offset, 12.5);
    EXPECT_DOUBLE_EQ(geocoding.squeeze, 5);
    EXPECT_EQ(geocoding.min_match_score, 60);  // the defaults when missing
    EXPECT_EQ(geocoding.spelling_sensitivity, 80);
    EXPECT_EQ(fields.one_way, "ONEWAY");
    EXPECT_EQ(fields.units, MapUnits::Metres);
    // The folder is joined to the name as it stands, its slash coming from the setting, and ".shp"
    // is added.
    EXPECT_EQ(streetFilePathFromSettings(read), (dir.path() + "/streets.shp").toStdString());
}

TEST(StreetSettings, AValueThatIsNoNumberIsRefusedNamingTheKey) {
    QTemporaryDir dir;
    const QString path = dir.filePath("route.ini");
    // Being a number is not enough: 180, 0 and 1e300 parse, yet are refused for their keys.
    const std::pair<const char*, const char*> cases[] = {
        {"Offset", "nan"},   {"DefaultSpeed", "inf"}, {"MinScore", "True"},
        {"Spelling", "180"}, {"DefaultSpeed", "0"},   {"Offset", "1e300"},
    };
    for (const auto& [key, value] : cases) {
        sys::IniFile ini = sys::IniFile::empty(path);
        ini.setValue("WebMapVals", key, value);
        ini.save();
        const sys::IniFile read = sys::IniFile::load(path);
        // Each bad key belongs to one of the two readers, so both run in one try. The failure
        // after them is reached when neither throws.
        try {
            streetFieldsFromSettings(read);
            geocodeSettingsFromSettings(read);
            ADD_FAILURE() << key << "=" << value;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrSettings);
            EXPECT_TRUE(e.description().startsWith("Error reading " + path + ".  Please make sure"))
                << e.what();
            EXPECT_TRUE(e.description().contains(QStringLiteral("%1=%2").arg(key, value))) << e.what();
        }
    }
    sys::IniFile ini = sys::IniFile::empty(path);
    ini.setValue("WebMapVals", "MinScore", "75");
    // Blanks around the number are no error; it reads as 30.
    ini.setValue("WebMapVals", "DefaultSpeed", " 30 ");
    ini.save();
    EXPECT_EQ(geocodeSettingsFromSettings(sys::IniFile::load(path)).min_match_score, 75);
    EXPECT_EQ(geocodeSettingsFromSettings(sys::IniFile::load(path)).spelling_sensitivity, 80)
        << "the default";
    EXPECT_DOUBLE_EQ(streetFieldsFromSettings(sys::IniFile::load(path)).default_speed_mph, 30);
}

TEST(StreetSettings, NamesInFourFieldsOrOne) {
    ShapeTable split;
    split.kind = ShapeKind::Line;
    // The network is built with default fields, so these have to be the default column names.
    split.field_names = {"Prefix", "Name", "Type", "Suffix", "FromLeft", "ToLeft", "FromRight", "ToRight"};
    appendShapeRecord(split, {{{0, 0}, {1000, 0}}},
                      {"North", "Lake Shore", "Drive", "", "1", "99", "2", "98"});
    appendShapeRecord(split, {{{0, 500}, {1000, 500}}}, {"", "First", "Street", "NE", "1", "99", "2", "98"});
    const StreetNetwork network = buildStreetNetwork(split, {});
    // Each part is put in standard form: North becomes N, Drive DR, and First below 1ST. The
    // display name keeps the file's spelling, and the empty suffix leaves no trailing blank.
    EXPECT_EQ(standardStreetText(network.street_name[0]), "N LAKE SHORE DR");
    EXPECT_EQ(standardStreetText(network.street_name[1]), "1ST ST NE");
    EXPECT_EQ(network.street_display[0], "North Lake Shore Drive");
    const Geocoder geocoder = buildGeocoder(network);
    // 50 is in the even range 2 to 98 on the right of the first street; 51 is in the odd range 1
    // to 99 on the left of the second.
    EXPECT_TRUE(geocodeAddress(geocoder, "50 N Lake Shore Dr", "").matched);
    EXPECT_TRUE(geocodeAddress(geocoder, "51 1st St NE", "").matched);
}

}  // namespace
}  // namespace zv::geo
