#pragma once
// What a click of the work-with-stops window does to a run's STOP_RIDEKIND rows and its log, worked
// out from the two lists as they are shown: the exact RUNSEQ values each operation writes and the
// RUNLOG rows it adds. No SQL here; the store applies a change in one transaction.

#include <QString>
#include <optional>
#include <vector>

namespace zv::runs {

// A row of the run's stop list (StopList), in the order shown (ascending RUNSEQ, then ID).
struct ListedRunStop {
    qint64 id = 0;         // STOP_RIDEKIND.ID
    qint64 intStopId = 0;  // INT_STOPID
    QString stopId;
    QString ridekind;
    QString stopType;
    int seq = 0;  // RUNSEQ as shown
    bool selected = false;
};

// A row of the found list (lstStop).
struct FoundStopRow {
    qint64 id = 0;  // STOP_RIDEKIND.ID; 0 for a stop without trip-type rows
    qint64 intStopId = 0;
    QString stopId;
    QString ridekind;
    QString stopType;
    double xpos = 0;
    double ypos = 0;
};

struct RunLogEntry {
    int activityCode = 0;             // 1 added, 2 sequence changed, 3 removed, 4 all removed, 5 merged
    std::optional<qint64> intStopId;  // not set for school and garage stops
    QString stopId;
    QString ridekind;
    QString description;
};

struct SeqWrite {
    qint64 id = 0;
    int seq = 0;
};

struct NewRunRow {  // a school or garage stop's own row for this run
    qint64 intStopId = 0;
    QString ridekind;
    int seq = 0;
};

struct RunStopChange {
    std::vector<SeqWrite> putOnRun;   // RUN = the run id, RUNSEQ = seq
    std::vector<NewRunRow> newRows;   // added with zero figures
    std::vector<qint64> deleteRows;   // school and garage rows taken off
    std::vector<qint64> takeOffRows;  // RUN = " ", RUNSEQ = 0
    std::vector<SeqWrite> seqWrites;  // applied in this order: a later write to a row wins
    std::vector<RunLogEntry> log;
    bool stopsChanged = false;       // the run's stops changed (StopsChanged)
    bool disableSolveRun = false;    // a stop without a map position was picked
    int refusedWithoutTripType = 0;  // picked stops that have no trip-type row
    bool empty() const;
};

// Stop types compared trimmed and without regard to case.
bool isSchoolOrGarage(const QString& stopType);
bool isRegularStop(const QString& stopType);

// Add: every picked found row gets the sequence `stopsInRun`.
RunStopChange addStops(const std::vector<FoundStopRow>& picked, int stopsInRun, const QString& runId);
// Remove, the four moves: over the whole run list, its selected rows.
RunStopChange removeStops(const std::vector<ListedRunStop>& rows, const QString& runId);
RunStopChange moveStopsUp(const std::vector<ListedRunStop>& rows, const QString& runId);
RunStopChange moveStopsDown(const std::vector<ListedRunStop>& rows, const QString& runId);
RunStopChange moveStopsToTop(const std::vector<ListedRunStop>& rows, const QString& runId);
RunStopChange moveStopsToBottom(const std::vector<ListedRunStop>& rows, int stopsInRun, const QString& runId);

// The message for a picked regular stop that has no trip type.
QString noTripTypeMessage();
QString noTripTypeTitle();

}  // namespace zv::runs
