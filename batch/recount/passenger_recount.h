#pragma once
// The passenger recount: every stop trip type (STOP_RIDEKIND) gets the count of the student trips on it
// (QRY_NUMPASSENGERS), and every row that the query does not name gets 0, whatever its dates say. The
// whole pass is one transaction, so a failure or a kill leaves every count as it was.

#include <QString>
#include <functional>

#include "platform/db/database.h"

namespace zv::batch {

struct RecountResult {
    qint64 queryRows = 0;  // rows of QRY_NUMPASSENGERS
    qint64 matched = 0;    // stop trip types that got a count, "Halvex" and the stamp
    qint64 reset = 0;      // rows set to 0 that held another count
};

// `stamp` is the pass's ISO date and time, written into CHANGEDDT of every matched row. A query row whose
// stop has no row of that trip type changes nothing; of two rows of one stop and trip type the first
// (lowest ID) gets the count.
// `progress` hears the status text of each step as it begins (matching, resetting).
RecountResult recountPassengers(
    db::Connection& routing, const QString& stamp,
    const std::function<void(const QString& status, bool resetting)>& progress = {});

// The status texts of the pass.
QString recountUpdatingText(qint64 queryRows);
inline const QString RecountResettingText = QStringLiteral("Resetting passenger totals...");
inline const QString RecountDoneText = QStringLiteral("Update complete.");

}  // namespace zv::batch
