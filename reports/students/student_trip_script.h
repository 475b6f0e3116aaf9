#pragma once
// What the student profile layouts' scripts may ask of the program, as "Trips": the stop-time query
// of a student and the weekday letters of a trip, the same the work tables are filled with.

#include <QObject>
#include <QVariant>

namespace zv::reports {

class StudentTripScript final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The trips of one student (the query's one parameter) and one category: 0 pick-up, 1 drop-off.
    Q_INVOKABLE QString StopTimeQuery(int category) const;
    Q_INVOKABLE QString Frequency(const QVariant& monday, const QVariant& tuesday, const QVariant& wednesday,
                                  const QVariant& thursday, const QVariant& friday) const;
};

}  // namespace zv::reports
