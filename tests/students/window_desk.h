#pragma once
// The student window on a demo installation, in the test process: the program desk and a search
// window that records what the student window asks of it.

#include <QPointer>
#include <memory>
#include <vector>

#include "students/window/student_window.h"
#include "tests/support/program_desk.h"

namespace zv::students {
class StudentWindow;
}

namespace zv::test {

// What the search window was asked.
class RecordingSearch final : public students::StudentSearchRole {
public:
    void refreshStudentList() override { ++refreshed; }
    void selectStudentNumber(const QString& stuId) override { selected.push_back(stuId); }
    void setMapRequestRunning(bool running) override { running ? ++requestsStarted : ++requestsEnded; }
    void addUserFieldValue(const QString& field, const QString& value) override {
        userValues.push_back(field + u'=' + value);
    }
    int refreshed = 0;
    std::vector<QString> selected;
    int requestsStarted = 0;
    int requestsEnded = 0;
    QStringList userValues;
};

class StudentDesk : public ProgramDesk {
public:
    explicit StudentDesk(int students = 300);
    ~StudentDesk() override;

    // Edit opens the window not modal; New is modal, so the test drives it from `whileOpen`.
    students::StudentWindow* edit(qint64 intStuId);
    void newStudent(const std::function<void(students::StudentWindow&)>& whileOpen);

    void selectRow(QWidget* root, const QString& list, int row);

    // A demo student with a located ELIGIBLE address.
    qint64 locatedStudent();
    // Sets the district's map switch (SENDQORAP).
    void setMapSwitch(const QString& value);

    RecordingSearch search;
    QPointer<students::StudentWindow> window;
};

}  // namespace zv::test
