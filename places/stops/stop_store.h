#pragma once
// The SQL of the stop editor: one stop's row, its save, its default trip types and its trip-type
// list. Each write is one transaction.

#include <QDateTime>
#include <QPointF>
#include <optional>
#include <vector>

#include "places/stops/stop_record.h"
#include "platform/db/database.h"

namespace zv::places {

// The stop with that number (the first one, should two share it), or the stop with that key.
std::optional<StopRecord> loadStopByNumber(db::Connection& routing, const QString& stopId);
std::optional<StopRecord> loadStop(db::Connection& routing, qint64 intStopId);
// Every column of the one stop, for the geocoding request.
db::Sql stopRowSql(qint64 intStopId);

struct StopSave {
    StopRecord stop;              // as shown; texts are trimmed here (the comment is kept as typed)
    bool generateNumber = false;  // the number was left blank and the user asked for one
    bool writeActive = false;     // ACTIVE and STATUSCHGDT are written
    // The position to store: a fresh map pick, or a copy's source. Nothing keeps the stored one.
    std::optional<QPointF> position;
    bool clearPosition = false;  // address line 1 changed without a pick: XPOS and YPOS go Null
};

enum class StopSaveResult { Saved, Missing };
struct StopSaved {
    StopSaveResult result = StopSaveResult::Saved;
    qint64 intStopId = 0;
    QString stopId;
};
// Inserts (intStopId 0) or updates the row in one transaction. A generated number is the new
// INT_STOPID unless a stop has that number; then the next higher number that no stop has. Nothing
// is written when the stored stop is no longer there.
StopSaved saveStop(db::Connection& routing, const StopSave& save, const QDateTime& now);

// Add_STOPRIDEKINDS: the stop's default trip types, chosen by its stored type and school, when it
// has none; all of them in one transaction. Returns the rows added.
int addDefaultTripTypes(db::Connection& routing, qint64 intStopId, double loadTime);

// The stop's trip types with their runs and vehicles, by time at the stop.
std::vector<StopTripTypeLine> stopTripTypes(db::Connection& routing, qint64 intStopId);

// The trip-type tab's Delete: a row on no run and without students goes at once.
enum class TripTypeDeleteResult { Deleted, InUse, Missing };
struct TripTypeDelete {
    TripTypeDeleteResult result = TripTypeDeleteResult::Missing;
    QString ridekind;
};
TripTypeDelete deleteStopTripType(db::Connection& routing, qint64 id);

}  // namespace zv::places
