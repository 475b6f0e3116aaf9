#pragma once
// The SQL of the school program: the search, one school's row, its save, its delete, its school
// stop, its grade groups and their trip types. Each write is one transaction.

#include <QDateTime>
#include <QPointF>
#include <vector>

#include "places/schools/school_record.h"
#include "places/schools/school_rules.h"
#include "platform/db/database.h"

namespace zv::places {

// Every column of SCHOOL for the criteria; grade groups are tested with EXISTS, so that each school
// comes once.
db::Sql schoolSearchSql(const SchoolCriteria& criteria);
// The row of one school, for the map.
db::Sql schoolRowSql(const QString& code);

std::optional<SchoolRecord> loadSchool(db::Connection& routing, const QString& code);
int studentsOfSchool(db::Connection& routing, const QString& code);
int stopsOfSchool(db::Connection& routing, const QString& code);
bool schoolHasGradeGroups(db::Connection& routing, const QString& code);

struct SchoolSave {
    SchoolRecord school;  // codes trimmed; campuskind and areamark empty when none (Null)
    QString storedCode;   // empty for a new school
    bool writeActive = false;
    std::optional<QPointF> pickedPosition;  // a map pick to store with the row
    QString pendingGradeCode;  // a school not yet saved whose grade groups were kept under this code
};

// Inserts or updates the row. A changed code carries the school's grade groups, their trip types
// and its runs to the new code, in the same transaction. Nothing is written when the stored school
// is no longer there, another desk took the new code since the check, or students or stops have
// come to name the old code since then (the code stays as it is).
enum class SchoolSaveResult { Saved, Missing, CodeTaken, CodeInUse };
SchoolSaveResult saveSchool(db::Connection& routing, const SchoolSave& save, const QDateTime& now);

// The school with its grade groups and their trip types, in one transaction. Students or stops
// that name the school by then keep it: the delete's refusal comes back, and nothing is written.
std::optional<SchoolProblem> deleteSchool(db::Connection& routing, const QString& code);

// Grade-group rows kept for a school that was never saved: dropped when it is abandoned, moved
// when its code changes before the first save. Once another desk has saved a school under that
// code they are its rows, and both leave them as they are.
void discardGradeGroups(db::Connection& routing, const QString& code);
void moveGradeGroups(db::Connection& routing, const QString& from, const QString& to);

enum class SchoolStopResult { Created, NotGeocoded, AlreadyExists };
struct SchoolStopCreated {
    SchoolStopResult result = SchoolStopResult::Created;
    qint64 intStopId = 0;
    QString stopId;
};
// The school stop of a stored school, at its stored position, with one trip-type row per active
// trip type, in one transaction. The stop number is its INT_STOPID unless a stop has that number
// already; then the next higher number that no stop has.
SchoolStopCreated createSchoolStop(db::Connection& routing, const QString& code, const SchoolRecord& shown,
                                   double loadTime, const QDateTime& now);

// Grade groups of a school.
struct AssignedGradeGroup {
    QString agetier;
    QString description;
};
std::vector<AssignedGradeGroup> schoolGradeGroups(db::Connection& routing, const QString& school);
// What an add found. A grade group or trip type that another desk deleted meanwhile, or a grade
// group it took off the school, gets no row: a row written now would name nothing.
enum class SchoolAdd { Added, AlreadyThere, GradeGroupGone, TripTypeGone };
SchoolAdd addSchoolGradeGroup(db::Connection& routing, const QString& school, const QString& agetier);
int addAllSchoolGradeGroups(db::Connection& routing, const QString& school);
bool gradeGroupHasTripTypes(db::Connection& routing, const QString& school, const QString& agetier);
bool schoolHasTripTypes(db::Connection& routing, const QString& school);
void removeSchoolGradeGroup(db::Connection& routing, const QString& school, const QString& agetier);
void removeAllSchoolGradeGroups(db::Connection& routing, const QString& school);

// Trip types of a school's grade group; regular defaults first, then by trip type.
struct SchoolTripType {
    QString ridekind;
    bool isDefault = false;
    bool specNeeds = false;
};
std::vector<SchoolTripType> schoolTripTypes(db::Connection& routing, const QString& school,
                                            const QString& agetier);
SchoolAdd addSchoolTripType(db::Connection& routing, const QString& school, const QString& agetier,
                            const QString& ridekind);
// The number added, or nothing when the grade group is no longer the school's.
std::optional<int> addAllSchoolTripTypes(db::Connection& routing, const QString& school,
                                         const QString& agetier);
void removeSchoolTripType(db::Connection& routing, const QString& school, const QString& agetier,
                          const QString& ridekind);
void removeAllSchoolTripTypes(db::Connection& routing, const QString& school, const QString& agetier);
// Inverts both flags; false when the row is not there.
bool switchSchoolTripTypeDefaults(db::Connection& routing, const QString& school, const QString& agetier,
                                  const QString& ridekind);

}  // namespace zv::places
