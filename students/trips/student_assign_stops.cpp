// The student window's automatic stop assignment: one request a trip of the address.

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "platform/system/seams.h"
#include "students/map/assign_stop_window.h"
#include "students/trips/student_trips.h"
#include "students/trips/trip_assignment.h"
#include "students/trips/trip_queries.h"

namespace zv::students {

namespace {

// Returns true if each request made for the address's trips assigned a stop. With no trips the
// loop doesn't run, no message appears and the result is true.
bool assignStopsOfAddress(AppContext& ctx, qint64 intStuId, qint64 addressId, QWidget* parent) {
    db::Connection& routing = ctx.connection(Database::Zivavid);
    std::vector<TripKey> trips;
    QString school;
    QString grade;
    // The trips are collected before a window opens, so the query has been read to its end when
    // the requests start.
    routing.forEach(studentTripSelection(intStuId, addressId), [&](const db::Row& row) {
        // The first row gives school and grade for the whole batch; only the trip type is taken
        // from each row.
        if (trips.empty()) {
            school = row.text("SCHOOL");
            grade = row.text("GRADE");
        }
        trips.push_back({intStuId, addressId, row.text("RIDEKIND")});
    });
    // The save has just stored the grade the window shows.
    const AssignReach reach = reachOfGrade(ctx, grade);
    bool anyFailed = false;
    for (const TripKey& trip : trips) {
        // A trip that may not be updated ends the loop, so later trips are not asked. Those
        // already answered decide the result.
        if (!lookups::GetUpdateStop(ctx, trip.stuId, trip.addressId, trip.ridekind)) {
            sys::showMessage(
                QStringLiteral(
                    "Oops, the stop is not flagged to allow updates by the system.  Edit the individual "
                    "trip in the stop tab and click the 'Allow System to Update' box, save the trip, "
                    "and try again."),
                QStringLiteral("Automatic Assignment not Permitted"), sys::Buttons::Ok,
                sys::Icon::Information);
            break;
        }
        const AssignOutcome outcome =
            runAssignStopWindow(ctx, oneTripAssignment(ctx, trip, school, reach, true), parent);
        anyFailed = anyFailed || !outcome.lastAssignResult();
    }
    // One message covers the batch, however many trips failed.
    if (anyFailed) {
        tellAssignError();
    }
    return !anyFailed;
}

}  // namespace

// If the trapped work doesn't finish, ok keeps its false.
bool AssignStops(AppContext& ctx, qint64 intStuId, qint64 addressId, QWidget* parent) {
    bool ok = false;
    trap(ctx, QStringLiteral("AssignStops of Module: frmStudent."),
         [&] { ok = assignStopsOfAddress(ctx, intStuId, addressId, parent); });
    return ok;
}

}  // namespace zv::students
