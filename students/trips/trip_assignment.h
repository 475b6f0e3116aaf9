#pragma once
// What the student's own stop assignments share: the reach of a grade group, the request for one
// trip, and the message of a failed assignment.

#include <QString>

#include "foundation/context.h"
#include "students/map/assign_request.h"
#include "students/map/stop_counts.h"

class QWidget;

namespace zv::students {

// The search distance in feet (0 when the group has no row) and the closed-street file of a grade
// group.
struct AssignReach {
    double feet = 0;
    QString closedStreetFile;
};
AssignReach reachOfGroup(AppContext& ctx, const QString& agetier);
AssignReach reachOfGrade(AppContext& ctx, const QString& grade);

// The request for one trip: the students layer is the student's trips at the trip's address (all of
// them with `wholeAddress`, else only this trip), the candidates are the stops of the trip type (of
// the school when the district's switch, read now, says so), and only this trip may change.
StopAssignment oneTripAssignment(AppContext& ctx, const TripKey& trip, const QString& school,
                                 const AssignReach& reach, bool wholeAddress = false);

// "An error occurred assigning stops."
void tellAssignError();

// The address has a map position (XPOS and YPOS both not 0).
bool addressOnMap(AppContext& ctx, qint64 intStuId, qint64 addressId);

}  // namespace zv::students
