#pragma once
// The cells of the stop lists, from the rows of the store: the found list of the stop search and of the
// work-with-stops window, and the run's list. The column order is fixed: the add, remove and move
// operations read the cells by position.

#include <QStringList>

#include "platform/db/database.h"
#include "platform/ui/list_model.h"
#include "platform/ui/multi_column_list.h"
#include "runs/stops/run_stop_changes.h"

namespace zv::runs {

// The forms of the found list lstStop: the stop search's stop form (one row a stop, 8 columns) and trip-type
// form (one row a stop and trip type, 16 columns), and the work-with-stops window's (18 columns).
enum class FoundForm { Stop, TripType, WorkWithStops };

// Runs the search and shows its rows in the list, whose columns are set only when there are rows; returns
// the number of rows. The rows are kept as read and each column finds its value once, by name on the first
// row; a cell's text is made when the list shows it.
int showFoundStops(ui::MultiColumnList& list, db::Connection& db, const db::Sql& sql, FoundForm form);

// "7:05 AM" from "7:05:00 AM"; empty when there is no time.
QString searchStopTime(const QVariant& stored);

// The work-with-stops form, read back by position.
enum FoundColumn {
    FoundStopId = 0,
    FoundTripType = 3,
    FoundStopType = 11,
    FoundId = 14,
    FoundIntStopId = 15,
    FoundXpos = 16,
    FoundYpos = 17
};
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
