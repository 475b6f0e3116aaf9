#pragma once
// The files and the row of one map hand-off, shared by every caller that hands a run to the map
// (the work-with-stops window, "Work with Map", the group solve): the StartEnd row for Legmill,
// Runs.txt built from its template, the busy marker of the run, and the RunDone.txt that Legmill
// leaves. The program folder `progPath` ends with a separator.

#include <QString>
#include <optional>

#include "platform/db/database.h"

namespace zv::runs {

// The eight values of the one StartEnd row.
struct StartEndValues {
    QString run;                  // the trimmed run id
    bool fromStart = true;        // STARTOREND "Start", else "End"
    std::optional<int> calcTime;  // CALCTIME, seconds since midnight: the start or the end time
    QString fleetkind;
    std::optional<int> bellTime;
    bool pickup = true;
    int vehCapacity = 0;     // seats at the run's level plus its overfill
    bool updateMap = false;  // send the run's totals back to the map
};

// The row from the run's header: "Start Time" (trimmed, any case) anchors at the start time, any
// other choice (a blank one included) at the end time.
StartEndValues startEndValues(const QString& runId, int capacity, bool updateMap, const QString& timeToUse,
                              std::optional<int> startTime, std::optional<int> endTime,
                              const QString& fleetkind, std::optional<int> bellTime, bool pickup);

// Set_StartorEnd: writes the one StartEnd row of the work database in one transaction (adding it
// when the table is empty).
void Set_StartorEnd(db::Connection& work, const StartEndValues& values);

// The run record of Runs.txt: eight fields joined by "|".
struct RunsFileRecord {
    QString runId;
    db::Sql stopStatement;  // rendered into the record: the map runs it itself
    QString progPath;
    QString dataPath;
    int capacity = 0;
};
QString runRecordLine(const RunsFileRecord& record);

// A run id that holds "|" or a line break would change the record the map reads (it takes what stands
// before the first "|" for the run): no such run is handed over, and the user is told why.
bool fitsRunRecord(const QString& runId);
QString runRecordRefusal(const QString& runId);

// Renews Runs.txt: the old one becomes RunsOld.txt; the new one is the template RunsOrg.txt
// followed by the record, written whole under a temporary name. Throws zv::Error.
void renewRunsFile(const QString& progPath, const QString& recordLine);

// Deletes RunDone.txt, so that the waiter sees only the coming result.
void clearRunDone(const QString& progPath);

// What RunDone.txt's first line says.
struct RunDone {
    enum class Kind {
        Missing,   // no file yet, or no complete first line yet: keep looking
        Saved,     // "<n>,Run Saved."
        NotSaved,  // "Run Not Saved."
        Other,     // a line without a comma: the wait ends with nothing done
    };
    Kind kind = Kind::Missing;
    int stopsSaved = 0;  // Saved: the number before the comma (non-directional stops)
};

// Reads the first line (outer blanks trimmed, as the stand-alone stage writes a leading one).
RunDone parseRunDoneLine(const QString& firstLine);
RunDone readRunDone(const QString& progPath);

}  // namespace zv::runs
