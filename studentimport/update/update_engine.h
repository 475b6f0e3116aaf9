#pragma once
// The student update: the district's download merged into the student tables in one transaction,
// with the backup TEMP_OLDStu, the marks, new, missing and inactive students and the rebuilt trips.
// No widget: the options come in, the status texts and the notices to show go out.

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "platform/db/database.h"
#include "studentimport/update/update_input.h"
#include "studentimport/update/update_options.h"

namespace zv::studentimport {

// A box to show once the update is committed ("No Address", "No Student ID").
struct UpdateNotice {
    QString title;
    QString text;
};

struct UpdateOutcome {
    QStringList statuses;               // every status text, in order
    std::vector<UpdateNotice> notices;  // in the order the rows came
    int created = 0;
    int marked = 0;  // students marked "C"
};

// Runs steps 6 to 20 on `routing` with the download of `pupilsyncDb`. Throws zv::Error; then every
// table is as it was.
UpdateOutcome runStudentUpdate(db::Connection& routing, const QString& pupilsyncDb,
                               const UpdateOptions& options, const QDateTime& now,
                               const StatusSink& status = {});

// The students an update or "Delete Inactive Students" removes: inactive, open to update and, with
// the protection, not special needs; with their contact links, special needs, trips and addresses.
// Returns the number of students. Runs in the caller's transaction, or one of its own.
int deleteInactiveStudents(db::Connection& routing, bool protectSpecialNeeds);

// The text of a deletion's count.
QString deletedStudentsText(int count);

}  // namespace zv::studentimport
