// The dead head of one route, calculated again after its runs changed, agrees with the calculation of all
// routes, miles included, and touches no other route.

#include <gtest/gtest.h>

#include "runs/groups/all_routes_dead_head.h"
#include "tests/routes/route_desk.h"

using namespace zv;

// The district-wide calculation supplies the expected figures. They are then wiped and route 1
// alone is calculated again, so any agreement must come from the single-route path and not from
// values left in the table.
TEST(RouteDeadHead, OneRouteAgreesWithTheWholeDistrict) {
    test::RouteDesk d;
    auto& z = d.routing();
    test::RouteDesk::fillTravel(z, *d.ctx.deadHead);
    runs::recalculateAllRoutesDeadHead(z, *d.ctx.deadHead, d.clock.now());
    const char* figures =
        "SELECT RUN, DEADHEAD_BEFORE_TIME, DEADHEAD_AFTER_TIME, DEADHEAD_MILES_BEFORE, DEADHEAD_MILES_AFTER, "
        "DEADHEAD_BEFORE_STARTTIME, DEADHEAD_AFTER_STARTTIME, SHOW_BOTH_BEG, SHOW_BOTH_END FROM RUN WHERE "
        "INT_ROUTEID = ? ORDER BY RUN";
    // Flattens each run to one string in RUN order, so that two calculations can be compared as
    // plain lists.
    auto rows = [&](qint64 route) {
        QStringList all;
        z.forEach(db::Sql(figures, {route}), [&](const db::Row& row) {
            QStringList cells;
            for (int i = 0; i < row.size(); ++i) {
                cells << row.at(i).toString();
            }
            all << cells.join('|');
        });
        return all;
    };
    const QStringList expected = rows(1);
    // Two empty lists would be equal and the comparison below would prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    // Every run of route 1 needs positive miles before it, otherwise the miles could agree merely
    // by being absent on both sides.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM RUN WHERE INT_ROUTEID = 1 AND DEADHEAD_MILES_BEFORE > 0"),
              static_cast<qint64>(expected.size()));
    // No WHERE: all routes are wiped, and -2 then serves as the mark that shows whether another
    // route was touched.
    z.execute(
        "UPDATE RUN SET DEADHEAD_BEFORE_TIME = -2, DEADHEAD_AFTER_TIME = -2, DEADHEAD_MILES_BEFORE = NULL, "
        "DEADHEAD_MILES_AFTER = NULL, DEADHEAD_BEFORE_STARTTIME = NULL, DEADHEAD_AFTER_STARTTIME = NULL");
    const auto result = runs::recalculateRouteDeadHead(z, *d.ctx.deadHead, 1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(rows(1), expected);
    // All runs of route 2 must still carry the -2 written above.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM RUN WHERE INT_ROUTEID = 2 AND DEADHEAD_BEFORE_TIME = -2"),
              d.count("SELECT COUNT(*) FROM RUN WHERE INT_ROUTEID = 2"));
    // The stored flag is the inverse of the result: a true result leaves DEADERROR false.
    EXPECT_EQ(d.value("SELECT DEADERROR FROM ROUTE WHERE INT_ROUTEID = 1").toBool(), !*result);
    // An unknown route gives an empty optional, which is distinct from a calculation that ran and
    // returned false.
    EXPECT_FALSE(runs::recalculateRouteDeadHead(z, *d.ctx.deadHead, 999).has_value());
}
