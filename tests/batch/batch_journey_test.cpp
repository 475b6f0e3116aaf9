// The batch utilities on one demo district, with the real map program: the dead head prepared through the
// map for every route, the passenger counts rebuilt after a bulk deletion, and a run renamed everywhere.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include "batch/deadhead/dead_head_map_window.h"
#include "batch/deadhead/dead_head_steps.h"
#include "batch/recount/passenger_recount_window.h"
#include "batch/renumber/run_renumber.h"
#include "batch/renumber/run_renumber_window.h"
#include "platform/ui/multi_column_combo.h"
#include "runs/groups/calc_dead_head_window.h"
#include "tests/batch/batch_desk.h"
#include "tests/support/mapdesk_process.h"
#include "tests/support/programs.h"
#include "tests/support/queries.h"

namespace zv::test {
namespace {

TEST(BatchJourney, DeadHeadThroughTheMapThenRecountAndRenumber) {
    BatchDesk desk(QStringLiteral("Idlemiles"));
    MapdeskProcess map(desk.inst->configDir());
    ASSERT_TRUE(map.ready());
    auto& db = desk.routing();
    // Nothing left of an earlier preparation.
    db.execute(
        "UPDATE RUN SET FirstStop = 0, LastStop = 0, DEADHEAD_BEFORE_TIME = -2, DEADHEAD_AFTER_TIME = -2, "
        "DEADHEAD_MILES_BEFORE = NULL, DEADHEAD_MILES_AFTER = NULL");
    db.execute("UPDATE STOP SET RUNENDPOINT = 0");
    desk.ctx.deadHead->execute("DELETE FROM DEADHEAD_CROSS");

    batch::IdentifyEndPointsWindow identify(desk.ctx);
    desk.click(&identify, "Identify");
    ASSERT_EQ(desk.count("SELECT COUNT(*) FROM RUN WHERE FirstStop = 0"), 0);

    batch::DeadHeadMapWindow request(desk.ctx);
    request.show();
    desk.click(&request, "Calculate");
    // The window watches for the results once the map has answered; a map that finishes them at once
    // leaves nothing to watch.
    ASSERT_TRUE(eventually([&] { return !request.sending() && !request.watching(); }, 90000));
    ASSERT_EQ(request.findChild<QLabel*>("StatMsg")->text(), "Dead Head Map Results File Complete!");

    batch::BuildTravelMatrixWindow build(desk.ctx);
    desk.click(&build, "Build_DeadCross");
    const qint64 pairs = test::count(*desk.ctx.deadHead, "SELECT COUNT(*) FROM DEADHEAD_CROSS");
    EXPECT_EQ(pairs, desk.count("SELECT COUNT(*) FROM STOP WHERE DESTINATION_STOP = 1") *
                         desk.count("SELECT COUNT(*) FROM STOP WHERE RUNENDPOINT = 1"));
    EXPECT_EQ(test::count(*desk.ctx.deadHead, "SELECT COUNT(*) FROM DEADHEAD_CROSS WHERE TRAVEL_MINUTES < 0"),
              0);

    runs::CalcDeadHeadWindow calc(desk.ctx);
    calc.findChild<QCheckBox*>("chkReset")->setChecked(true);
    desk.click(&calc, "Calculate");
    EXPECT_EQ(desk.count("SELECT COUNT(*) FROM ROUTE WHERE DEADERROR <> 0"), 0);
    EXPECT_EQ(
        desk.count("SELECT COUNT(*) FROM RUN WHERE INT_ROUTEID IS NOT NULL AND (DEADHEAD_BEFORE_TIME <= 0 "
                   "OR DEADHEAD_AFTER_TIME <= 0 OR DEADHEAD_MILES_BEFORE <= 0 OR DEADHEAD_MILES_AFTER <= 0)"),
        0)
        << "every run of every route has its legs from and back to the garage or the next run";
    EXPECT_GT(desk.count("SELECT COUNT(*) FROM RUN WHERE INT_ROUTEID IS NOT NULL"), 0);

    // A bulk deletion of stops' trips, then the recount.
    db.execute("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = 0 WHERE INT_STUID % 2 = 0");
    batch::PassengerRecountWindow recount(desk.ctx);
    desk.click(&recount, "cmdUpdateNumStus");
    EXPECT_EQ(
        desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND AS SR WHERE NUM_STUDENTS IS NOT (SELECT COUNT(*) "
                   "FROM STU_ADDR_RIDEKIND AS T WHERE T.INT_STOPID = SR.INT_STOPID AND T.RIDEKIND = "
                   "SR.RIDEKIND)"),
        0);

    // A run renamed: no table names the old id any more.
    batch::RunRenumberWindow renumber(desk.ctx);
    renumber.findChild<ui::MultiColumnCombo*>("cmbRUN")->setText("E001-A01");
    desk.type(&renumber, "NewRunID", "E001-A99");
    desk.click(&renumber, "Renumber");
    for (const batch::RenumberStep& step : batch::RenumberSteps) {
        EXPECT_EQ(
            desk.count(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'E001-A01'").arg(step.table, step.column)),
            0)
            << step.table;
    }
    EXPECT_GT(desk.count("SELECT COUNT(*) FROM STOP_RIDEKIND WHERE RUN = 'E001-A99'"), 0);
    EXPECT_TRUE(desk.messages.shown().empty());
}

}  // namespace
}  // namespace zv::test
