#pragma once
// The demo district with a program context and an in-process map, and a few students of the tests'
// own: one call a student, an address or a trip, each returning its key.

#include <QString>
#include <optional>

#include "tests/students/map_desk.h"

namespace zv::test {

class RecordsDesk : public MapDesk {
public:
    RecordsDesk();

    // A student of its own; a school of "" is stored as Null.
    qint64 addStudent(const QString& eligibility = QStringLiteral("ELIGIBLE"),
                      const QString& school = QStringLiteral("LINC"));
    // An address under the next ADDRESSID, or under `addressId`.
    qint64 addAddress(qint64 stuId, const QString& placekind, const QString& addr1,
                      std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt,
                      std::optional<qint64> addressId = std::nullopt);
    void addTrip(qint64 stuId, qint64 addressId, const QString& ridekind, qint64 stopId = 0);

    // "RIDEKIND@stop" of the address's trips, ordered by trip type.
    QStringList trips(qint64 stuId, qint64 addressId);
    // NUM_STUDENTS of the stop's row for the trip type (-1 when there is none).
    qint64 count(qint64 stopId, const QString& ridekind);
    // A stop with a STOP_RIDEKIND row for the trip type, counting `students`.
    qint64 addStop(const QString& ridekind, int students);

    db::Connection& db() { return routing(); }
};

}  // namespace zv::test
