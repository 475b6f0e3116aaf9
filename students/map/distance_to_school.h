#pragma once
// The distance to school (STUDENT.DISTSCHOOL, miles with two decimals): the map measures, along the
// streets, from each student's ELIGIBLE address to its school's SCHOOL stop within 132000 feet. The
// requests run in the modal "Dist to School" wait window, whose Cancel (or closing it) ends the wait
// at once; nothing is written unless the map answered the whole request.
//
//     const DistanceOutcome one = distToSchoolSingle(ctx, stuId, school, window);
//     if (one.succeeded()) txtDISTSCHOOL->setText(...one.miles...);   // written already
//     const BatchDistanceOutcome all = distToSchool(ctx, StudentSearchSql, window);
//     for (const QString& school : all.failedSchools) ...  // "Error occurred calculating distance..."

#include "foundation/context.h"
#include "students/map/map_wait_window.h"

namespace zv::students {

inline constexpr double SchoolSearchFeet = 132000.0;

enum class DistanceStatus {
    Measured,     // written (0 when no school stop was in reach)
    EmptyAnswer,  // the map wrote no done flag: nothing written
    Cancelled,    // nothing written
    Failed,       // the map was not there or refused a step: nothing written
};

struct DistanceOutcome {
    DistanceStatus status = DistanceStatus::Cancelled;
    double miles = 0;
    int errorNumber = 0;  // of Failed: 282 when the map is not running
    QString errorText;

    // LastAssignResult.
    bool succeeded() const { return status == DistanceStatus::Measured; }
};

struct BatchDistanceOutcome {
    int measured = 0;  // students written
    std::vector<QString> failedSchools;
    bool lastAssignResult = false;  // the last school's request
    bool cancelled = false;         // no school after the one in progress was asked
};

class DistanceWindow final : public MapWaitWindow {
    Q_OBJECT
public:
    explicit DistanceWindow(AppContext& ctx, QWidget* parent = nullptr);

    DistanceOutcome measureOne(qint64 stuId, const QString& school);
    BatchDistanceOutcome measureSearch(const QString& searchSql);
};

// One student: measures its ELIGIBLE address only and, when the request succeeded, writes
// DISTSCHOOL (0 when no school stop is in reach). The map's failure is told ("Unable to find
// ArcView", or its number and text); the caller tells that the distance was not measured.
DistanceOutcome distToSchoolSingle(AppContext& ctx, qint64 stuId, const QString& school,
                                   QWidget* parent = nullptr);

// Every student of the search on the map, one request per school that has a school stop; a student
// without a stop in reach keeps its distance. The search fills SelStu (its first 26 columns). Each
// school is written by itself when its answer is whole; Cancel ends the batch.
BatchDistanceOutcome distToSchool(AppContext& ctx, const QString& searchSql, QWidget* parent = nullptr);

}  // namespace zv::students
