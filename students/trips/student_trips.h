#pragma once
// A student's trips and their stops: the trip list rows, the student trip window, the automatic stop
// assignment of one address and of the search, the run suggestion and the home stop.
//
//     const StudentOnWindow student = readStudent();             // what the student window holds
//     if (runStudentTripWindow(ctx, student, selectedTrip(), this)) reloadTrips();
//     AssignStops(ctx, student.intStuId, eligAddrId, this);     // reports its own failure
//     if (!CreateHomeStop(ctx, student, this)) chkHOME_STOP->setChecked(false);

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/context.h"

class QWidget;

namespace zv::students {

// One row of the trip list lstSTU_ADDR_RIDEKIND: every trip of the student, at all its addresses.
struct StudentTripRow {
    QString ridekind;      // the row text
    QString stopId;        // "STOP": STOP.STOPID, blank when the trip has no stop or the stop is gone
    QString stopDesc;      // "STOP DESC"
    QString stopAddr;      // "STOP ADDR"
    QString stopTime;      // "STOP TIME": TIME_AT_STOP of the stop and trip type, as shown
    QString run;           // "RUN"
    QString route;         // "ROUTE"
    QString bus;           // "BUS #"
    QString stuAddr;       // "STU ADDR": the trip address's ADDR1
    QString addrType;      // "ADDR TYPE"
    qint64 addressId = 0;  // "ADDRESSID"
    qint64 intStopId = 0;  // the trip's INT_STOPID, 0 for none
};
std::vector<StudentTripRow> studentTripRows(db::Connection& routing, qint64 intStuId);

// What the trip window, the home stop and the suggestion read of the student window, as it stands.
struct StudentOnWindow {
    qint64 intStuId = 0;  // txtINT_STUID
    QString stuId;        // txtSTUID
    QString lastName, firstName;
    QString addr1, addr2, city, state, zip, country;  // the main (ELIGIBLE) address, trimmed
    QString school;                                   // cmbSCHOOL's code
    QString grade;                                    // cmbGRADE's value
};

// The student trip window (frmStuStop), modal: a new trip (std::nullopt, chkNEWSTOP) or the selected
// row of the trip list. True when a trip was stored; the caller then reloads its trip list.
bool runStudentTripWindow(AppContext& ctx, const StudentOnWindow& student,
                          const std::optional<StudentTripRow>& trip, QWidget* parent);

// AssignStops: the automatic stop assignment of the address's trips through the map, one request and
// progress window a trip, with the reach of the student's stored grade (the save has just written the
// window's). A trip closed to updates ends it with its message. Reports a failed request itself ("An
// error occurred assigning stops."); true when no request failed, also when none was made.
bool AssignStops(AppContext& ctx, qint64 intStuId, qint64 addressId, QWidget* parent);

// What the search window lends its "Assign Stops": Find Now again after the batch, and its status
// line StatusMsg (an empty text hides it).
struct SearchAssignmentHooks {
    std::function<void()> refreshSearch;
    std::function<void(const QString& text, const QColor& colour)> status;
};

// The search window's "Assign Stops": every eligible student trip of `studentSearchSql` (the kept
// search), one request a school, trip type and grade group, then "Assignment Complete". When the kept
// search does not list trips, `tripModeSearch` switches the search to trip mode and runs it, giving
// its query or std::nullopt when it finds nothing ("Select Students", nothing assigned). The requests
// run in the modal assignment window, whose Cancel ends the batch at once (the groups already
// answered keep what they wrote). A request that fails (not a student without a stop in reach) ends
// the batch with "An error occurred assigning stops.". The caller keeps its own actions off while the
// call runs.
void assignStopsForSearch(AppContext& ctx, const db::Sql& studentSearchSql,
                          const std::function<std::optional<db::Sql>()>& tripModeSearch, QWidget* parent,
                          const SearchAssignmentHooks& hooks = {});

// SuggestRun: the run suggested for the one trip that `studentSql` selects (bound; it is also the
// students layer), or empty; tells the user either way. Nothing is written.
QString SuggestRun(AppContext& ctx, const QString& ridekind, const db::Sql& studentSql, const QString& school,
                   QWidget* parent = nullptr);
// The student window's "Suggest Run" on the selected trip row, with its messages.
void suggestRunForTrip(AppContext& ctx, const StudentOnWindow& student,
                       const std::optional<StudentTripRow>& trip, QWidget* parent);

// CreateHomeStop: a stop at the student's address (or a sibling's at the same address) for the
// ELIGIBLE address's trips without a stop, in one transaction; false after its own message.
bool CreateHomeStop(AppContext& ctx, const StudentOnWindow& student, QWidget* parent);

}  // namespace zv::students
