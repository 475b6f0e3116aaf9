#pragma once
// The student window (frmStudent, " Student Maintenance"): one student for editing, or an empty form
// for a new one. The student search opens it and lends it the little it needs through
// StudentSearchRole.
//
//     // Edit: not modal, one window at a time; New: modal. New while the window is open only brings
//     // it forward, as Edit does.
//     m_student = openStudentWindow(ctx, *this, StudentWindowOpen::edit(intStuId), this);

#include <QPointer>
#include <QWidget>
#include <optional>

#include "foundation/context.h"

namespace zv::students {

// What the student window asks of the search window that opened it.
class StudentSearchRole {
public:
    virtual ~StudentSearchRole() = default;
    // Refresh_lstStudent with RefreshFlag set: the list is rebuilt keeping its selected and top rows.
    virtual void refreshStudentList() = 0;
    // After a new student's first save: select the first row whose student number is `stuId` and
    // make it the top row; nothing when the list does not hold it.
    virtual void selectStudentNumber(const QString& stuId) = 0;
    // A map request of the student window is running: the search window's actions are off (Cancel
    // excepted) until it ends.
    virtual void setMapRequestRunning(bool running) = 0;
    // A user field's new value ("USER1" ... "USER5", "USERDT1", "USERDT2") joins the drop-down of
    // that field on the search window, without a test for duplicates.
    virtual void addUserFieldValue(const QString& field, const QString& value) = 0;
};

struct StudentWindowOpen {
    std::optional<qint64> intStuId;  // std::nullopt: a new student
    static StudentWindowOpen edit(qint64 id) { return {id}; }
    static StudentWindowOpen newStudent() { return {}; }
};

class StudentWindow;

// Opens the window (Edit: shown not modal and returned; New: shown modal, then null). The window
// deletes itself when it closes. A student that no longer exists gives a message and no window.
QPointer<StudentWindow> openStudentWindow(AppContext& ctx, StudentSearchRole& search,
                                          const StudentWindowOpen& open, QWidget* parent);

}  // namespace zv::students
