#pragma once
// The work tables of the student transportation reports and of the student export, in the work
// database: TempSelStus (a row a student), StuStopTimes_do and StuStopTimes_pu (a row a drop-off or
// pick-up trip that has a stop, with its stop, run, route, vehicle and driver).
//
//     // Before a report: the students of the selection, each once, in the selection's order.
//     Prep_TempSelStus(ctx, ctx.runSelectionSql, status);
//
// Both fillers empty the three tables and refill them in one transaction; an error leaves the
// tables as they were and reaches the caller as zv::Error.

#include <QString>
#include <span>

#include "foundation/context.h"
#include "reports/preparation/status_window.h"

namespace zv::reports {

// The trip-type categories of the two trip tables.
inline constexpr int PickupCategory = 0;
inline constexpr int DropoffCategory = 1;

// Whether TempSelStus has the column, whatever its case.
bool isTempSelStusColumn(const QString& column);

// The trips that have a stop, of one trip-type category: the trip, its stop, the stop's entry for the
// trip type (several for a school stop on several runs) with its run, route, vehicle and driver,
// and the trip's address. Columns: INT_STOPID, INT_STUID, ADDRESSID, RIDEKIND, ID, TIME_AT_STOP,
// RUN, CUM_TIME, CUM_MILES, VEHICLE, STOPID, DESCRIPTION, STOPADDR1, STOPCITY, STOPSTATE, STOPZIP,
// CATEGORY, PLACEKIND, STUADDR1, STUADDR2, STUCITY, STUSTATE, STUZIP, MONDAY … FRIDAY, RUNDESC,
// LEGCLAN, RUNAREAMARK, RUNCOMMENT, ROUTEID, ROUTENAME, PATHCLAN, ROUTEAREAMARK, ROUTECOMMENT,
// DRIVERLASTNAME, DRIVERFIRSTNAME, DRIVERRPTNAME ("first last", one blank without a driver).
// `studentCondition` narrows it ("= ?", "IN (?, ?)") on STU_ADDR_RIDEKIND.INT_STUID; empty: every
// student's trips. In student, address, trip type and entry order.
QString studentTripQuery(int category, const QString& studentCondition = {});

// The weekday letters of a student trip row (its MONDAY … FRIDAY; Null is not set): "MTWThF", "TTh",
// "" for none.
QString studentTripFrequency(const QVariant& monday, const QVariant& tuesday, const QVariant& wednesday,
                             const QVariant& thursday, const QVariant& friday);

// The report preparation: the students of `selection` (a query with INT_STUID among its columns),
// each once in the order of their first row, with their display and school names, and all their
// drop-off and pick-up trips. Students that no longer exist are left out. An empty selection text
// leaves the three tables empty.
void Prep_TempSelStus(AppContext& ctx, const db::Sql& selection, StatusWindow* status = nullptr);

// The student export: the found students (their INT_STUID in the order of the search's rows), each
// once, with the export's columns, and the trips of every student of the district. No student
// writes nothing and keeps the tables as they are.
void exportStudentTables(AppContext& ctx, std::span<const qint64> foundStudents);

}  // namespace zv::reports
