#pragma once
// The SQL of the eligibility check: the selected students, the codes, the selections of the single
// and the batch check, and the plan of a pass written in one transaction.

#include <QDateTime>

#include "platform/db/database.h"
#include "students/map/eligibility_rules.h"

namespace zv::students {

// The distinct students of a selection (INT_STUID, ELIGIBILITY, SCHOOL), in its order.
std::vector<EligibilityStudent> readEligibilityStudents(db::Connection& routing, const db::Sql& selection);

EligibilityCodes readEligibilityCodes(db::Connection& routing);

// Writes ELIGIBILITY (and a school given), CHANGEDBY "ELIGIBILITYCHK" and CHANGEDDT `stamp` of every planned
// student, keyed by INT_STUID, in one transaction.
void applyEligibilityPlan(db::Connection& routing, const EligibilityPlan& plan, const QDateTime& stamp);

// The boundary files of a grade group, or of a grade's group; none when there is no such row.
struct BoundaryFiles {
    QString agetier;
    QString enrollmentFile;  // GIS_DISTRICTBNDRYFILENAME, blank when empty
    QString walkZoneFile;    // GIS_WALKBNDRYFILENAME, blank when empty
};
std::optional<BoundaryFiles> boundaryFilesOfGroup(db::Connection& routing, const QString& agetier);
std::optional<BoundaryFiles> boundaryFilesOfGrade(db::Connection& routing, const QString& grade);

// The single check may go on: a blank code, or one whose row allows updates. A code without a row
// is not updatable (the window shows "ELIGIBILITY NOT UPDATEABLE").
bool eligibilityCodeUpdatable(db::Connection& routing, const QString& code);

// One student with its ELIGIBLE address, as the student window checks it.
db::Sql studentEligibilitySelection(qint64 stuId, qint64 addressId);

// The batch's students of SelStu: of a grade, or (grade blank) of a grade group, whose code may be
// updated; every value a quoted literal, for the map.
db::Sql batchEligibilitySelection(const QString& grade, const QString& agetier);

// Which columns of SelStu a fill writes: the first 26 (any search), or all 36 (a search of trips,
// whose FROM part joins the trips, their stops, QRY_STOPRUNROUTE and GRADE).
enum class SelStuColumns { Students, WithTrips };

// Empties SelStu and fills it from the search's FROM part on (the first "FROM", found without regard
// to case). Returns the rows inserted.
int fillSelStu(db::Connection& routing, const QString& searchSql,
               SelStuColumns columns = SelStuColumns::Students);

// The search's SQL from its first FROM on.
QString fromPart(const QString& searchSql);

}  // namespace zv::students
