// AssignStop keeps where the stops lie on the streets, and the stops of the layer it last read, from
// one request to the next: the answers must stay those of a map that takes every stop afresh, also
// after a stop has moved or when the same layer is asked for another key.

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

    void answer(MapState& state, const QString& script, std::vector<MapArgument> arguments) {
        MapDesk desk(state, events);
        const maplink::MapReply reply = desk.answerText(maplink::buildMapRequest(script, arguments));
        EXPECT_TRUE(reply.ok()) << script.toStdString() << ": " << reply.line().toStdString();
    }
    // AssignStop on the layers as they stand.
    QString assignShown(MapState& state, const QString& feet,
                        const QString& stopKey = QStringLiteral("INT_STOPID")) {
        answer(state, QStringLiteral("AssignStop"),
               {MapArgument::ofText(QStringLiteral("INT_STUID")), MapArgument::ofText(stopKey),
                MapArgument::ofText(feet), MapArgument::ofText(install.prog())});
        return install.readProgFile(QStringLiteral("AsgnRes.txt"));
    }
    // Both layers shown afresh, then AssignStop.
    QString assign(MapState& state, const QString& feet,
                   const QString& stopKey = QStringLiteral("INT_STOPID")) {
        for (const auto& [layer, sql] :
             {std::pair{QStringLiteral("Students"), QStringLiteral("SELECT * FROM SelStu")},
              std::pair{QStringLiteral("Stops"), QStringLiteral("SELECT * FROM STOP")}}) {
            answer(state, QStringLiteral("Show.ShowPoints"),
                   {MapArgument::ofText(layer), MapArgument::ofFlag(true), MapArgument::ofText(QString()),
                    MapArgument::ofText(sql), MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
                    MapArgument::ofText(install.connectionText()), MapArgument::ofFlag(false)});
        }
        return assignShown(state, feet, stopKey);
    }
    QString assignAfresh(const QString& feet, const QString& stopKey = QStringLiteral("INT_STOPID")) {
        MapState fresh;
        fresh.settings = loadMapSettings(install.config());
        return assign(fresh, feet, stopKey);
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

TEST_F(AssignStopKeptPlaces, TheSameStopsLayerAnswersWithTheKeyAskedEachTime) {
    MapState kept;
    kept.settings = loadMapSettings(install.config());
    const QString byNumber = assign(kept, QStringLiteral("5280"));
    const QString byStopId = assignShown(kept, QStringLiteral("5280"), QStringLiteral("STOPID"));
    EXPECT_TRUE(byStopId.contains(QStringLiteral(",S41,"))) << byStopId.toStdString();
    EXPECT_EQ(byStopId, assignAfresh(QStringLiteral("5280"), QStringLiteral("STOPID")));
    EXPECT_EQ(assignShown(kept, QStringLiteral("5280")), byNumber);
}

}  // namespace
