#pragma once
// The distance to school (STUDENT.DISTSCHOOL, miles with two decimals): the map measures, along the
// streets, from each student's ELIGIBLE address to its school's SCHOOL stop within 132000 feet.
//
//     const DistanceOutcome one = distToSchoolSingle(ctx, link, stuId, school);
//     if (one.succeeded()) txtDISTSCHOOL->setText(...one.miles...);   // written already
//     const BatchDistanceOutcome all = distToSchool(ctx, link, StudentSearchSql);
//     for (const QString& school : all.failedSchools) ...  // "Error occurred calculating distance..."

#include "foundation/context.h"
#include "students/map/assign_request.h"

namespace zv::students {

inline constexpr double SchoolSearchFeet = 132000.0;

struct DistanceOutcome {
    AssignOutcome request;  // LastAssignResult: request.status == Assigned
    double miles = 0;       // 0 when no school stop was in reach

    bool succeeded() const { return request.status == AssignStatus::Assigned; }
};

// One student: measures its ELIGIBLE address only and, when the request succeeded, writes
// DISTSCHOOL (0 when no school stop is in reach). A failed or cancelled request writes nothing.
DistanceOutcome distToSchoolSingle(AppContext& ctx, maplink::MapLink& link, qint64 stuId,
                                   const QString& school, const MapProgress& progress = {});

struct BatchDistanceOutcome {
    int measured = 0;  // students written
    std::vector<QString> failedSchools;
    bool lastAssignResult = false;  // the last school's request
};

// Every student of the search on the map, one request per school that has a school stop; a student
// without a stop in reach keeps its distance. The search fills SelStu (its first 26 columns).
BatchDistanceOutcome distToSchool(AppContext& ctx, maplink::MapLink& link, const QString& searchSql,
                                  const MapProgress& progress = {});

}  // namespace zv::students
