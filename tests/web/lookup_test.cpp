// The look-up's pages on the demo district: the settings it reads, the look-ups, the templates,
// the whole request through the server, and its log.

#include "tests/web/lookup_server_fixture.h"

#include "web/lookup/eligibility_lookups.h"
#include "web/lookup/page_template.h"

#include "tests/support/queries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>
#include <regex>

namespace zv::test {
namespace {

using namespace web;

class Lookup : public LookupServerTest {};

TEST_F(Lookup, SetPathsReadsTheRequiredAndTheOptionalKeys) {
    LookupState plain;
    SetPaths(plain);
    // "NA" is the value for no error, so success is checked against that text and not against an
    // empty one.
    EXPECT_EQ(plain.LookupErrorText, "NA");
    EXPECT_EQ(plain.settings.MapDataPath, mapFolder());
    EXPECT_EQ(plain.settings.MinScore, "60");
    EXPECT_EQ(plain.settings.WebLOGPath, "");  // the log is off: its folder is not read

    // Both keys are emptied, yet the expected message names PreType alone: MinScore is optional
    // and falls back to 60. The later check, with PreType restored and MinScore still empty,
    // confirms it.
    setSetting("WebMapVals", "MinScore", "");
    setSetting("WebMapVals", "PreType", "");
    setSetting("WebAppPaths", "WebLOG", "on");
    LookupState missing;
    SetPaths(missing);
    EXPECT_EQ(missing.settings.WebLOGPath, programFolder());
    EXPECT_EQ(missing.LookupErrorText,
              "Error in Procedure: INIGetSettingString of Module: mdlNetlookup.  Error reading " +
                  m_demo->settingsFile().toStdString() +
                  ", WebMapVals - PreType.  Please make sure the appropriate user has permissions to read "
                  "this file "
                  "and that the lastest version of the ini file is in the correct path.  Contact the "
                  "transportation "
                  "webmaster.");
    setSetting("WebMapVals", "PreType", "PreType");
    LookupState optional;
    SetPaths(optional);
    EXPECT_EQ(optional.LookupErrorText, "NA");
    EXPECT_EQ(optional.settings.MinScore, "60");

    // The folder is created on purpose. It exists but holds no data, and SetPaths must still
    // report it as not located.
    const std::string empty = dataFolder() + "empty/";
    QDir().mkpath(QString::fromStdString(empty));
    setSetting("AppPaths", "datapath", QString::fromStdString(empty));
    LookupState no_data;
    SetPaths(no_data);
    EXPECT_EQ(no_data.LookupErrorText,
              "Error in Procedure: SetPaths of Module: mdlNetlookup.  Unable to locate strDataPath, " +
                  empty + ".");
}

TEST_F(Lookup, TheLookUpsReadTheGradeSchoolAndTripTypes) {
    LookupState state;
    SetPaths(state);
    state.settings.LogFile = "";
    LookupResults results;
    GetAgetier(state, results, "1", "3");
    EXPECT_EQ(state.LookupErrorText, "NA");
    EXPECT_EQ(results.boundaryFile, "elementary.shp");
    EXPECT_EQ(results.agetier, "ELEM");

    // A trailing blank is another grade.
    GetAgetier(state, results, "1", "3 ");
    // Two blanks stand between "3" and "with" in the expected text. The first belongs to the grade
    // as typed, so the grade is neither trimmed for the search nor for the message.
    EXPECT_EQ(state.LookupErrorText,
              "Error in Procedure: GetAgetier of Module: mdlNetlookup.  Error occurred finding the "
              "district's boundry "
              "shapefile.  Please set up the agetier for grade 3  with the correct boundry file.");

    auto db = routing();
    // The stored path mixes backslashes with a slash, so only a cut at the last separator of
    // either kind gives gone.shp. The bare name is kept in results even though the map folder has
    // no such file and the error is set.
    db->execute(
        "UPDATE AGETIER SET GIS_DISTRICTBNDRYFILENAME = 'C:\\maps\\old/gone.shp' WHERE AGETIER = 'ELEM'");
    // The error is put back by hand so that the next check sees what this call writes and not the
    // message from the call before.
    state.LookupErrorText = "NA";
    GetAgetier(state, results, "1", "3");
    EXPECT_EQ(results.boundaryFile, "gone.shp");
    EXPECT_EQ(state.LookupErrorText,
              "Error in Procedure: GetAgetier of Module: mdlNetlookup.  Error occurred finding the "
              "district's boundry "
              "shapefile, gone.shp in the directory, " +
                  mapFolder() + ".");

    state.LookupErrorText = "NA";
    SetSchoolInfo(state, results, "1", "NOSCHOOL");
    EXPECT_EQ(results.schoolName, "UNKNOWN - school code is not found in Q.O.R. GIS Zivavid.");
    EXPECT_EQ(results.schoolPhone, "");

    // Seventeen default trip types are all listed, the most particular table first.
    for (int i = 0; i < 17; ++i)
        db->execute(db::Sql("INSERT INTO RIDEKIND (RIDEKIND, \"DEFAULT\", CATEGORY) VALUES (?, 1, 0)",
                            {QStringLiteral("EXTRA%1").arg(i)}));
    // With both narrower tables empty, SetRidekinds falls back to the defaults in RIDEKIND: the 17
    // added here and the district's own 2 make 19. Once SCHOOL_AGETIER_RIDEKIND has a row for E001
    // and ELEM, that row alone counts, and the 19 entries already in results are replaced by one.
    db->execute("DELETE FROM AGETIER_RIDEKIND");
    db->execute("DELETE FROM SCHOOL_AGETIER_RIDEKIND");
    EXPECT_EQ(SetRidekinds(state, results, "E001", "ELEM"), 19);
    EXPECT_EQ(state.LookupErrorText, "NA");
    db->execute(
        "INSERT INTO SCHOOL_AGETIER_RIDEKIND (SCHOOL, AGETIER, RIDEKIND, \"DEFAULT\") VALUES "
        "('E001', 'ELEM', 'AM', 1)");
    EXPECT_EQ(SetRidekinds(state, results, "E001", "ELEM"), 1);
    EXPECT_EQ(results.ridekinds, std::vector<std::string>{"AM"});

    EXPECT_EQ(bareFileName("\\\\server\\maps\\high.shp"), "high.shp");
    EXPECT_EQ(bareFileName("high.shp"), "high.shp");
}

TEST(PageTemplates, TagsAreFilledInOnePassAndValuesEncoded) {
    // The text returned for ADDR holds an ADDR tag again. In a single pass it reaches the output
    // as plain text, while a scan of its own output would keep finding it. The mixed-case pair
    // around "kept" shows that opening and closing tags match whatever their case, and that the
    // handler receives the text between them.
    const auto handler = [](const std::string& name, const std::string& inside) -> std::string {
        if (name == "WC@ADDR" || name == "wc@addr")
            return "<WC@ADDR>typed</WC@ADDR>";
        return "[" + inside + "]";
    };
    EXPECT_EQ(fillTemplate("a<WC@ADDR>x</WC@ADDR>b<wc@Other>kept</WC@OTHER>c", handler),
              "a<WC@ADDR>typed</WC@ADDR>b[kept]c");
    EXPECT_EQ(htmlEncode("<b>\"Tom's\" & co</b>"), "&lt;b&gt;&quot;Tom&#39;s&quot; &amp; co&lt;/b&gt;");
    // The scheme decides: http, https and mailto pass unchanged in either case, and anything else
    // becomes an empty address, a relative path included. The entry with a leading blank matters
    // because browsers drop such blanks and would still run the script.
    const std::pair<const char*, const char*> links[] = {
        {"https://lakemont.example/bus", "https://lakemont.example/bus"},
        {"HTTP://x.example", "HTTP://x.example"},
        {"mailto:bus@lakemont.example", "mailto:bus@lakemont.example"},
        {"javascript:alert(1)", ""},
        {" javascript:alert(1)", ""},
        {"data:text/html,x", ""},
        {"/relative/page", ""},
    };
    for (const auto& [url, kept] : links)
        EXPECT_EQ(safeLinkAddress(url), kept) << url;
}

TEST_F(Lookup, AFamilyFindsTheSchoolTheEligibilityAndTheStops) {
    const RidingStudent student = ridingStudent();
    startServer();
    Visitor visitor(m_server->port());
    auto page = visitor.entry();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("<option value=\"K\">K</option>"), std::string::npos);
    const std::string set_cookie = page->get_header_value("Set-Cookie");
    // HttpOnly keeps the session key out of reach of scripts in the page, and SameSite=Lax keeps
    // browsers from sending it with a form posted from another site.
    EXPECT_NE(set_cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(set_cookie.find("SameSite=Lax"), std::string::npos);
    EXPECT_EQ(visitor.cookie.size(), 32u);

    // The blanks typed around the address must be gone from the answer, since the check on
    // "Address: <b>" below leaves no room for them.
    auto result = visitor.post("  " + student.address + " ", student.grade);
    ASSERT_TRUE(result);
    const std::string& body = result->body;
    EXPECT_NE(body.find("School is <b>" + student.schoolName + "</b>"), std::string::npos) << body;
    EXPECT_NE(body.find("<b>Eligible for Transport</b>"), std::string::npos);
    EXPECT_NE(body.find("Address: <b>" + htmlEncode(student.address) + "</b>"), std::string::npos);
    EXPECT_NE(body.find(" - " + htmlEncode(student.pickUpStop) + ", Bus #"), std::string::npos) << body;
    EXPECT_NE(body.find(" - " + htmlEncode(student.dropOffStop) + ", Bus #"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(mapFolder() + "Stops.shp"));

    auto nowhere = visitor.post("99999 Nowhere Blvd", student.grade);
    EXPECT_NE(nowhere->body.find("...Sorry, we are unable to locate this address."), std::string::npos);
    EXPECT_EQ(nowhere->body.find("Closests Stops"), std::string::npos);
}

TEST_F(Lookup, AStopLayerWithAFileMissingIsBuiltAnew) {
    const RidingStudent student = ridingStudent();
    startServer();
    Visitor visitor(m_server->port());
    visitor.entry();
    ASSERT_TRUE(visitor.post(student.address, student.grade));
    // A shapefile is several files that belong together. The .prj is optional, so the list takes
    // what the first look-up left on disk and asks for at least three.
    std::vector<std::string> files;
    for (const char* extension : {".shp", ".shx", ".dbf", ".prj"})
        if (std::filesystem::exists(mapFolder() + "Stops" + extension))
            files.push_back(mapFolder() + "Stops" + extension);
    ASSERT_GE(files.size(), 3u);
    // Each round removes one file and the request has to bring it back, so the next round starts
    // from a whole layer. The inner loop checks every file, because a rebuild could restore one
    // and lose another.
    for (const std::string& gone : files) {
        std::filesystem::remove(gone);
        auto page = visitor.post(student.address, student.grade);
        ASSERT_TRUE(page) << gone;
        EXPECT_EQ(page->body.find("Sorry, unable to find stops"), std::string::npos) << gone;
        EXPECT_EQ(page->body.find("Unable to delete stop layer"), std::string::npos) << gone;
        EXPECT_NE(page->body.find(" - " + htmlEncode(student.pickUpStop) + ", Bus #"), std::string::npos)
            << gone;
        for (const std::string& file : files)
            EXPECT_TRUE(std::filesystem::exists(file)) << file << " after " << gone;
    }
}

TEST_F(Lookup, EveryMessageReachesTheVisitorEncoded) {
    const RidingStudent student = ridingStudent();
    startServer();

    // No entry page in this session: the time-out text, the only message with markup.
    Visitor stranger(m_server->port());
    auto lost = stranger.post(student.address, student.grade);
    EXPECT_NE(lost->body.find("<br><br>Sorry, your session has timed out."), std::string::npos);

    Visitor visitor(m_server->port());
    visitor.entry();
    // The grade comes back inside the message that GetAgetier writes, so encoding the form's own
    // fields would not be enough: the message must be encoded on its way into the page.
    auto hostile = visitor.post(student.address, "<script>alert(1)</script>");
    EXPECT_EQ(hostile->body.find("<script>"), std::string::npos);
    EXPECT_NE(
        hostile->body.find("for grade &lt;script&gt;alert(1)&lt;/script&gt; with the correct boundry file."),
        std::string::npos);

    setSetting("WebMapVals", "UseZip", "y");
    visitor.entry();
    // Three blanks count as no zip code at all.
    auto no_zip = visitor.post(student.address, student.grade, "   ");
    EXPECT_NE(
        no_zip->body.find("Your district requires a zip code.  Please use your browser&#39;s back button, "
                          "enter an address &amp; zip and try again."),
        std::string::npos);
    // Switched off again, because the posts below send an empty zip and would end at the same
    // message.
    setSetting("WebMapVals", "UseZip", "N");

    // The district's texts are encoded, its two comments are its own HTML, and a link must be a web link.
    auto db = routing();
    // One update prepares all the cases below. The name is encoded, the refused link keeps its
    // text but gets an empty address, the comment goes out as markup, and WEBSHOWSTOPS = 0 removes
    // the list of stops while the eligibility stays.
    db->execute(
        "UPDATE DISTRICT SET DistName = '<i>Lakemont</i>', WEBLINK1 = 'Home', "
        "WEBLINKURL1 = 'javascript:alert(1)', WEBLINK2 = 'Buses', WEBLINKURL2 = "
        "'https://lakemont.example/bus', "
        "WEBCOMMENT1 = '<em>Snow days: buses run late.</em>', WEBSHOWSTOPS = 0");
    auto entry = visitor.entry();
    EXPECT_NE(entry->body.find("&lt;i&gt;Lakemont&lt;/i&gt;"), std::string::npos);
    EXPECT_NE(entry->body.find("<a href=\"\">Home</a>"), std::string::npos);
    EXPECT_NE(entry->body.find("<a href=\"https://lakemont.example/bus\">Buses</a>"), std::string::npos);
    auto quiet = visitor.post(student.address, student.grade);
    EXPECT_NE(quiet->body.find("<td><em>Snow days: buses run late.</em></td>"), std::string::npos);
    EXPECT_NE(quiet->body.find("<b>Eligible for Transport</b>"), std::string::npos);
    EXPECT_EQ(quiet->body.find("Closests Stops"), std::string::npos);  // the district shows no stops
}

TEST_F(Lookup, TheLogNamesTheSessionByNumberOnly) {
    const RidingStudent student = ridingStudent();
    setSetting("WebAppPaths", "WebLOG", "ON");
    startServer();
    Visitor visitor(m_server->port());
    visitor.entry();
    visitor.post(student.address, student.grade);
    // This address carries a line break followed by text shaped like a log entry. Written as
    // typed, it would begin a line with 1/1/2026 and be counted in forged below.
    visitor.post(student.address + "\r\n1/1/2026 1:00:00 AM  SessionID = 99- forged", student.grade);
    const std::string log_file = programFolder() + "weblog.txt";
    std::ifstream in(log_file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(
        text.find(
            "  SessionID = 1- Procedure: Input_ChkElig_Respond of Netlookup.  Just returned from SetPaths."),
        std::string::npos);
    EXPECT_NE(
        text.find("SessionID = - Procedure: Input_ChkElig_DetermineEligibility of Netlookup.  Declared hgc "
                  "as new Netseek."),
        std::string::npos);
    EXPECT_NE(
        text.find(
            "SessionID =  1- Procedure: GetAgetier of mdlNetlookup.  Just returned from SetDBConnection."),
        std::string::npos);
    EXPECT_TRUE(std::regex_search(
        text, std::regex("^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d{2}:\\d{2} [AP]M  SessionID = ")))
        << text.substr(0, 80);
    // The cookie's value must stay out of the log, since whoever holds it can go on with that
    // visitor's session.
    EXPECT_EQ(text.find(visitor.cookie), std::string::npos);
    std::size_t lines = 0, forged = 0;
    // The ++at steps past the hit; without it find would return the same position for ever. The
    // second loop searches for the date with the line break before it, so the same text in the
    // middle of a line does not count.
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at)
        ++lines;
    for (std::size_t at = 0; (at = text.find("\n1/1/2026", at)) != std::string::npos; ++at)
        ++forged;
    EXPECT_GT(lines, 10u);
    EXPECT_EQ(forged, 0u);
    struct stat info {};
    ASSERT_EQ(::stat(log_file.c_str(), &info), 0);
    // st_mode also holds the file's type, so the mask leaves the permission bits alone. 0600 means
    // that the owner may read and write and nobody else may do either.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A log that cannot be written never stops a look-up: the page is whole and says nothing of it.
    setSetting("WebAppPaths", "WebLOGPath", QString::fromStdString(programFolder() + "no/such/folder/"));
    auto broken = visitor.entry();
    ASSERT_TRUE(broken);
    EXPECT_NE(broken->body.find("<form"), std::string::npos);
    EXPECT_EQ(broken->body.find("AppendToTextFile"), std::string::npos);
    auto looked_up = visitor.post(student.address, student.grade);
    ASSERT_TRUE(looked_up);
    EXPECT_NE(looked_up->body.find("<b>Eligible for Transport</b>"), std::string::npos);
    EXPECT_EQ(looked_up->body.find("AppendToTextFile"), std::string::npos);

    // Nor does a pipe in the log's place, and nobody waits for a reader: a worker held there would
    // hold every other visitor's log line too, long after the pipe had gone.
    setSetting("WebAppPaths", "WebLOGPath", QString::fromStdString(programFolder()));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(log_file)));
    // Opening a pipe for writing normally blocks until somebody opens it for reading, so a server
    // that opened its log in the plain way would hang on the next request.
    ASSERT_EQ(::mkfifo(log_file.c_str(), 0600), 0);
    auto piped = visitor.entry();
    // Gives a writer held in the open its reader, so that a failure here ends instead of hanging.
    const int reader = ::open(log_file.c_str(), O_RDONLY | O_NONBLOCK);
    // The pipe goes before the second visitor comes, so that request finds the log's path free and
    // can be held up only by a worker still stuck from the first.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(log_file)));
    auto again = Visitor(m_server->port()).entry();
    ::close(reader);
    ASSERT_TRUE(piped);
    EXPECT_NE(piped->body.find("<form"), std::string::npos);
    EXPECT_EQ(piped->body.find("AppendToTextFile"), std::string::npos);
    ASSERT_TRUE(again);
    EXPECT_NE(again->body.find("<form"), std::string::npos);
}

TEST_F(Lookup, TheLogBeginsAnewPastItsSizeAndKeepsOneBefore) {
    const RidingStudent student = ridingStudent();
    setSetting("WebAppPaths", "WebLOG", "ON");
    setSetting("WebAppPaths", "WebLOGMaxMB", "1");
    startServer();
    const std::string log_file = programFolder() + "weblog.txt";
    const std::string kept = programFolder() + "weblog.1.txt";
    const auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The limit of 1 MB is 1,048,576 bytes. The filler has 1,048,477 with its line break, and
    // "first" makes it 1,048,482, which leaves 94 bytes: the log is still within its size, but the
    // lines of one look-up take it past.
    const std::string filler = std::string((1 << 20) - 100, 'x') + "\n";
    Visitor visitor(m_server->port());
    // The second round finds weblog.1.txt already there and must replace it, so the kept file then
    // begins with "second".
    for (const char* round : {"first", "second"}) {
        std::ofstream(log_file, std::ios::trunc) << round << filler;
        visitor.entry();
        ASSERT_TRUE(visitor.post(student.address, student.grade)) << round;
        const std::string now = read(log_file), before = read(kept);
        // rfind with position 0 can match at the very start alone, so a result of 0 means "begins
        // with".
        EXPECT_EQ(before.rfind(round + filler, 0), 0u) << round;
        EXPECT_LT(before.size(), std::size_t{1} << 20) << round;
        EXPECT_LT(now.size(), std::size_t{1} << 20) << round;
        EXPECT_EQ(now.find(filler), std::string::npos) << round;
        EXPECT_NE(now.find("Processing complete about to load results."), std::string::npos) << round;
    }

    // A size that makes no sense is refused by name.
    for (const char* wrong : {"0", "ten", "-5", "99999999999999999999999"}) {
        // The server keeps running while the setting changes, so the entry page has to read it
        // anew to show this message. Zero, a word, a negative number and one too large for any
        // built-in integer are all refused, and the page then has no form.
        setSetting("WebAppPaths", "WebLOGMaxMB", QString::fromLatin1(wrong));
        auto page = visitor.entry();
        ASSERT_TRUE(page);
        EXPECT_NE(page->body.find("WebLOGMaxMB of [WebAppPaths]"), std::string::npos) << wrong;
        EXPECT_EQ(page->body.find("<form"), std::string::npos) << wrong;
    }
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST(Sessions, EndAfterTwentyIdleMinutesAndNeverTakeAVisitorsKey) {
    auto now = std::chrono::steady_clock::time_point{};
    // The table holds at most 3 sessions and asks this function for the time. It captures now by
    // reference, so the test moves the clock by adding to now and waits for nothing.
    web::SessionTable table(3, [&] { return now; });
    const auto first = table.sessionFor("");
    EXPECT_TRUE(first.created);
    EXPECT_EQ(first.key.size(), 32u);
    now += std::chrono::minutes(19);
    const auto again = table.sessionFor(first.key);
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.session, first.session);
    // The visit at 19 minutes began the idle time anew, so this session is 39 minutes old but 20
    // minutes idle. Exactly 20 is already too long.
    now += std::chrono::minutes(20);
    const auto later = table.sessionFor(first.key);
    EXPECT_TRUE(later.created);
    EXPECT_NE(later.key, first.key);
    EXPECT_GT(later.session->number(), first.session->number());
    EXPECT_TRUE(table.sessionFor("my-own-session-id").created);

    // Full: the longest idle one goes first.
    now += std::chrono::minutes(1);
    // Two sessions were made a minute ago. This one is the third and the next call makes a fourth,
    // past the limit of 3, so an older one must go and newest must still be known.
    const auto newest = table.sessionFor("");
    table.sessionFor("");
    EXPECT_LE(table.size(), 3u);
    EXPECT_FALSE(table.sessionFor(newest.key).created);
}

}  // namespace
}  // namespace zv::test
