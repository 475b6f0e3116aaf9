#pragma once
// The SQL of the student window: the STUDENT row, the contacts, the special-needs codes, the
// trips and addresses that its tabs delete, and the single writes of the save's follow-up steps.
// Every function that changes more than one row does it in one transaction.

#include <QDateTime>
#include <QPointF>
#include <optional>
#include <vector>

#include "platform/db/database.h"
#include "students/map/stop_counts.h"
#include "students/window/student_record.h"

namespace zv::students {

std::optional<StudentRecord> readStudent(db::Connection& routing, qint64 intStuId);

// ---- The save of the STUDENT row ----

struct StudentWrite {
    bool isNew = false;
    bool generateNumber = false;  // STUID becomes the row's INT_STUID as text
    bool writeActive = false;     // ACTIVE and STATUSCHGDT are written
    std::array<bool, UserFieldCount> userShown{};
    std::array<bool, UserDateCount> userDateShown{};
};

// A user field whose value changed, for the search window's list of that field.
struct ChangedUserValue {
    QString field;  // "USER1" ... "USERDT2"
    QString value;
};

struct StudentWritten {
    bool found = true;  // false: the edited student is gone, nothing was written
    qint64 intStuId = 0;
    QString stuId;
    bool homeStopNewlyAsked = false;  // HOME_STOP ticked while the stored value was not
    std::vector<ChangedUserValue> changedUserValues;
};

// Writes the student's row in one transaction (a new row first gets its audit columns). Dates must
// read as dates or be blank (blank stores Null); so must an emptied phone.
StudentWritten writeStudent(db::Connection& routing, const StudentRecord& typed, const StudentWrite& how,
                            const QDateTime& now);

// ---- Contacts ----

struct ContactRow {
    QString firstName, lastName, addr1, phone, comment;
    qint64 contactId = 0;
};
std::vector<ContactRow> studentContacts(db::Connection& routing, qint64 intStuId);

// ---- Special needs ----

std::vector<QString> studentCareflags(db::Connection& routing, qint64 intStuId);
// False when the student has the code already: nothing is added.
bool addStudentCareflag(db::Connection& routing, qint64 intStuId, const QString& code);
void removeStudentCareflag(db::Connection& routing, qint64 intStuId, const QString& code);

// ---- Trips and addresses of the tabs ----

// The trip's stop (0 for none); nothing when the trip is gone.
std::optional<qint64> findTripStop(db::Connection& routing, const TripKey& trip);
void deleteStudentAddress(db::Connection& routing, qint64 intStuId, qint64 addressId);

// ---- The follow-up steps of the save ----

// Single-column writes of the student row.
void setStudentEligibility(db::Connection& routing, qint64 intStuId, const QString& code);
void clearStudentHomeStop(db::Connection& routing, qint64 intStuId);

// The school, code and change stamp of the row, as the eligibility check leaves them.
struct StudentCodes {
    QString school, eligibility, changedBy, changed;
};
StudentCodes readStudentCodes(db::Connection& routing, qint64 intStuId);

// The stops of the student's trips at an address, one line for each trip that has one, with the
// stop's row for the trip type.
struct HomeStopLine {
    qint64 intStopId = 0;
    QString ridekind;
    qint64 stopRidekindId = 0;  // 0: the stop has no row for the trip type
    QString run;                // trimmed
    bool usedByOthers = false;  // another student's trip holds the stop
};
std::vector<HomeStopLine> homeStopLines(db::Connection& routing, qint64 intStuId, qint64 addressId);

struct StopAddress {
    QString addr1, addr2, city, state, zip, country;
    QPointF position;
};
void moveStop(db::Connection& routing, qint64 intStopId, const StopAddress& to);
// Takes the stop's trip type off its run (its count stays), and marks the run to be traced again.
void takeStopTripTypeOffRun(db::Connection& routing, qint64 stopRidekindId, const QString& run);
void markRunToRegenerate(db::Connection& routing, const QString& run);

// Whether any trip of the student holds a stop.
bool studentHasAssignedStops(db::Connection& routing, qint64 intStuId);
// Takes every trip of the address off its stop, with the counts, in one transaction.
int takeAddressTripsOffStops(db::Connection& routing, qint64 intStuId, qint64 addressId, const QString& now);

// The address what-if record: the result it reports, and its reset (every trip deleted with its
// count, no school, "OUT_DISTRICT") in one transaction.
struct WhatIfResult {
    QString addr1, eligibility, school;
};
WhatIfResult readWhatIfResult(db::Connection& routing, qint64 intStuId);
void resetWhatIfRecord(db::Connection& routing, qint64 intStuId, const QString& now);

}  // namespace zv::students
