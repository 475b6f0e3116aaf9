#pragma once
// The work tables of the pipeline in the work database: StartEnd (read), TempRunDir, Temp_Stop_Ridekind
// and TEMP_RUNWARNING. Each is replaced whole, in one transaction.

#include "platform/db/database.h"
#include "runs/rules/run_checks.h"
#include "runwork/rules/direction_report.h"
#include "runwork/rules/traced_stops.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace zv::runwork {

class PipelineLog;

// UPDATEMAP of the first StartEnd row: send the run's totals back to the map.
bool readUpdateMap(db::Connection& work);

// The hand-off values of the run's StartEnd row.
struct HandOff {
    QString startOrEnd;           // STARTOREND: "Start" or "End"
    std::optional<int> calcTime;  // CALCTIME, seconds since midnight
    QString fleetKind;            // FLEETKIND
    std::optional<int> bellTime;  // BELLTIME
    bool pickup = false;          // PICKUP
    int vehCapacity = 0;          // VEHCAPACITY: seats with the overfill
};
std::optional<HandOff> readHandOff(db::Connection& work, const QString& runId);

// TempRunDir in the order of the lines (texts never filled are written as one blank).
void writeDirectionLines(db::Connection& work, const std::vector<DirectionLine>& lines,
                         const PipelineLog& log);
std::vector<DirectionLine> readDirectionLines(db::Connection& work);

// Temp_Stop_Ridekind in the order of the stop list; gives each row's rowid.
std::vector<qint64> writeTracedStops(db::Connection& work, const std::vector<TracedStop>& rows,
                                     const PipelineLog& log);
// TIME_AT_STOP of the rows that have one.
void writeStopTimes(db::Connection& work, const std::vector<qint64>& rowIds,
                    const std::vector<TracedStop>& rows);
// The rows by RUNSEQ (then as written).
std::vector<TracedStop> readTracedStops(db::Connection& work);

// Clear_WarningRS: empties TEMP_RUNWARNING.
void clearWarnings(db::Connection& work);
// One check's result: HASERROR marks exactly its stops, and its warnings are added.
void storeCheck(db::Connection& work, const std::vector<qint64>& rowIds, const std::vector<TracedStop>& rows,
                const runs::CheckReport& report, const QDateTime& now);

}  // namespace zv::runwork
