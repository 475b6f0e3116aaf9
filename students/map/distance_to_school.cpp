#include "students/map/distance_to_school.h"

#include <QHash>

#include "students/map/eligibility_store.h"

namespace zv::students {

namespace {

const QColor Green(0, 255, 0);

db::Sql schoolStops(const QString& school) {
    return db::Sql(
        db::Sql("SELECT STOP.* FROM STOP WHERE (STOP.STOPTYPE='SCHOOL') AND (STOP.SCHOOL=?)", {school})
            .render());
}

}  // namespace

DistanceOutcome distToSchoolSingle(AppContext& ctx, maplink::MapLink& link, qint64 stuId,
                                   const QString& school, const MapProgress& progress) {
    DistanceOutcome outcome;
    const db::Sql students(
        db::Sql(
            "SELECT STUDENT.*, STU_ADDR.XPOS, STU_ADDR.YPOS, STU_ADDR.ADDRESSID FROM STUDENT INNER JOIN "
            "STU_ADDR ON STUDENT.INT_STUID = STU_ADDR.INT_STUID WHERE (STU_ADDR.PLACEKIND='ELIGIBLE') AND "
            "(STUDENT.INT_STUID = ?)",
            {stuId})
            .render());
    tellProgress(progress, QStringLiteral("Determining Distance to %1").arg(school), Green);
    const auto lines = measureToStops(ctx, link, students, schoolStops(school), SchoolSearchFeet,
                                      &outcome.request, progress);
    if (!lines) {
        return outcome;
    }
    for (const AssignLine& line : *lines) {
        if (line.stuId == stuId && line.stopId) {
            outcome.miles = feetToMiles(line.feet);
        }
    }
    ctx.connection(Database::Zivavid)
        .execute(db::Sql("UPDATE STUDENT SET DISTSCHOOL = ? WHERE INT_STUID = ?", {outcome.miles, stuId}));
    tellProgress(progress, QStringLiteral("Distance to school %1 has been updated.").arg(school), Green);
    return outcome;
}

BatchDistanceOutcome distToSchool(AppContext& ctx, maplink::MapLink& link, const QString& searchSql,
                                  const MapProgress& progress) {
    BatchDistanceOutcome outcome;
    db::Connection& routing = ctx.connection(Database::Zivavid);
    fillSelStu(routing, searchSql);
    std::vector<QString> schools;
    routing.forEach(
        db::Sql("SELECT DISTINCT SCHOOL FROM SelStu WHERE coalesce(XPOS, 0) <> 0 AND SCHOOL IS NOT NULL "
                "ORDER BY SCHOOL"),
        [&](const db::Row& row) { schools.push_back(row.text(QStringLiteral("SCHOOL"))); });
    for (const QString& school : schools) {
        const db::Sql stops = schoolStops(school);
        if (!routing.firstRow(stops)) {
            continue;
        }
        const db::Sql students(
            db::Sql(
                "SELECT selstu.* FROM selstu WHERE (selstu.SCHOOL=?) AND coalesce(selstu.XPOS, 0) <> 0 AND "
                "selstu.PLACEKIND = 'ELIGIBLE'",
                {school})
                .render());
        QHash<qint64, bool> ofSchool;
        routing.forEach(students, [&](const db::Row& row) {
            ofSchool.insert(row.integer(QStringLiteral("INT_STUID")), true);
        });
        tellProgress(progress,
                     QStringLiteral("Determining Distance to School for students at %1").arg(school), Green);
        AssignOutcome request;
        const auto lines = measureToStops(ctx, link, students, stops, SchoolSearchFeet, &request, progress);
        outcome.lastAssignResult = request.status == AssignStatus::Assigned;
        if (!lines) {
            outcome.failedSchools.push_back(school);
            continue;
        }
        db::Transaction tx(routing);
        for (const AssignLine& line : *lines) {
            if (line.stopId && ofSchool.contains(line.stuId)) {
                routing.execute(db::Sql("UPDATE STUDENT SET DISTSCHOOL = ? WHERE INT_STUID = ?",
                                        {feetToMiles(line.feet), line.stuId}));
                ++outcome.measured;
            }
        }
        tx.commit();
    }
    return outcome;
}

}  // namespace zv::students
