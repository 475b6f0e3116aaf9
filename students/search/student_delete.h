#pragma once
// The delete rules of the found-students list: what keeps a student from being deleted, and the
// deletion of its addresses and its row in one transaction.

#include "platform/db/database.h"

namespace zv::students {

struct StudentDeleteCheck {
    bool exists = false;
    bool hasTrips = false;
    int addressCount = 0;
    bool hasContacts = false;
    bool hasSpecialNeeds = false;
};

StudentDeleteCheck studentDeleteCheck(db::Connection& routing, qint64 intStuId);

// Deletes the student's STU_ADDR rows and its STUDENT row together. Nothing is deleted, and false
// comes back, when the student is gone or has gained a trip, a contact or a special need meanwhile.
bool deleteStudent(db::Connection& routing, qint64 intStuId);

}  // namespace zv::students
