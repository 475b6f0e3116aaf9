// A curb-to-curb student's home stop: a stop at the ELIGIBLE address (or the school's stop already
// there) for that address's trips without a stop.

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "students/trips/home_stop_store.h"
#include "students/trips/student_trips.h"
#include "students/trips/trip_queries.h"

namespace zv::students {

namespace {

// The three refusals below all come before writeHomeStop, so a false result from them means no
// stop was written. The questions to the user also come before it, which keeps its transaction
// from staying open while a message box waits.
bool createHomeStop(AppContext& ctx, const StudentOnWindow& student, QWidget* parent) {
    db::Connection& routing = ctx.connection(Database::Zivavid);
    const double loadTime = lookups::GetLoadTime(ctx);
    const qint64 eligible = lookups::GetEligAddrid(ctx, student.intStuId);
    const double x = lookups::GetStuAddrXPOS(ctx, student.intStuId, eligible);
    const double y = lookups::GetStuAddrYPOS(ctx, student.intStuId, eligible);
    // A zero coordinate counts as not geocoded, the same as having no eligible address, because
    // the new stop takes its position from x and y.
    if (eligible == 0 || x == 0 || y == 0) {
        sys::showMessage(
            QStringLiteral("Unable to create a home stop, because the student's eligibility address has "
                           "not been geocoded.  Please geocode the address and retry."),
            QStringLiteral("Address Not Geocode"), sys::Buttons::Ok, sys::Icon::None);
        return false;
    }
    // Only the ELIGIBLE address's trips take the home stop, so only they are looked at.
    QStringList collected;
    // Separates two cases that both leave `collected` empty: no trips at this address, and trips
    // that all have a stop. Each has its own message.
    bool anyTrip = false;
    for (const StudentTripRow& row : studentTripRows(routing, student.intStuId)) {
        if (row.addressId != eligible) {
            continue;
        }
        anyTrip = true;
        // With eligible address 7, the rows (7, AM, no stop), (7, PM, stop 55) and (9, AM, no
        // stop) collect just AM. The PM trip keeps its stop, and address 9 was skipped above.
        if (row.stopId.trimmed().isEmpty()) {
            collected << row.ridekind;
        }
    }
    if (!anyTrip) {
        sys::showMessage(
            QStringLiteral("This student does not have any trip types to assign a stop to, please add "
                           "the required ridekinds and resave."),
            QStringLiteral("No Trip Types"), sys::Buttons::Ok, sys::Icon::Information);
        return false;
    }
    if (collected.isEmpty()) {
        sys::showMessage(
            QStringLiteral("The student already has stop(s) for each of his/her trip types, a home stop "
                           "will not be created.  If you would like the system to create and assign a "
                           "home stop, remove the existing stop(s) and resave."),
            QStringLiteral("Home Stop Not Created"), sys::Buttons::Ok, sys::Icon::Information);
        return false;
    }
    HomeStopWrite write;
    const QString school = student.school.trimmed();
    for (const StopAtAddress& existing : stopsAtAddress(routing, student.addr1)) {
        // The school must match too, so another school's stop at the same address is passed over
        // and never offered.
        if (existing.school.compare(school, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (sys::showMessage(
                QStringLiteral("A Stop at this location for school %1 already exists.  Would you like "
                               "to use the existing stop?")
                    .arg(school),
                QStringLiteral("Stop Exists"), sys::Buttons::YesNo,
                sys::Icon::Question) == sys::Answer::Yes) {
            // Any other answer leaves `reuse` empty, and writeHomeStop then creates a second stop
            // at this address.
            write.reuse = existing.intStopId;
        }
        // Asks about one stop at most: the first of this school in the order of stopsAtAddress,
        // whatever the answer was.
        break;
    }
    // Filled in either case; writeHomeStop reads it only when `reuse` is empty.
    write.stop = {school,
                  homeStopDescription(student.lastName, student.firstName, student.stuId),
                  student.addr1.trimmed(),
                  student.addr2.trimmed(),
                  student.city.trimmed(),
                  student.state.trimmed(),
                  student.zip.trimmed(),
                  student.country.trimmed(),
                  x,
                  y};
    write.ridekinds = collected;
    write.intStuId = student.intStuId;
    write.addressId = eligible;
    write.loadTime = loadTime;
    // Taken once, so every row of this write carries the same time.
    write.now = text::isoStamp(sys::now());
    writeHomeStop(routing, write);

    // Asked after the write has been committed: declining, or getting no suggestion, leaves the
    // stop and its trips as they are.
    if (sys::showMessage(QStringLiteral("Would you like the system to suggest the best run?"),
                         QStringLiteral("Suggest Run"), sys::Buttons::YesNo,
                         sys::Icon::Question) == sys::Answer::Yes) {
        // One request for each trip type that just took the stop, since a run is looked up by trip
        // type. The returned run is not used here; SuggestRun has already shown it.
        for (const QString& kind : collected) {
            SuggestRun(ctx, kind, studentTripSelection(student.intStuId, eligible, kind), school, parent);
        }
    }
    return true;
}

}  // namespace

// The result starts as false and is set only when createHomeStop returns, so an error that leaves
// it early is reported as not created.
bool CreateHomeStop(AppContext& ctx, const StudentOnWindow& student, QWidget* parent) {
    bool created = false;
    trap(ctx, QStringLiteral("CreateHomeStop of Module: frmStudent."),
         [&] { created = createHomeStop(ctx, student, parent); });
    return created;
}

}  // namespace zv::students
