/*
 * Finds a visible number for a stop by counting up from its key.
 */
#include "places/shared/stop_numbers.h"

#include "platform/db/database.h"

namespace zv::places {

QString freeStopNumber(db::Connection& routing, qint64 intStopId) {
    const QString taken = QStringLiteral("SELECT 1 FROM STOP WHERE TRIM(STOPID) = ? AND INT_STOPID <> ?");
    qint64 number = intStopId;
    // With key 57, a different stop numbered 57 moves the try to 58; the stop's own row is
    // excluded.
    while (routing.firstRow(db::Sql(taken, {QString::number(number), intStopId}))) {
        ++number;
    }
    return QString::number(number);
}

}  // namespace zv::places
