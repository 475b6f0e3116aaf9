#pragma once
// The traced stops of a run (the rows of Temp_Stop_Ridekind): the map's stop list <run>stops.txt joined with
// the parsed directions, giving each stop its drive minutes and miles, its side and the cumulative figures to
// the end of the run.

#include "runs/rules/stop_times.h"
#include "runwork/rules/direction_report.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zv::runwork {

// One line of the stop list:
// STOPID,RIDEKIND,RUNSEQ,XPOS,YPOS,NUM_STUDENTS,LOAD_TIME,INT_STOPID,ADDR1,STOPTYPE.
struct StopListEntry {
    QString stopId;
    QString rideKind;
    int runSeq = 0;
    double xPos = 0.0, yPos = 0.0;
    int numStudents = 0;
    double loadMinutes = 0.0;
    int intStopId = 0;
    QString addr1;     // between the eighth and the last comma
    QString stopType;  // after the last comma
};

// Bounds no school run reaches: a figure beyond them is garbage, not a stop.
constexpr int MaxRunSeq = 32767;
constexpr int MaxStopStudents = 9999;
constexpr double MaxLoadMinutes = 24 * 60;
constexpr double MaxPosition = 1e9;  // a map coordinate, in degrees or in feet

// Throws zv::Error (ErrGarbledWorkFile) naming the line for one with fewer than ten fields, no stop number, a
// figure that is not a number as the map writes them (mapNumber) or lies outside its bounds, and, for a stop
// that is not directional, no trip type or a stop type other than REGULAR, SCHOOL, GARAGE or DIRECTIONAL.
StopListEntry parseStopListLine(const QString& line);
std::vector<StopListEntry> parseStopList(const QStringList& lines);

// The stops after the first, directional ones too, are the direction reports' stop lines in the same
// order (`reportStops`: DirectionReport::stopNumbers). Throws zv::Error (ErrGarbledWorkFile) otherwise.
void requireStopsOfReport(const std::vector<StopListEntry>& stops, const QStringList& reportStops);

// Only a number beginning "DirStop" is a directional stop.
bool isDirectionalStopNumber(const QString& stopId);
// The stops that are not directional: what the parse stage counted and what the stop list must reach.
int regularStopCount(const std::vector<StopListEntry>& stops);

// One row of Temp_Stop_Ridekind.
struct TracedStop {
    QString run;  // the stage's run id, untrimmed
    QString stopId;
    int intStopId = 0;
    QString addr1;
    int runSeq = 0;
    QString rideKind;               // "DIRSTOP" for a directional stop
    double timeToStop = 0.0;        // TIME_TOSTOP, drive minutes to the stop
    double distToStop = 0.0;        // DIST_TOSTOP, drive miles to the stop
    std::optional<double> cumTime;  // CUM_TIME: minutes from the stop, its loading included, to the last stop
    std::optional<double> cumMiles;  // CUM_MILES: miles to the last stop
    int numStudents = 0;
    double loadTime = 0.0;
    double xPos = 0.0, yPos = 0.0;
    QString stopType;                   // "DIRECTIONAL" for a directional stop
    std::optional<QString> pickupSide;  // the side of the stop's approach; none for directional stops
    bool updateTime = true;             // UPDATE_TIME
    std::optional<int> timeAtStop;      // TIME_AT_STOP, seconds since midnight
    bool directional = false;
};

struct TracedStops {
    std::vector<TracedStop> rows;              // in the order of the stop list
    std::optional<QString> missingDirections;  // the stop whose approach the directions lack: the run fails
    QStringList log;                           // the per-stop lines for log.txt
};

// Every stop after the first that is not directional is one visit of its number and takes the directions of
// the matching stop line (the k-th visit the k-th stretch of that number); the first stop has none. Throws
// zv::Error (ErrGarbledWorkFile) when the stops and the stop lines do not match one for one, in order.
TracedStops buildTracedStops(const QString& runId, const std::vector<StopListEntry>& stops,
                             const std::vector<DirectionLine>& directions);

// "Sorry,  there seems to be a problem finding information ..." (title "Validate Run - Can't Find Info").
QString missingDirectionsMessage(const QString& stopId);

// A saved row of the run whose time the user may have fixed.
struct SavedStopTime {
    int intStopId = 0;
    QString rideKind;
    bool updateTime = true;
    std::optional<int> timeAtStop;
};
// A saved row with UPDATE_TIME False keeps its flag and its time in the work rows; rows are matched by stop
// and trip type, the k-th saved row of a pair to the k-th work row of it.
void keepSavedStopTimes(std::vector<TracedStop>& rows, const std::vector<SavedStopTime>& saved);

// The rows for Calc_Times (the id is the row's index) and the times it gives back.
std::vector<zv::runs::TimedStop> timedStops(const std::vector<TracedStop>& rows);
void applyStopTimes(std::vector<TracedStop>& rows, const zv::runs::StopTimes& times);

}  // namespace zv::runwork
