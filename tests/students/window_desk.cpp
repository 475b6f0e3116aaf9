/*
 * Opens the student window on a demo installation and sets up the data the tests need. Both
 * openings pass the desk's own context and recording search window, and no parent. An edited
 * window stays open and is remembered by the desk, while a new student's window lives only as long
 * as the caller's function runs inside it.
 */
#include "tests/students/window_desk.h"

#include <gtest/gtest.h>

#include "students/search/student_program.h"
#include "students/window/student_window_frame.h"
#include "tests/support/widget_driving.h"

namespace zv::test {

StudentDesk::StudentDesk(int students) : ProgramDesk(students::studentsStartOptions(), students) {}

// Runs before ctx and search are destroyed, which the window was given. A window already gone
// leaves the QPointer null, and deleting null does nothing.
StudentDesk::~StudentDesk() {
    delete window.data();
}

students::StudentWindow* StudentDesk::edit(qint64 intStuId) {
    window = students::openStudentWindow(ctx, search, students::StudentWindowOpen::edit(intStuId), nullptr);
    return window.data();
}

void StudentDesk::newStudent(const std::function<void(students::StudentWindow&)>& whileOpen) {
    const bool shown = withModal(
        [&] { students::openStudentWindow(ctx, search, students::StudentWindowOpen::newStudent(), nullptr); },
        [&](QWidget& modal) {
            auto* w = qobject_cast<students::StudentWindow*>(&modal);
            // Leaves only this lambda, so whileOpen never gets a null window.
            ASSERT_NE(w, nullptr) << "another modal window opened first";
            whileOpen(*w);
            w->close();
        });
    EXPECT_TRUE(shown) << "the new student's window did not open";
}

void StudentDesk::selectRow(QWidget* root, const QString& list, int row) {
    test::selectRow(root, list, row);
}

// A missing coordinate counts as 0, so XPOS 5 with a Null YPOS is not located.
qint64 StudentDesk::locatedStudent() {
    return count(
        "SELECT MIN(STUDENT.INT_STUID) FROM STUDENT INNER JOIN STU_ADDR ON STU_ADDR.INT_STUID = "
        "STUDENT.INT_STUID "
        "WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND coalesce(STU_ADDR.XPOS, 0) <> 0 AND "
        "coalesce(STU_ADDR.YPOS, 0) "
        "<> 0");
}

// Without a WHERE, this sets each DISTRICT row.
void StudentDesk::setMapSwitch(const QString& value) {
    routing().execute(db::Sql("UPDATE DISTRICT SET SENDQORAP = ?", {value}));
}

}  // namespace zv::test
