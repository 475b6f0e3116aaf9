// AssignStop keeps where the stops lie on the streets from one request to the next: the answers
// must stay those of a map that snaps every stop afresh, also after a stop has moved.

#include "tests/mapdesk/support/mapdesk_fixture.h"

#include "mapdesk/requests/map_desk.h"
#include "platform/maplink/map_request.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapdesk;
using maplink::MapArgument;

namespace {

class AssignStopKeptPlaces : public ::testing::Test {
protected:
    test::MapdeskInstallation install;
    MapEvents events;

    QString assign(MapState& state, const QString& feet) {
        MapDesk desk(state, events);
        auto answer = [&](const QString& script, std::vector<MapArgument> arguments) {
            const maplink::MapReply reply = desk.answerText(maplink::buildMapRequest(script, arguments));
            EXPECT_TRUE(reply.ok()) << script.toStdString() << ": " << reply.line().toStdString();
        };
        for (const auto& [layer, sql] :
             {std::pair{QStringLiteral("Students"), QStringLiteral("SELECT * FROM SelStu")},
              std::pair{QStringLiteral("Stops"), QStringLiteral("SELECT * FROM STOP")}}) {
            answer(QStringLiteral("Show.ShowPoints"),
                   {MapArgument::ofText(layer), MapArgument::ofFlag(true), MapArgument::ofText(QString()),
                    MapArgument::ofText(sql), MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
                    MapArgument::ofText(install.connectionText()), MapArgument::ofFlag(false)});
        }
        answer(QStringLiteral("AssignStop"),
               {MapArgument::ofText(QStringLiteral("INT_STUID")),
                MapArgument::ofText(QStringLiteral("INT_STOPID")), MapArgument::ofText(feet),
                MapArgument::ofText(install.prog())});
        return install.readProgFile(QStringLiteral("AsgnRes.txt"));
    }
    QString assignAfresh(const QString& feet) {
        MapState fresh;
        fresh.settings = loadMapSettings(install.config());
        return assign(fresh, feet);
    }
};

TEST_F(AssignStopKeptPlaces, AnswersStayThoseOfAFreshMapAfterAStopMoves) {
    MapState kept;
    kept.settings = loadMapSettings(install.config());
    const QString first = assign(kept, QStringLiteral("1320"));
    EXPECT_TRUE(first.contains(QStringLiteral("17,1,41,1000"))) << first.toStdString();
    EXPECT_EQ(assign(kept, QStringLiteral("1320")), first);
    EXPECT_EQ(assign(kept, QStringLiteral("5280")), assignAfresh(QStringLiteral("5280")));

    // Stop 41 moves along Main St toward student 17: the kept map must find it where it is now.
    install.db().execute(db::Sql("UPDATE STOP SET XPOS = 2200 WHERE INT_STOPID = 41"));
    const QString moved = assign(kept, QStringLiteral("1320"));
    EXPECT_TRUE(moved.contains(QStringLiteral("17,1,41,200"))) << moved.toStdString();
    EXPECT_EQ(moved, assignAfresh(QStringLiteral("1320")));
    EXPECT_EQ(assign(kept, QStringLiteral("5280")), assignAfresh(QStringLiteral("5280")));
}

}  // namespace
