/*
 * Sends geocoding and address requests to a map whose answers each test scripts, then checks the
 * database rows, the requests sent and the messages shown. A geocoding answer has two parts beside
 * the reply: Match.txt holds the positions and GeoDone.txt says that they are complete. The map
 * and its answer must be set up before runGeocodeWindow, which returns only with the outcome. The
 * map pick tests work without that wait, so they poll for a reply, a message or a request until it
 * arrives.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "foundation/error_handler.h"
#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "students/map/address_block.h"
#include "students/map/geocode_store.h"
#include "students/map/geocode_window.h"
#include "students/map/map_pick.h"
#include "tests/students/map_desk.h"
#include "tests/support/programs.h"

using namespace zv;
using namespace zv::students;

namespace {

db::Sql allSchools() {
    return db::Sql("SELECT * FROM SCHOOL ORDER BY SCHOOL");
}

}  // namespace

// Adds a school with an apostrophe in its key and double quotes in its name. Both must survive the
// way out in the SQL argument and the key also the way back through the answer file into the
// update.
TEST(Geocoding, LocatesEverySchoolInOneStampAndSendsTheRequestEscaped) {
    test::MapDesk desk;
    desk.routing().execute(db::Sql("INSERT INTO SCHOOL (SCHOOL, SCHOOLNAME, ADDR1, ZIP) VALUES (?, ?, ?, ?)",
                                   {"O'HARA", "O\"Hara \"Academy\"", "1 OAK AVE", "53190"}));
    desk.startMap();
    desk.answerGeocoding({"E001,10.5,20.25,251 WILLOW AVE", "E002,11,21,951 WILLOW AVE", "H001,12,22,X",
                          "M001,13,23,Y", "O'HARA,14,24,1 OAK AVE"});
    // A school name with double quotes and a code with a quote travel inside the SQL argument.
    const db::Sql selection("SELECT * FROM SCHOOL WHERE SCHOOL <> ? OR SCHOOLNAME = ?",
                            {"none", "O\"Hara \"Academy\""});
    // SCHOOL <> 'none' holds for every school, so all five are selected: the demo's four and
    // O'HARA.
    const GeocodeOutcome outcome = runGeocodeWindow(desk.ctx, selection, GeocodeTheme::Schools);

    EXPECT_EQ(outcome.status, GeocodeStatus::Located);
    EXPECT_EQ(outcome.located, 5);
    // The five schools travel in a single request, not one request each.
    ASSERT_EQ(desk.requests.size(), 1u);
    const maplink::MapRequest& r = desk.requests.front();
    EXPECT_EQ(r.script, u"Geo.BatchGeoCode");
    EXPECT_TRUE(r.totalShown);
    // The file name follows dataPath directly, with no separator put in between.
    EXPECT_EQ(r.text(1), QStringLiteral("DATABASE='%1Zivavid.mdb'").arg(desk.ctx.paths.dataPath));
    // The map must get the selection exactly as rendered, with its quotes escaped but otherwise
    // unchanged.
    EXPECT_EQ(r.text(2), selection.render());
    EXPECT_EQ(r.text(5), u"School");
    // Numbers are passed as text with a leading space, which is part of the expected value. The
    // next test sets MATCHPREF_SPELLWEIGHT to 70 and finds " 70" in this same argument.
    EXPECT_EQ(r.text(7), u" 80");
    EXPECT_EQ(r.text(9), u" 30");
    // The 14 comes from the line "O'HARA,14,24,1 OAK AVE", so the key with the apostrophe found
    // its row again.
    EXPECT_EQ(desk.routing().scalar(db::Sql("SELECT XPOS FROM SCHOOL WHERE SCHOOL = 'O''HARA'")).toDouble(),
              14.0);
    // One distinct CHANGEDDT means that all rows share one time; taking the time anew for each row
    // could give several. The count of five below is needed as well, since a single stamped row
    // would also give 1 here.
    EXPECT_EQ(
        desk.routing()
            .scalar(db::Sql("SELECT COUNT(DISTINCT CHANGEDDT) FROM SCHOOL WHERE CHANGEDBY = 'GEOCODER'"))
            .toInt(),
        1);
    EXPECT_EQ(
        desk.routing().scalar(db::Sql("SELECT COUNT(*) FROM SCHOOL WHERE CHANGEDBY = 'GEOCODER'")).toInt(),
        5);
}

TEST(Geocoding, UnmatchedRecordsLoseTheirPositionAndTheResultIsFalse) {
    test::MapDesk desk;
    // The first setting selects the parcel script, the second ends up in argument 7 of the
    // request.
    desk.routing().execute(db::Sql("UPDATE DISTRICT SET GEOCODE_BYPARCEL = 1, MATCHPREF_SPELLWEIGHT = 70"));
    desk.startMap();
    // E002 comes back without a position, while H001 and M001 have no line at all. Both kinds
    // count as unmatched.
    desk.answerGeocoding({"E001,10,20,251 WILLOW AVE", "E002,,"});
    const GeocodeOutcome outcome = runGeocodeWindow(desk.ctx, allSchools(), GeocodeTheme::Schools);
    EXPECT_EQ(outcome.status, GeocodeStatus::PartlyLocated);
    // One school was located, but a partial result still does not count as geocoded.
    EXPECT_FALSE(outcome.addressGeocoded());
    EXPECT_EQ(outcome.located, 1);
    // E002, H001 and M001 make three. Their positions are set to NULL, as the query below
    // confirms, so an old position does not outlive a failed match.
    EXPECT_EQ(outcome.emptied, 3);
    EXPECT_EQ(desk.requests.front().script, u"Geo.BatchGeoCode_Parcel");
    EXPECT_EQ(desk.requests.front().text(7), u" 70");
    EXPECT_EQ(desk.routing()
                  .scalar(db::Sql("SELECT COUNT(*) FROM SCHOOL WHERE XPOS IS NULL AND YPOS IS NULL"))
                  .toInt(),
              3);
}

// Whatever goes wrong, the rows stay as they were and the user is told once.
TEST(Geocoding, AFailedOrCancelledRequestChangesNothing) {
    struct Case {
        const char* name;
        bool mapRuns;
        // The window is passed as a reference to the pointer because it does not exist yet when
        // the table is built. The observer fills the pointer in once the window is there.
        std::function<void(test::MapDesk&, GeocodeWindow*&, const std::shared_ptr<maplink::MapCall>&)> answer;
        GeocodeStatus status;
        const char* message;  // a part of the one message shown, or "" for none
    };
    const Case cases[] = {
        {"map not running", false, {}, GeocodeStatus::Failed, "ArcView is not open"},
        {"map refuses", true,
         [](test::MapDesk&, GeocodeWindow*&, const auto& call) {
             // The text of the map's refusal is what the user must see.
             call->reply(maplink::MapReply::failure(3000, "The selection could not be read"));
         },
         GeocodeStatus::Failed, "The selection could not be read"},
        {"foreign key", true,
         [](test::MapDesk& d, GeocodeWindow*&, const auto& call) {
             // Z999 is not among the selected schools. E001 would be valid, but one foreign key
             // rejects the whole answer, so its position is not written either.
             d.writeProgramFile("Match.txt", "KEY,X,Y,MATCH\r\nE001,1,2,A\r\nZ999,3,4,B\r\n");
             d.writeProgramFile("GeoDone.txt", "Done\r\n");
             call->reply(maplink::MapReply::okay());
         },
         GeocodeStatus::Mismatch, "Results file does not match geocoded Schools"},
        {"empty answer", true,
         [](test::MapDesk& d, GeocodeWindow*&, const auto& call) {
             // The done flag is there but the file has no content, not even a header. This ends as
             // EmptyAnswer without a message.
             d.writeProgramFile("Match.txt", "");
             d.writeProgramFile("GeoDone.txt", "Done\r\n");
             call->reply(maplink::MapReply::okay());
         },
         GeocodeStatus::EmptyAnswer, ""},
        {"no done flag", true,
         [](test::MapDesk&, GeocodeWindow*&, const auto& call) { call->reply(maplink::MapReply::okay()); },
         GeocodeStatus::EmptyAnswer, ""},
        {"malformed line", true,
         [](test::MapDesk& d, GeocodeWindow*&, const auto& call) {
             d.writeProgramFile("Match.txt", "KEY,X,Y\r\nE001,1,2,A\r\nE002\r\n");
             d.writeProgramFile("GeoDone.txt", "Done\r\n");
             call->reply(maplink::MapReply::okay());
         },
         GeocodeStatus::Failed, "Line 3 of Match.txt"},
        {"map goes away", true,
         [](test::MapDesk& d, GeocodeWindow*& window, const auto&) {
             // The zero timer lets this handler return before the map is stopped, instead of
             // stopping it from within its own call. With the window as context, the timer is
             // dropped if the window goes first. The cancel case below works the same way.
             QTimer::singleShot(0, window, [&d] { d.stopMap(); });
         },
         GeocodeStatus::Failed, "ArcView is not open"},
        {"cancelled", true,
         [](test::MapDesk&, GeocodeWindow*& window, const auto&) {
             // The map works on; the user cancels the wait.
             QTimer::singleShot(0, window, [window] { window->cmdCancel_Click(); });
         },
         GeocodeStatus::Cancelled, "User stopped Geocoding process."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MapDesk desk;
        // A previous request's answer must never be read as this one's.
        desk.writeProgramFile("Match.txt", "KEY,X,Y\r\nE001,99,99,OLD\r\n");
        // Together with the old Match.txt this looks like a finished answer that puts E001 at
        // 99,99. The case without a done flag can end as EmptyAnswer only if both were out of the
        // way before the request.
        desk.writeProgramFile("GeoDone.txt", "Done\r\n");
        GeocodeWindow* window = nullptr;
        // Has to be set before the run, because the window is created inside runGeocodeWindow and
        // the answers that use it are called during that run.
        setGeocodeWindowObserver([&](GeocodeWindow& w) { window = &w; });
        if (c.mapRuns) {
            desk.startMap();
            desk.answer = [&](const std::shared_ptr<maplink::MapCall>& call) {
                c.answer(desk, window, call);
            };
        }
        const QStringList before = desk.snapshot("SCHOOL", "SCHOOL");
        const GeocodeOutcome outcome = runGeocodeWindow(desk.ctx, allSchools(), GeocodeTheme::Schools);
        // The observer refers to the local window pointer, which ends with this pass of the loop,
        // so it must not stay registered.
        setGeocodeWindowObserver({});
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_FALSE(outcome.addressGeocoded());
        EXPECT_EQ(desk.snapshot("SCHOOL", "SCHOOL"), before);
        // The value -1 means that no end of the program was asked for.
        EXPECT_EQ(desk.endedWith, -1) << "the program goes on";
        if (QString::fromUtf8(c.message).isEmpty()) {
            EXPECT_TRUE(desk.messages.shown().empty());
        } else {
            // Exactly one message, so an error may not be reported a second time on its way up.
            // The checks that read front() also depend on this.
            ASSERT_EQ(desk.messages.shown().size(), 1u);
            EXPECT_TRUE(desk.messages.sawText(QString::fromUtf8(c.message)))
                << desk.messages.shown().front().text.toStdString();
        }
        if (!c.mapRuns) {
            EXPECT_EQ(desk.messages.shown().front().title, u"Unable to find ArcView");
            EXPECT_TRUE(desk.programFileExists("GeoDone.txt"))
                << "nothing is cleared when the map is not there";
        }
    }
}

// The map is running here, so the empty request list is due to the selection and not to a missing
// map.
TEST(Geocoding, AnEmptySelectionSendsNothing) {
    test::MapDesk desk;
    desk.startMap();
    const GeocodeOutcome outcome =
        runGeocodeWindow(desk.ctx, db::Sql("SELECT * FROM SCHOOL WHERE 1 = 0"), GeocodeTheme::Schools);
    EXPECT_EQ(outcome.status, GeocodeStatus::NothingSelected);
    EXPECT_TRUE(desk.requests.empty());
    EXPECT_TRUE(desk.messages.sawText("No schools were selected to be geocoded"));
}

TEST(Geocoding, StopsOfATripTypeSearchAreGeocodedOnceAndRightSideIntersectionsTold) {
    test::MapDesk desk;
    desk.routing().execute(db::Sql("UPDATE STOP SET RIGHTSIDE = 1 WHERE INT_STOPID = 1"));
    // The map's answer names stops by STOPID while the selection uses INT_STOPID, so the keys for
    // the answer are looked up first.
    const QString first =
        desk.routing().scalar(db::Sql("SELECT STOPID FROM STOP WHERE INT_STOPID = 1")).toString();
    const QString second =
        desk.routing().scalar(db::Sql("SELECT STOPID FROM STOP WHERE INT_STOPID = 2")).toString();
    desk.startMap();
    // The first line stops after the position and belongs to the stop with RIGHTSIDE set; the
    // second also has an address. A missing address is no malformed line, since both stops count
    // as located.
    desk.answerGeocoding({first + ",5,6", second + ",7,8,2 ELM ST"});
    // Each stop comes once per trip type.
    const db::Sql selection(
        "SELECT STOP.*, STOP_RIDEKIND.RIDEKIND FROM STOP INNER JOIN STOP_RIDEKIND ON "
        "STOP_RIDEKIND.INT_STOPID = STOP.INT_STOPID WHERE STOP.INT_STOPID IN (1, 2)");
    // The join repeats a stop for each of its trip types, yet the map answers with one line per
    // stop. The repeated rows must not make that answer look incomplete.
    const GeocodeOutcome outcome = runGeocodeWindow(desk.ctx, selection, GeocodeTheme::Stops);
    EXPECT_EQ(outcome.status, GeocodeStatus::Located);
    EXPECT_TRUE(outcome.rightSideIntersection);
    EXPECT_EQ(desk.routing().scalar(db::Sql("SELECT XPOS FROM STOP WHERE INT_STOPID = 2")).toDouble(), 7.0);
}

// Connects after the chain has been handed over, so it relies on finished being emitted later,
// from the event loop. After ten seconds without a reply it returns failure -1 instead of reading
// an empty optional.
maplink::MapReply replyOf(maplink::MapChain& chain) {
    std::optional<maplink::MapReply> reply;
    QObject::connect(&chain, &maplink::MapChain::finished, [&](const maplink::MapReply& r) { reply = r; });
    EXPECT_TRUE(test::eventually([&] { return reply.has_value(); }, 10000));
    return reply.value_or(maplink::MapReply::failure(-1, QStringLiteral("no answer")));
}

TEST(MapPick, FindAddrOpensTheToolOrSaysTheMapIsNotRunning) {
    test::MapDesk desk;
    maplink::MapLink link(maplink::mapLinkName(desk.ctx.paths.configDir));
    // The link is made while no map runs and is used again after startMap, so a failed attempt
    // must not spoil it for later calls.
    EXPECT_EQ(replyOf(FindAddr(desk.ctx, link)).number, ErrMapNotRunning);

    desk.startMap();
    EXPECT_TRUE(replyOf(FindAddr(desk.ctx, link)).ok());
    // The setting changes between two calls on the same link, and the second call must follow it,
    // so it can't be remembered from the first.
    desk.routing().execute(db::Sql("UPDATE DISTRICT SET GEOCODE_BYPARCEL = 1"));
    EXPECT_TRUE(replyOf(FindAddr(desk.ctx, link)).ok());
    QStringList scripts;
    for (const auto& r : desk.requests) {
        scripts << r.script;
    }
    // Each successful call shows the map before it opens the tool. The call made without a map
    // left no request behind.
    EXPECT_EQ(scripts, (QStringList{"ShowMap", "FindAddr_Open", "ShowMap", "FindAddr_Parcel_Open"}));
    EXPECT_EQ(desk.requests.front().text(0), desk.ctx.paths.dataPath);
}

// "Get Address From Map" does not wait for the map: a missing map is told when the link finds out,
// a second press gives way to the first, and a window closed before the map answers just goes.
TEST(MapPick, GetAddressFromMapNeverWaitsAndGoesWithItsWindow) {
    test::MapDesk desk;
    auto window = std::make_unique<QWidget>();
    // The window is the parent and owns the block, so block dangles once window.reset() has run.
    auto* block = new AddressBlock(desk.ctx, {}, window.get());
    block->btnFindAddr_Click();
    EXPECT_TRUE(test::eventually([&] { return desk.messages.sawText("ArcView is not open."); }, 10000));

    // Keeps the calls alive and unanswered, so the test decides when each reply is sent.
    std::vector<std::shared_ptr<maplink::MapCall>> held;
    desk.startMap();
    desk.answer = [&](const std::shared_ptr<maplink::MapCall>& call) { held.push_back(call); };
    // Removes the message of the first press, so that the check for no messages at the end covers
    // just what follows.
    desk.messages.clear();
    block->btnFindAddr_Click();
    ASSERT_TRUE(test::eventually([&] { return held.size() == 1; }, 10000));
    block->btnFindAddr_Click();                      // the map has not answered the first
    held.front()->reply(maplink::MapReply::okay());  // and does so too late: nobody hears it
    ASSERT_TRUE(test::eventually([&] { return held.size() == 2; }, 10000));
    // The second press starts again at the first step. Had the late reply to the first press been
    // heard, FindAddr_Open would have been sent.
    EXPECT_EQ(held.back()->request().script, "ShowMap");
    window.reset();  // closed during the wait
    // Answers a call whose window and block are already deleted. The processEvents call below
    // gives a reaction the chance to show up before the checks.
    held.back()->reply(maplink::MapReply::okay());
    QCoreApplication::processEvents();
    // The two requests are the ShowMap of each press; neither went on to open the tool.
    EXPECT_EQ(desk.requests.size(), 2u) << "nothing more is sent";
    EXPECT_TRUE(desk.messages.shown().empty());
    EXPECT_EQ(desk.endedWith, -1);
}
