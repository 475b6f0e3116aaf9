#pragma once
// The student window on a demo installation, in the test process: the program's context, a
// search window that records what the student window asks of it, scripted message answers, a fake
// clock and small functions that drive the widgets.

#include <QPointer>
#include <memory>
#include <vector>

#include "foundation/context.h"
#include "students/window/student_window.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/seams.h"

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

class StudentDesk {
public:
    explicit StudentDesk(int students = 300);
    ~StudentDesk();

    db::Connection& routing() { return *ctx.zivavid; }
    QVariant value(const QString& sql, const QVariantList& params = {});
    qint64 count(const QString& sql, const QVariantList& params = {});

    // Edit opens the window not modal; New is modal, so the test drives it from `whileOpen`.
    students::StudentWindow* edit(qint64 intStuId);
    void newStudent(const std::function<void(students::StudentWindow&)>& whileOpen);

    void click(QWidget* root, const QString& name);
    void type(QWidget* root, const QString& name, const QString& text);
    QString text(QWidget* root, const QString& name);
    bool ticked(QWidget* root, const QString& name);
    bool enabled(QWidget* root, const QString& name);
    void selectRow(QWidget* root, const QString& list, int row);

    // A demo student with a located ELIGIBLE address.
    qint64 locatedStudent();
    // Sets the district's map switch (SENDQORAP).
    void setMapSwitch(const QString& value);

    std::unique_ptr<TempInstallation> inst;
    AppContext ctx;
    ScriptedMessages messages;
    FakeClock clock;
    RecordingSearch search;
    int endedWith = -1;
    QPointer<students::StudentWindow> window;
};

}  // namespace zv::test
