#pragma once
// The demo district with three students of our own whose trips cover the cases of the student
// reports: a trip on a run with its route, vehicle and driver; a stop on no run; trips without a
// stop, at a vanished stop and of a transfer type; a school stop that two runs serve.

#include <initializer_list>

#include "tests/reports/report_context.h"

namespace zv::test {

struct StudentDistrict : ReportContext {
    StudentDistrict();

    // ALPHA, Ann (school E002): AM at the run's stop every day; PM at a stop on no run on Tuesday and
    // Thursday; a transfer at the run's stop. "", Bea (no school, no last name): an AM trip without a
    // stop, a PM trip at a stop that no longer exists. CID, Cy (school ZZZ, unknown): AM and AM2 at a
    // school stop on two runs.
    qint64 alpha = 0, bea = 0, cid = 0;
    qint64 runStop = 0, lonelyStop = 0, schoolStop = 0;
    QString run = QStringLiteral("ZR1"), vehicle, driver;  // driver: "first last"

    qint64 addPupil(const QVariant& last, const QString& first, const QVariant& school);
    // `days` holds the letters of the weekdays set: "MTWRF" (R for Thursday).
    void addTrip(qint64 student, const QString& ridekind, const QVariant& stop, const QString& days);
    // A selection of these students, row by row, in this order (ids may repeat).
    static db::Sql selectionOf(std::initializer_list<qint64> ids);

    int count(const QString& sql) { return work().scalar(db::Sql(sql)).toInt(); }
};

}  // namespace zv::test
