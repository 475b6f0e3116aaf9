// The geocoding and stop-search component on the demo district: its readiness, the address match,
// the school and walk-zone tests, and the stop layer with its search.

#include "tests/web/web_fixture.h"

#include "geo/shapefile.h"
#include "geo/street_network.h"
#include "platform/system/ini_file.h"
#include "web/routing_file.h"

#include <SQLiteCpp/Statement.h>
#include "tests/support/queries.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace zv::test {
namespace {

using web::clsNetseek;
using web::NetseekPoint;

class Netseek : public WebDemo {};

// The settings are spoiled one at a time and each is put right before the next, so each message
// has a single cause. The order follows the checks in PrepareGeocoder: folder, street file,
// standardizer, index.
TEST_F(Netseek, PrepareGeocoderSaysWhatIsMissing) {
    const std::string prefix = "Error in Procedure: PrepareGeocoder of Module: clsNetseek.  ";
    clsNetseek n = preparedNetseek();
    n.ShapefileDirectory = mapFolder() + "nowhere/";
    EXPECT_EQ(n.PrepareGeocoder(), prefix + "dc.connected error, connecting to " + mapFolder() + "nowhere/");
    n.ShapefileDirectory = mapFolder();
    n.ShapefileName = "roads";
    EXPECT_EQ(n.PrepareGeocoder(), prefix + "Error finding geodataset, " + mapFolder() + "roads");
    n.ShapefileName = "streets";
    n.ESRIGeoPath = "";
    EXPECT_EQ(n.PrepareGeocoder(), prefix + "Couldn't make the Standardizer Valid.");
    // The text that PrepareGeocoder returns is also kept in ErrorText, so a caller may read
    // either.
    EXPECT_EQ(n.ErrorText(), prefix + "Couldn't make the Standardizer Valid.");
    n.ESRIGeoPath = programFolder() + "geocoding/";
    n.StreetName = "NOSUCHFIELD";
    EXPECT_EQ(n.PrepareGeocoder(), prefix + "Cannot add geocoding index.");
    n.StreetName = "FULLNAME";
    EXPECT_EQ(n.PrepareGeocoder(), "NA");

    // Nothing answers before the geocoder is ready.
    clsNetseek cold;
    // An object that was never prepared gives the same answers as a search that found nothing.
    // ErrorText tells them apart: it stays "NA" when a prepared object simply finds no school at a
    // point.
    EXPECT_EQ(cold.MatchAddress("127 Linden Ave", "")[0], web::NotFoundCoordinate);
    EXPECT_EQ(cold.GetSchool({0, 0}, "elementary.shp"), "Not Found");
    EXPECT_NE(cold.ErrorText(), "NA");
}

TEST_F(Netseek, MatchAddressFindsTheHomeOrSaysWhy) {
    const RidingStudent student = ridingStudent();
    clsNetseek n = preparedNetseek();
    const NetseekPoint home = n.MatchAddress(student.address, "");
    EXPECT_EQ(n.ErrorText(), "NA");
    EXPECT_NEAR(home[0], student.x, 0.0005);
    EXPECT_NEAR(home[1], student.y, 0.0005);

    const NetseekPoint nowhere = n.MatchAddress("99999 Nowhere Blvd", "");
    EXPECT_EQ(nowhere, (NetseekPoint{-9999, -9999}));
    EXPECT_EQ(n.ErrorText(), "Error in Procedure: MatchAddress of Module: clsNetseek.  Geocode Failed.");
    EXPECT_EQ(n.LastMatchStatus(), geo::MatchStatus::NotFound);
    // A success has to clear the message of the failure before it, or callers that test ErrorText
    // would take a good match for a bad one.
    n.MatchAddress(student.address, "");
    EXPECT_EQ(n.ErrorText(), "NA");

    // A slip in the name, under a minimum only an exact name reaches: no match, told apart by its status.
    std::string slipped = student.address;
    // The X goes in before the last blank, so "127 Linden Ave" would become "127 LindenX Ave": the
    // number and the street type stay right and the name alone is off.
    slipped.insert(slipped.rfind(' '), "X");
    n.MinScore = "99";
    ASSERT_EQ(n.PrepareGeocoder(), "NA");
    EXPECT_EQ(n.MatchAddress(slipped, "")[0], web::NotFoundCoordinate);
    // The coordinate is the same as for an unknown street, so the status is what shows that a
    // candidate was found and scored too low.
    EXPECT_EQ(n.LastMatchStatus(), geo::MatchStatus::BelowMinimum);
    // Not a number: the geocoder's own minimum.
    n.MinScore = "60x";
    ASSERT_EQ(n.PrepareGeocoder(), "NA");
    EXPECT_NE(n.MatchAddress(slipped, "")[0], web::NotFoundCoordinate);
}

// The look-up and the map match with one geocoder and one set of settings: given the installation's
// MinScore, Spelling, Offset and Squeeze, the look-up puts each house where the map puts it, off the
// centre line on its side.
TEST_F(Netseek, PlacesAHouseWhereTheMapPlacesIt) {
    sys::IniFile ini = sys::IniFile::load(m_demo->settingsFile());
    // This changes the settings in memory and not the file. It must come before the settings are
    // derived, because the map's geocoder and the values copied to n below both draw on this
    // object.
    ini.setValue("WebMapVals", "Squeeze", "10");
    const geo::GeocodeSettings settings = geo::geocodeSettingsFromSettings(ini);
    // With an offset of 0 both sides would put the house on the centre line, and equal positions
    // would say nothing about whether the look-up applies the offset.
    ASSERT_GT(settings.offset, 0) << "the installation's side offset";
    const geo::StreetNetwork network =
        geo::loadStreetNetwork(geo::streetFilePathFromSettings(ini), geo::streetFieldsFromSettings(ini));
    const geo::Geocoder map = geo::buildGeocoder(network);

    clsNetseek n = preparedNetseek();
    // A key that is absent from the settings reaches the look-up as an empty text.
    const auto value = [&](const char* key) { return ini.valueOr("WebMapVals", key, "").toStdString(); };
    n.MinScore = value("MinScore");
    n.Spelling = value("Spelling");
    n.Offset = value("Offset");
    n.Squeeze = value("Squeeze");
    ASSERT_EQ(n.PrepareGeocoder(), "NA");
    const auto addresses = routing()->rows(db::Sql("SELECT ADDR1 FROM STU_ADDR ORDER BY ADDRESSID LIMIT 40"));
    ASSERT_FALSE(addresses.empty());
    for (const db::Row& row : addresses) {
        const std::string address = row.text("ADDR1").toStdString();
        SCOPED_TRACE(address);
        const geo::GeocodeMatch there = geo::geocodeAddress(map, address, "", settings);
        const NetseekPoint here = n.MatchAddress(address, "");
        // The two must also agree on the addresses they cannot match; the positions are compared
        // when both found one.
        ASSERT_EQ(there.matched, here[0] != web::NotFoundCoordinate);
        if (!there.matched)
            continue;
        EXPECT_DOUBLE_EQ(here[0], there.position.x);
        EXPECT_DOUBLE_EQ(here[1], there.position.y);
        if (!there.intersection) {
            // This measures the result against the streets themselves. Agreement between the two
            // geocoders alone would also hold if both left the house on the centre line.
            EXPECT_NEAR(geo::snapToStreet(network, {here[0], here[1]})->feet_from_street, geo::SideOffsetFeet,
                        1);
        }
    }
}

TEST_F(Netseek, SchoolAndWalkZone) {
    const RidingStudent student = ridingStudent();
    clsNetseek n = preparedNetseek();
    const NetseekPoint home = n.MatchAddress(student.address, "");
    const auto tier = routing()->rows(
        db::Sql("SELECT a.GIS_DISTRICTBNDRYFILENAME, a.GIS_WALKBNDRYFILENAME FROM GRADE g JOIN AGETIER a ON "
                "a.AGETIER = g.AGETIER WHERE g.GRADE = ?",
                {QString::fromStdString(student.grade)}));
    ASSERT_EQ(tier.size(), 1u);
    // The table may store a whole path, while GetSchool and GetWALKZONE take the bare name of a
    // file in the map folder.
    const std::string boundary = std::filesystem::path(tier[0].at(0).toString().toStdString()).filename();
    const std::string walk = std::filesystem::path(tier[0].at(1).toString().toStdString()).filename();
    EXPECT_EQ(n.GetSchool(home, boundary), student.school);
    EXPECT_EQ(n.GetWALKZONE(home, walk, student.school), "Eligible for Transport");

    // The school's own front door lies in its walk zone, whatever the case of the code.
    const auto door = routing()->rows(
        db::Sql("SELECT XPOS, YPOS FROM SCHOOL WHERE SCHOOL = ?", {QString::fromStdString(student.school)}));
    const NetseekPoint at_school{door[0].at(0).toDouble(), door[0].at(1).toDouble()};
    std::string lower = student.school;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(n.GetWALKZONE(at_school, walk, lower),
              "Ineligible for Transport, Within the school's walkzone boundry.");
    // Case is ignored but a trailing blank is not. With the blank the code fits no walk zone, so
    // the same front door turns from ineligible to eligible.
    EXPECT_EQ(n.GetWALKZONE(at_school, walk, student.school + " "), "Eligible for Transport");

    // A point outside every boundary is a proper answer, so the error stays "NA". A missing file
    // gives the same "Not Found", and there ErrorText has to be read to know that the search
    // failed.
    EXPECT_EQ(n.GetSchool({0, 0}, boundary), "Not Found");
    EXPECT_EQ(n.ErrorText(), "NA");
    EXPECT_EQ(n.GetSchool(home, "missing.shp"), "Not Found");
    EXPECT_EQ(n.ErrorText().rfind("Error in Procedure: GetSchool of Module: clsNetseek.  Error: ", 0), 0u);
    // The same file name with a folder in front gives UNKNOWN and an error, not an eligibility.
    EXPECT_EQ(n.GetWALKZONE(home, "../map/" + walk, student.school), "UNKNOWN");
    EXPECT_NE(n.ErrorText(), "NA");

    // A boundary file whose attribute table is garbled: the reason, a sentence of its own, closes
    // the message with its one full stop.
    const std::string stem = std::filesystem::path(boundary).stem();
    for (const char* extension : {".shp", ".shx"})
        std::filesystem::copy_file(mapFolder() + stem + extension, mapFolder() + "garbled" + extension);
    // The .shp and .shx beside it are good copies, so the shapes can be read and the attribute
    // table is the one thing wrong.
    std::ofstream(mapFolder() + "garbled.dbf") << "not a table";
    n.GetSchool(home, "garbled.shp");
    EXPECT_TRUE(n.ErrorText().ends_with(" cannot be read.")) << n.ErrorText();
}

TEST_F(Netseek, TheStopLayerLeavesHomeStopsAndPlacelessStopsOutAndFitsItsFields) {
    auto db = routing();
    // The stop chosen is regular and lies on an existing run, so apart from its new description it
    // meets those conditions for the layer. A stop left out for another reason would prove nothing
    // about the " ID#" rule.
    const qint64 first_stop =
        value(*db,
              "SELECT min(INT_STOPID) FROM STOP WHERE STOPTYPE = 'REGULAR' AND INT_STOPID IN "
              "(SELECT INT_STOPID FROM STOP_RIDEKIND WHERE RUN IN (SELECT RUN FROM RUN))")
            .toLongLong();
    const QVariantList stop{first_stop};
    // A home stop names a child; a stop without a Y lies nowhere; a long stop number is cut.
    db->execute(db::Sql("UPDATE STOP SET DESCRIPTION = 'Doe, Jane ID#4711' WHERE INT_STOPID = ?", stop));
    db->execute(
        db::Sql("UPDATE STOP SET YPOS = NULL WHERE INT_STOPID = "
                "(SELECT min(INT_STOPID) FROM STOP WHERE STOPTYPE = 'REGULAR' AND INT_STOPID > ?)",
                stop));
    db->execute(
        db::Sql("UPDATE STOP SET STOPID = '12345678901234567890' WHERE INT_STOPID = "
                "(SELECT max(INT_STOPID) FROM STOP WHERE STOPTYPE = 'REGULAR')"));
    // This counts rows of STOP_RIDEKIND and not stops: a stop that serves two trip types has two
    // records in the layer. The conditions repeat what the layer must keep, so the stop without a
    // Y and the one with " ID#" are both missing from the number.
    const qint64 expected =
        count(*db,
              "SELECT count(*) FROM STOP_RIDEKIND k JOIN STOP s ON s.INT_STOPID = k.INT_STOPID "
              "JOIN RUN r ON r.RUN = k.RUN JOIN RIDEKIND d ON d.RIDEKIND = k.RIDEKIND "
              "WHERE s.ACTIVE = 1 AND s.STOPTYPE = 'REGULAR' AND s.XPOS IS NOT NULL "
              "AND s.YPOS IS NOT NULL AND s.DESCRIPTION NOT LIKE '% ID#%'");
    // The test lets go of its own connection before CreateStopLayer opens the routing file.
    db.reset();

    clsNetseek n = preparedNetseek();
    // CreateStopLayer returns a trail of the steps it went through. A trail that begins with "**"
    // means success, which is why other tests look at the first two characters alone.
    EXPECT_EQ(n.CreateStopLayer(dataFolder()),
              "**about to define DESC****look for geodataset, if exists delete****about to "
              "addgeodataset****about to "
              "set layr to geodataset****openning routing connection****openning rs****add data to "
              "layer****closing "
              "rs****add data to layer**");
    const geo::ShapeTable layer = geo::readShapefile(mapFolder() + "Stops.shp");
    ASSERT_EQ(static_cast<qint64>(geo::shapeRecordCount(layer)), expected);
    const int description = geo::findShapeField(layer, "STOPDESC");
    const int stop_id = geo::findShapeField(layer, "STOPID");
    bool cut = false;
    for (std::size_t r = 0; r < geo::shapeRecordCount(layer); ++r) {
        EXPECT_EQ(std::string(geo::shapeValue(layer, r, description)).find(" ID#"), std::string::npos);
        // The number of 20 digits written above must come back as its first 16.
        cut = cut || geo::shapeValue(layer, r, stop_id) == "1234567890123456";
    }
    EXPECT_TRUE(cut);
    // Only the layer's own files are left: the temporary ones went with the rename.
    for (const auto& entry : std::filesystem::directory_iterator(mapFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(Netseek, AFailedBuildLeavesNoLayer) {
    clsNetseek n = preparedNetseek();
    ASSERT_EQ(n.CreateStopLayer(dataFolder()).substr(0, 2), "**");
    // The first build left a whole layer. The failed one must take that away too, so that no later
    // search answers from stops that are out of date.
    const std::string text = n.CreateStopLayer(mapFolder());  // no routing file there
    // On failure the trail follows the error's prefix and shows how far the build came. The step
    // "**add data to layer**" must be absent from it.
    EXPECT_EQ(
        text.rfind("ERROR in Procedure: CreateStopLayer of Module: clsNetseek.  **about to define DESC**", 0),
        0u);
    EXPECT_EQ(text.find("**add data to layer**"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(mapFolder() + "Stops.shp"));
    EXPECT_FALSE(std::filesystem::exists(mapFolder() + "Stops.dbf"));

    // Deleting a layer that is already gone is reported through ErrorText and does not throw.
    n.DeleteStopLayer("Stops");
    EXPECT_EQ(n.ErrorText(), "Unable to delete stop layer, Stops");
}

TEST_F(Netseek, TwoBuildsAtOnceLeaveOneWholeLayer) {
    clsNetseek a = preparedNetseek(), b = preparedNetseek();
    std::string ra, rb;
    // Each thread has its own object and its own result text, so the files in the map folder are
    // what the two builds contend for. The texts are read after both joins, when no thread writes
    // to them any more.
    std::thread one([&] { ra = a.CreateStopLayer(dataFolder()); });
    std::thread two([&] { rb = b.CreateStopLayer(dataFolder()); });
    one.join();
    two.join();
    // Both builds must report success; it is not enough that one wins and the other gives up.
    EXPECT_EQ(ra.substr(0, 2), "**");
    EXPECT_EQ(rb.substr(0, 2), "**");
    auto db = routing();
    const qint64 expected =
        count(*db,
              "SELECT count(*) FROM STOP_RIDEKIND k JOIN STOP s ON s.INT_STOPID = k.INT_STOPID "
              "JOIN RUN r ON r.RUN = k.RUN JOIN RIDEKIND d ON d.RIDEKIND = k.RIDEKIND "
              "WHERE s.ACTIVE = 1 AND s.STOPTYPE = 'REGULAR' AND s.XPOS IS NOT NULL "
              "AND s.YPOS IS NOT NULL");
    EXPECT_EQ(static_cast<qint64>(geo::shapeRecordCount(geo::readShapefile(mapFolder() + "Stops.shp"))),
              expected);
}

TEST_F(Netseek, ExecuteSearchListsTheSchoolsStopsOfTheTripTypes) {
    const RidingStudent student = ridingStudent();
    clsNetseek n = preparedNetseek();
    ASSERT_EQ(n.CreateStopLayer(dataFolder()).substr(0, 2), "**");
    const NetseekPoint home = n.MatchAddress(student.address, "");
    const std::vector<std::string> both = {"AM", "PM"};

    const std::string found = n.ExecuteSearch(home, "0.003", "Stops", student.school, false, both, 2);
    const std::size_t comma = found.find(',');
    ASSERT_NE(comma, std::string::npos) << found << " " << n.ErrorText();
    const int last_pick_up = std::stoi(found.substr(0, comma));
    const int last_drop_off = std::stoi(found.substr(comma + 1));
    ASSERT_GE(last_pick_up, 0);
    ASSERT_GE(last_drop_off, 0);
    // The search ends at last and not at the end of the vector, because lines beyond it are no
    // part of this answer.
    const auto holds = [](const std::vector<std::string>& lines, int last, const std::string& text) {
        for (int i = 0; i <= last; ++i)
            if (lines[static_cast<std::size_t>(i)].find(" - " + text + ", ") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(holds(n.PUStops(), last_pick_up, student.pickUpStop));
    EXPECT_TRUE(holds(n.DOStops(), last_drop_off, student.dropOffStop));

    // Only the trip types asked for, only the student's school, and none with no trip type.
    EXPECT_EQ(n.ExecuteSearch(home, "0.003", "Stops", student.school, false, {"AM"}, 1),
              std::to_string(last_pick_up) + ",-1");
    EXPECT_EQ(n.ExecuteSearch(home, "0.003", "Stops", "NOSCHOOL", false, both, 2), "-1,-1");
    // The last argument says how many of the trip types count, so with 0 the two in the list are
    // ignored.
    EXPECT_EQ(n.ExecuteSearch(home, "0.003", "Stops", student.school, false, both, 0), "-1,-1");
    // Nothing in reach leaves the last lines as they were.
    const std::vector<std::string> before = n.PUStops();
    // The lists still hold the earlier stops after this call, so a caller must go by the returned
    // indexes and not by what the vectors contain.
    EXPECT_EQ(n.ExecuteSearch({0, 0}, "0.003", "Stops", student.school, false, both, 2), "-1,-1");
    EXPECT_EQ(n.PUStops(), before);

    // A distance that is not a number gives "ERROR" and not "-1,-1", which would read as no stops
    // nearby.
    EXPECT_EQ(n.ExecuteSearch(home, "far", "Stops", student.school, false, both, 2), "ERROR");
    EXPECT_EQ(
        n.ErrorText().rfind("Error in Procedure: ExecuteSearch of Module: clsNetseek.  Error: 13.  ", 0), 0u);
    EXPECT_EQ(n.ExecuteSearch(home, "0.003", "Nolayer", student.school, false, both, 2), "ERROR");
    // A layer that has lost its attribute table (deleted beside a search, half copied) cannot say
    // which stops are near: that is a failure, not an answer that none are.
    std::filesystem::remove(mapFolder() + "Stops.dbf");
    EXPECT_EQ(n.ExecuteSearch(home, "0.003", "Stops", student.school, false, both, 2), "ERROR");
    EXPECT_NE(n.ErrorText().find("Stops.shp"), std::string::npos) << n.ErrorText();
}

TEST(StopLines, TimeAddressDescriptionAndBus) {
    struct Case {
        const char *show, *time, *address, *description, *vehicle, *line;
    };
    // "0" and an empty setting show the description, "addr" the address, and "Both" the address
    // with the description in brackets. Blank fields read as "Not Available", while a blank
    // vehicle drops "Bus #" and leaves the comma at the end. The seconds are cut: 7:35:00 AM
    // becomes 7:35 AM.
    const Case cases[] = {
        {"0", "7:35:00 AM", "12 Oak St", "Oak & Elm", "4", "7:35 AM - Oak & Elm, Bus #4"},
        {"addr", "10:05:00 AM", "12 Oak St", "Oak & Elm", "4", "10:05 AM - 12 Oak St, Bus #4"},
        {"Both", "7:35:00 PM", "12 Oak St", " ", "", "7:35 PM - 12 Oak St (Not Available) , "},
        {"", "", " ", "", "  ", "Time is Not Available - Not Available, "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(web::stopLine(c.show, c.time, c.address, c.description, c.vehicle), c.line);
    EXPECT_EQ(web::twelveHourTime("07:05:09"), "7:05:09 AM");
    // Hour 0 is written as 12 AM, and 13:30 as 13 - 12 = 1:30 PM with the date dropped. A text
    // that is no time comes back unchanged.
    EXPECT_EQ(web::twelveHourTime("00:10:00"), "12:10:00 AM");
    EXPECT_EQ(web::twelveHourTime("2026-09-01 13:30:00"), "1:30:00 PM");
    EXPECT_EQ(web::twelveHourTime("soon"), "soon");
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST_F(Netseek, AChangedStreetFileIsReadAgain) {
    clsNetseek n = preparedNetseek();
    // The name must be unknown beforehand, or a match at the end would not show that the changed
    // file was read.
    EXPECT_EQ(n.MatchAddress("150 Zebra Way", "")[0], web::NotFoundCoordinate);

    // The district renames a street: the next request's geocoder knows the new name.
    geo::ShapeTable streets = geo::readShapefile(mapFolder() + "streets.shp");
    const int name = geo::findShapeField(streets, "FULLNAME");
    const std::string old_name(geo::shapeValue(streets, 0, name));
    const std::size_t fields = streets.field_names.size();
    // A street can run over several records, so each one with the old name is changed; one left
    // behind could still match it. The values lie in one flat list, record after record: with 10
    // fields, field 3 of record 2 is at 2 * 10 + 3 = 23.
    for (std::size_t r = 0; r < geo::shapeRecordCount(streets); ++r)
        if (geo::shapeValue(streets, r, name) == old_name)
            streets.values[r * fields + static_cast<std::size_t>(name)] = "Zebra Way";
    geo::writeShapefile(mapFolder() + "streets", streets);

    clsNetseek next = preparedNetseek();
    // The house number comes from the first record itself, so it lies on the renamed street and
    // the name decides whether the address matches.
    const std::string from(geo::shapeValue(streets, 0, geo::findShapeField(streets, "RFROMADD")));
    EXPECT_EQ(next.MatchAddress(from + " " + old_name, "")[0], web::NotFoundCoordinate);
    EXPECT_NE(next.MatchAddress(from + " Zebra Way", "")[0], web::NotFoundCoordinate) << next.ErrorText();
}

TEST_F(Netseek, TheRoutingFileIsReadOnlyAndOnlyItsLookUpTablesAreRead) {
    const auto db = web::openRoutingFile(dataFolder() + "zivavid.mdb");
    // One permitted table is read first. Without this, a connection that could read nothing at all
    // would also pass the refusals below.
    EXPECT_NO_THROW(SQLite::Statement(*db, "SELECT count(*) FROM STOP").executeStep());
    for (const char* refused :
         {"SELECT * FROM STUDENT", "SELECT * FROM STU_ADDR", "SELECT * FROM sqlite_master",
          "UPDATE DISTRICT SET DistName = 'x'", "DELETE FROM STOP", "ATTACH DATABASE 'other.db' AS other",
          "PRAGMA writable_schema = 1", "SELECT * FROM trip.TRIP", "CREATE TABLE x (a)"}) {
        // The statement is prepared and stepped inside the same check, so a refusal at either
        // point counts.
        EXPECT_THROW(SQLite::Statement(*db, refused).executeStep(), SQLite::Exception) << refused;
    }
}

}  // namespace
}  // namespace zv::test
