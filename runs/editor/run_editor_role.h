#pragma once
// What the stops windows (stop search, work with stops, stop trip type, the map hand-off and its wait) may
// ask of the run editor that opened them. The editor implements it; those windows hold a reference for as
// long as they are open, and the editor closes them before it is left or opens another run.

#include <QString>
#include <optional>

class QWidget;

namespace zv::ui {
class StatusLine;
}

namespace zv::runs {

// The run as the editor holds it, for a hand-off to the map.
struct RunHandOffValues {
    QString runId;        // trimmed
    int capacity = 0;     // seats of the run's capacity level (blank level = "Medium") plus its overfill,
                          // of the vehicle type in effect, reloaded for this hand-off
    QString vehicleType;  // FLEETKIND as the checks and the map take it
    QString closedStreetFile;  // GIS_CLOSEDSTREETFILENAME as shown, untrimmed (" " when none)
    bool startTime = true;  // TimeToUse reads "Start Time": the times run from STARTTIME, else from ENDTIME
    int calcTime = 0;       // STARTTIME or ENDTIME as chosen, seconds since midnight
    std::optional<int> bellTime;  // BELLTIME, seconds since midnight
    bool pickup = true;           // the run is a pick-up run (not DropOff)
};

// The stop row of the editor's stop list that the user last clicked.
struct RunStopRow {
    long long id = 0;   // STOP_RIDEKIND.ID
    int intStopId = 0;  // INT_STOPID
    QString stopId;     // STOPID as shown
    QString rideKind;   // trip type
};

class RunEditorRole {
public:
    virtual ~RunEditorRole() = default;

    // The run's id as shown, trimmed, and its description.
    virtual QString runId() const = 0;
    virtual QString runDescription() const = 0;
    // The run has been stored at least once: its id is locked and actions may write its stops.
    virtual bool isSaved() const = 0;
    // "Work with Map" is enabled (the user holds RTG220, the run is saved and every stop is on the map).
    virtual bool mapEnabled() const = 0;

    // The values of a hand-off; the vehicle values are reloaded for the type in effect first.
    virtual RunHandOffValues handOffValues() = 0;

    // OK_Click: validates and saves the header. False when the save was refused (the editor has shown its
    // message and put the focus on the field); nothing is then written.
    virtual bool saveRun() = 0;
    // Checks "Regenerate", shows "Need to Resolve Run On Map!" and saves; false when the save was refused.
    virtual bool markForTracingAndSave() = 0;

    // Refills the stop list (Build_StopList), or all four lists (stops, warnings, directions, needs).
    virtual void rebuildStopList() = 0;
    virtual void rebuildLists() = 0;
    // After a stop's trip type row was saved: rebuild the stop list and select that stop again.
    virtual void stopRowSaved(int intStopId) = 0;

    // A stop's arrival was set to `time` on row `anchorId` (the stop trip type window): times the run both
    // ways from it, saves, times it again forward from the new start, saves, rebuilds the stop list, shows
    // the bell message when the bell check finds stops on the wrong side of the bell and rebuilds the
    // warnings. False, with nothing further done, when a save was refused.
    virtual bool retimeFromStop(long long anchorId, int time) = 0;

    // The stop row last clicked in the stop list, if any.
    virtual std::optional<RunStopRow> selectedStopRow() const = 0;

    // The map wait: while waiting the editor is disabled; giveBackAfterTrace() enables it again ("Run Not
    // Saved.", "Cancel" or a failed hand-off); the run editor then says "Run Not Saved." where Legmill
    // wrote that, and hides its status line otherwise.
    virtual void setWaitingForMap(bool waiting) = 0;
    virtual void giveBackAfterTrace() = 0;
    // A traced run came back: rebuild the lists, show "Information Received from Mapping Software.", enable
    // the editor, calculate the times, clear "Regenerate" and the mark, and save.
    virtual void takeOverTracedRun() = 0;

    // The editor's status line, and its window as the parent of the windows and message boxes opened on it.
    virtual ui::StatusLine& statusLine() = 0;
    virtual QWidget* editorWindow() = 0;
};

}  // namespace zv::runs
