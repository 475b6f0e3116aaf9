#pragma once
// Students of our own, added to the demo district, for the student search's tests: each has a last
// name beginning with "Zq", so that a search on "Zq" finds only them.

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <optional>

#include "platform/db/database.h"

namespace zv::test {

struct SearchStudent {
    QString stuId;
    QString lastName = QStringLiteral("Zqstudent");
    QString firstName = QStringLiteral("Ann");
    QString addr1 = QStringLiteral("12 ELM ST");
    QString school = QStringLiteral("E001");
    QString grade = QStringLiteral("3");
    QString eligibility = QStringLiteral("ELIGIBLE");
    std::optional<double> distSchool;
    std::optional<double> x = 1000.0, y = 2000.0;  // of the ELIGIBLE address
    bool active = true;
    QString userDate1;
    QString pupilsyncStatus;
};

// The student and its ELIGIBLE address (ADDRESSID 1); returns INT_STUID.
qint64 addSearchStudent(db::Connection& routing, const SearchStudent& s);
// Another address of the student.
void addStudentAddress(db::Connection& routing, qint64 intStuId, qint64 addressId, const QString& placekind);
// A trip at an address, with a stop (INT_STOPID) or none.
void addStudentTrip(db::Connection& routing, qint64 intStuId, qint64 addressId, const QString& ridekind,
                    std::optional<qint64> intStopId = std::nullopt);

// The control of that name in the window, or a failure of the test.
template <class T>
T* namedIn(QWidget& window, const char* name) {
    T* w = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

}  // namespace zv::test
