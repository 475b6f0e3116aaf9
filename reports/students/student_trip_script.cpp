/*
 * Hands both script calls to the free functions of student_work_tables; the query is narrowed with
 * "= ?", so the layout has to bind exactly one student id.
 */
#include "reports/students/student_trip_script.h"

#include "reports/students/student_work_tables.h"

namespace zv::reports {

QString StudentTripScript::StopTimeQuery(int category) const {
    return studentTripQuery(category, QStringLiteral("= ?"));
}

QString StudentTripScript::Frequency(const QVariant& monday, const QVariant& tuesday,
                                     const QVariant& wednesday, const QVariant& thursday,
                                     const QVariant& friday) const {
    return studentTripFrequency(monday, tuesday, wednesday, thursday, friday);
}

}  // namespace zv::reports
