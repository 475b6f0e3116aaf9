#pragma once
// The cells of the work-with-stops window's two lists, from the rows of the store. The column
// order is fixed: the add, remove and move operations read the cells by position.

#include <QStringList>

#include "platform/db/database.h"
#include "platform/ui/list_model.h"
#include "runs/stops/run_stop_changes.h"

namespace zv::runs {

// The found list lstStop: 18 columns, "Stop ID" ... "Int. Stop ID", "XPOS", "YPOS".
enum FoundColumn {
    FoundStopId = 0,
    FoundTripType = 3,
    FoundStopType = 11,
    FoundId = 14,
    FoundIntStopId = 15,
    FoundXpos = 16,
    FoundYpos = 17
};
ui::ListColumns foundListColumns();
QStringList foundListCells(const db::Row& row);
FoundStopRow foundStopFromCells(const QStringList& cells);

// The run's list StopList: 17 columns, "Stop ID" ... "Int. ID", "ID".
enum RunListColumn {
    RunListStopId = 0,
    RunListTime = 2,
    RunListTripType = 4,
    RunListStopType = 5,
    RunListSeq = 14,
    RunListIntId = 15,
    RunListId = 16
};
ui::ListColumns runListColumns();
QStringList runListCells(const db::Row& row);
ListedRunStop runStopFromCells(const QStringList& cells, bool selected);

// "7:05 AM" for the run list; one blank when there is no time.
QString shortTimeText(const QVariant& stored);

}  // namespace zv::runs
