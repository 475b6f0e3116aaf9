#include "tests/students/window_desk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "foundation/startup.h"
#include "platform/ui/masked_edit.h"
#include "platform/ui/multi_column_list.h"
#include "students/window/student_window_frame.h"

namespace zv::test {

StudentDesk::StudentDesk(int students) : inst(TempInstallation::demo(students)) {
    inst->select();
    ctx.endProcess = [this](int code) { endedWith = code; };
    const StartOptions options{.programName = QStringLiteral("Students"),
                               .title = QStringLiteral("Students"),
                               .startupModule = QStringLiteral("mdlStudent"),
                               .databases = Databases::all(),
                               .usesMap = true,
                               .alwaysTrapAtStart = true};
    EXPECT_EQ(prepareProgram(ctx, options, {}), StartResult::Ready);
}

StudentDesk::~StudentDesk() {
    delete window.data();
}

QVariant StudentDesk::value(const QString& sql, const QVariantList& params) {
    return routing().scalar(db::Sql(sql, params));
}

qint64 StudentDesk::count(const QString& sql, const QVariantList& params) {
    return value(sql, params).toLongLong();
}

students::StudentWindow* StudentDesk::edit(qint64 intStuId) {
    window = students::openStudentWindow(ctx, search, students::StudentWindowOpen::edit(intStuId), nullptr);
    return window.data();
}

void StudentDesk::newStudent(const std::function<void(students::StudentWindow&)>& whileOpen) {
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<students::StudentWindow*>(top);
            if (w != nullptr && w->isVisible() && QApplication::activeModalWidget() == w) {
                poll.stop();
                ran = true;
                whileOpen(*w);
                w->close();
                return;
            }
        }
    });
    poll.start();
    students::openStudentWindow(ctx, search, students::StudentWindowOpen::newStudent(), nullptr);
    EXPECT_TRUE(ran) << "the new student's window did not open";
}

void StudentDesk::click(QWidget* root, const QString& name) {
    ASSERT_NE(root, nullptr);
    auto* w = root->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    ASSERT_TRUE(w->isEnabled()) << name.toStdString();
    const bool indicator = qobject_cast<QCheckBox*>(w) != nullptr;
    QTest::mouseClick(w, Qt::LeftButton, {}, indicator ? QPoint(8, w->height() / 2) : QPoint());
    QApplication::processEvents();
}

void StudentDesk::type(QWidget* root, const QString& name, const QString& text) {
    ASSERT_NE(root, nullptr);
    QWidget* w = root->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    QLineEdit* box = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        box = combo->lineEdit();
    }
    if (auto* masked = qobject_cast<ui::MaskedEdit*>(w)) {
        masked->setText(text);
        return;
    }
    if (box == nullptr) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setCurrentIndex(combo->findText(text));
            return;
        }
    }
    ASSERT_NE(box, nullptr) << name.toStdString();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

QString StudentDesk::text(QWidget* root, const QString& name) {
    QWidget* w = root->findChild<QWidget*>(name);
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        return box->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->currentText();
    }
    if (auto* masked = qobject_cast<ui::MaskedEdit*>(w)) {
        return masked->text();
    }
    ADD_FAILURE() << "no text box " << name.toStdString();
    return {};
}

bool StudentDesk::ticked(QWidget* root, const QString& name) {
    auto* box = root->findChild<QCheckBox*>(name);
    EXPECT_NE(box, nullptr) << name.toStdString();
    return box != nullptr && box->isChecked();
}

bool StudentDesk::enabled(QWidget* root, const QString& name) {
    auto* w = root->findChild<QWidget*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w != nullptr && w->isEnabled();
}

void StudentDesk::selectRow(QWidget* root, const QString& list, int row) {
    auto* l = root->findChild<ui::MultiColumnList*>(list);
    ASSERT_NE(l, nullptr) << list.toStdString();
    l->clearSelection();
    l->setCurrentRow(row);
    l->setSelected(row, true);
}

qint64 StudentDesk::locatedStudent() {
    return count(
        "SELECT MIN(STUDENT.INT_STUID) FROM STUDENT INNER JOIN STU_ADDR ON STU_ADDR.INT_STUID = "
        "STUDENT.INT_STUID "
        "WHERE STU_ADDR.PLACEKIND = 'ELIGIBLE' AND coalesce(STU_ADDR.XPOS, 0) <> 0 AND "
        "coalesce(STU_ADDR.YPOS, 0) "
        "<> 0");
}

void StudentDesk::setMapSwitch(const QString& value) {
    routing().execute(db::Sql("UPDATE DISTRICT SET SENDQORAP = ?", {value}));
}

}  // namespace zv::test
