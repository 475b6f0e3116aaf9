#pragma once
// The SQL of stop assignment: the trips of a trip selection, the stops' rows, the plan written in
// one transaction, and the run checks of the runs whose counts rose.

#include <QHash>
#include <QString>

#include "foundation/context.h"
#include "platform/db/database.h"
#include "runs/store/run_stops_store.h"
#include "students/map/assign_rules.h"

namespace zv::students {

// The rows of the trip selection (INT_STUID, ADDRESSID, RIDEKIND, INT_STOPID, UPDATE_STOP), in its order.
std::vector<AssignTrip> readAssignTrips(db::Connection& routing, const db::Sql& trips);

// The STOP_RIDEKIND rows of the stops, the first by ID for a stop and trip type.
StopRows readStopRows(db::Connection& routing, const std::vector<qint64>& stops);

// The stops an answer can touch: those of the lines and the trips' present ones.
std::vector<qint64> stopsInPlay(const std::vector<AssignTrip>& trips, const std::vector<AssignLine>& lines);

// The changed trips and the touched counts, in one transaction; a lowered row gets CHANGEDBY "USER".
void applyAssignPlan(db::Connection& routing, const std::vector<AssignTrip>& trips, const AssignPlan& plan,
                     const StopRows& rows, const QString& now);

// The message of a run check that found something.
struct RunCheckMessage {
    QString title;
    QString text;
};

// CheckRun with route 0, messages off and the mask "NYNNNNYN" on each run, in order: the messages of
// the passenger and the special-needs checks that found something.
std::vector<RunCheckMessage> checkAssignedRuns(AppContext& ctx, const std::vector<QString>& runs);

// The same for the answers of one batch, written in one transaction: a run is checked again for each
// answer that raised its counts, so the district's switches, each run's vehicle type and each type's
// seats and needs, which the batch does not write, are read once for all its answers.
class AssignedRunChecks {
public:
    explicit AssignedRunChecks(AppContext& ctx) : m_ctx(ctx) {}
    std::vector<RunCheckMessage> check(const std::vector<QString>& runs);

private:
    const QString& vehicleTypeOf(const QString& run);
    const runs::RunCheckVehicle& vehicle(const QString& vehicleType);

    AppContext& m_ctx;
    std::optional<runs::RunCheckDistrict> m_district;
    QHash<QString, QString> m_vehicleTypes;            // by run
    QHash<QString, runs::RunCheckVehicle> m_vehicles;  // by vehicle type
};

// GetSCHOOLINAUTOASSIGN: the district's switch; True when there is no district row.
bool schoolInStopAssignment(db::Connection& routing);

}  // namespace zv::students
