// "AssignStop" as chain steps: the layers first, the old answer cleared before anything that could
// write a new one, closures only for a named file and right before the request they hold for, and
// an answer counted only once its done flag holds a line.

#include <gtest/gtest.h>

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "students/map/map_exchange.h"
#include "tests/students/map_desk.h"
#include "tests/support/programs.h"

using namespace zv;
using namespace zv::students;

namespace {

maplink::MapReply runSteps(test::MapDesk& desk, const AssignStopCall& call) {
    maplink::MapLink link(maplink::mapLinkName(desk.ctx.paths.configDir));
    auto* chain = new maplink::MapChain(link);
    addAssignStopSteps(*chain, desk.ctx.paths, call, {});
    std::optional<maplink::MapReply> reply;
    QObject::connect(chain, &maplink::MapChain::finished, [&](const maplink::MapReply& r) { reply = r; });
    chain->start();
    EXPECT_TRUE(test::eventually([&] { return reply.has_value(); }, 10000));
    return reply.value_or(maplink::MapReply::failure(-1, QStringLiteral("no answer")));
}

}  // namespace

TEST(AssignStopChain, ClosuresComeLastBeforeTheRequestAndTheOldAnswerIsGoneFirst) {
    test::MapDesk desk;
    const AssignStopCall call{db::Sql("SELECT * FROM STU_ADDR"), db::Sql("SELECT * FROM STOP"), 1320,
                              QStringLiteral("/gis/closed's.shp")};
    desk.startMap();
    for (const QString& closed : {call.closedStreetFile, QStringLiteral("  ")}) {
        SCOPED_TRACE(closed.toStdString());
        AssignStopCall request = call;
        request.closedStreetFile = closed;
        desk.requests.clear();
        desk.writeProgramFile("AsgnDone.txt", "Done\r\n");  // a stale answer
        desk.writeProgramFile("AsgnRes.txt", "INT_STUID,ADDRESSID,INT_STOPID,FEET\r\n9,1,9,9\r\n");
        bool staleSeen = false;
        desk.answer = [&](const std::shared_ptr<maplink::MapCall>& c) {
            if (!c->request().script.startsWith(u"Show.")) {
                staleSeen = staleSeen || desk.programFileExists("AsgnDone.txt") ||
                            desk.programFileExists("AsgnRes.txt");
            }
            if (c->request().script == u"AssignStop") {
                desk.writeProgramFile("AsgnRes.txt", "INT_STUID,ADDRESSID,INT_STOPID,FEET\r\n17,1,,0\r\n");
                desk.writeProgramFile("AsgnDone.txt", "Done\r\n");
            }
            c->reply(maplink::MapReply::okay());
        };
        ASSERT_TRUE(runSteps(desk, request).ok());
        EXPECT_FALSE(staleSeen);
        QStringList scripts;
        for (const auto& r : desk.requests) {
            scripts << r.script + (r.arguments.empty() ? QString() : u' ' + r.text(0));
        }
        QStringList expected{"Show.ShowPoints Students", "Show.ShowPoints Stops"};
        if (!closed.trimmed().isEmpty()) {
            expected << "CloseStreets True";
            EXPECT_EQ(desk.requests[2].text(1), closed);
        }
        expected << "AssignStop Int_STUID";
        EXPECT_EQ(scripts, expected);
        EXPECT_EQ(desk.requests.back().text(2), " 1320");
        const std::optional<AssignFile> answer = readAssignAnswer(desk.ctx.paths.progPath);
        ASSERT_TRUE(answer.has_value());
        ASSERT_EQ(answer->lines.size(), 1u);
        EXPECT_EQ(answer->lines[0].stuId, 17);
        EXPECT_FALSE(answer->lines[0].stopId.has_value());
    }

    desk.answer = [](const std::shared_ptr<maplink::MapCall>& c) { c->reply(maplink::MapReply::okay()); };
    // The stops that the request before showed are not sent again.
    AssignStopCall reused = call;
    reused.reuseStopsLayer = true;
    desk.requests.clear();
    ASSERT_TRUE(runSteps(desk, reused).ok());
    ASSERT_EQ(desk.requests.size(), 3u);
    EXPECT_EQ(desk.requests[0].text(0), "Students");
    EXPECT_EQ(desk.requests[1].script, "CloseStreets");

    // A map that answers OK without its done flag has given no answer.
    ASSERT_TRUE(runSteps(desk, call).ok());
    EXPECT_FALSE(readAssignAnswer(desk.ctx.paths.progPath).has_value());
}
