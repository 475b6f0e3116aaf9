#pragma once
// The student update: the district's download merged into the student tables in one transaction,
// with the backup TEMP_OLDStu, the marks, new, missing and inactive students and the rebuilt trips.
// No widget: the options come in, the status texts and the notices to show go out.

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "platform/db/database.h"
#include "platform/system/error.h"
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
    // Students who kept their name, first address line, school or grade where the download left
    // the field empty; keptText() says so.
    int keptFromEmpty = 0;
};

// "12 students kept their name, address, school or grade, which the download left empty."
QString keptText(int students);

// A download in which most rows lack a field the update is to take (a district's file converted
// with the wrong settings, whose lines hold only the student id): refused before anything changes.
class DownloadRefused : public Error {
public:
    using Error::Error;
};
inline const QString DownloadRefusedTitle = QStringLiteral("Student Download Refused");

// Runs steps 6 to 20 on `routing` with the download of `pupilsyncDb`. Throws zv::Error, and
// DownloadRefused with the counts of the fields most rows lack; then every table is as it was.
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
