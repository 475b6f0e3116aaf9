/*
 * Builds the request that asks the map to find a stop for one trip, and holds the checks and
 * messages that go with it. A grade is first turned into its grade group, and the group gives the
 * distance and the closed-street file that the request carries. The students layer and the
 * candidate stops go in as finished text, while the trips the answer may change stay a bound
 * statement.
 */
#include "students/trips/trip_assignment.h"

#include "foundation/lookups/getters.h"
#include "platform/system/seams.h"
#include "students/map/assign_store.h"
#include "students/trips/trip_queries.h"

namespace zv::students {

AssignReach reachOfGroup(AppContext& ctx, const QString& agetier) {
    return {lookups::GetDIST(ctx, agetier), lookups::GetGGClosedStreet(ctx, agetier)};
}

AssignReach reachOfGrade(AppContext& ctx, const QString& grade) {
    return reachOfGroup(ctx, lookups::GetAgetier_fromGrade(ctx, grade));
}

StopAssignment oneTripAssignment(AppContext& ctx, const TripKey& trip, const QString& school,
                                 const AssignReach& reach, bool wholeAddress) {
    const db::Sql thisTrip = studentTripSelection(trip.stuId, trip.addressId, trip.ridekind);
    const db::Sql layer = wholeAddress ? studentTripSelection(trip.stuId, trip.addressId) : thisTrip;
    const bool schoolOnly = schoolInStopAssignment(ctx.connection(Database::Zivavid));
    StopAssignment request;
    request.students = renderedForMap(layer);
    request.stops = renderedForMap(candidateStopSelection({trip.ridekind, school, schoolOnly}));
    request.trips = thisTrip;
    request.distanceFeet = reach.feet;
    request.closedStreetFile = reach.closedStreetFile;
    return request;
}

void tellAssignError() {
    sys::showMessage(QStringLiteral("An error occurred assigning stops."),
                     QStringLiteral("Error Assigning Stops"), sys::Buttons::Ok, sys::Icon::None);
}

bool addressOnMap(AppContext& ctx, qint64 intStuId, qint64 addressId) {
    // One zero coordinate is enough to count as no position: XPOS 5000 with YPOS 0 gives false.
    // YPOS is looked up only when XPOS is not 0.
    return lookups::GetStuAddrXPOS(ctx, intStuId, addressId) != 0 &&
           lookups::GetStuAddrYPOS(ctx, intStuId, addressId) != 0;
}

}  // namespace zv::students
