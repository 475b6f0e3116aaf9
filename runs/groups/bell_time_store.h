#pragma once
// Bell time change on the routing database: the runs of the selection, and the change of one run.

#include <QDateTime>
#include <vector>

#include "platform/db/database.h"
#include "runs/groups/bell_time_rules.h"

namespace zv::runs {

// The runs of the selection (RunSelectionSchoolSql), ordered by school, then bell time.
std::vector<BellSelectionRun> readBellSelection(db::Connection& zivavid, const db::Sql& schoolSelection);

// The batch marker that the audit columns name.
inline const QString BellChangeUser = QStringLiteral("BELL TIME CHANGE");

// Changes one run: its bell time and audit columns, and, when the choices say so, its start, end and stop
// times. False (nothing written) when the run is no longer there.
bool changeRunBell(db::Connection& zivavid, const QString& runId, int newBell,
                   const BellChangeChoices& choices, const QDateTime& now);

// Changes every run of the planned groups in one transaction, so that a failure leaves every run as it
// was and the grid's bell times stay true. Returns the number of runs changed.
int changeBellTimes(db::Connection& zivavid, const BellChangePlan& plan, const std::vector<BellGroup>& groups,
                    const QDateTime& now);

}  // namespace zv::runs
