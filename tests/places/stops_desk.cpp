#include "tests/places/stops_desk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "foundation/startup.h"
#include "places/stops/stop_editor.h"
#include "platform/ui/multi_column_list.h"
#include "runs/stops/stop_search_window.h"

namespace zv::test {

StopsTestDesk::StopsTestDesk() : inst(TempInstallation::demo()) {
    inst->select();
    ctx.endProcess = [this](int code) { endedWith = code; };
    const StartOptions options{.programName = QStringLiteral("Stops"),
                               .title = QStringLiteral("Stops"),
                               .startupModule = QStringLiteral("mdlStop"),
                               .databases = Databases::all(),
                               .usesMap = true,
                               .alwaysTrapAtStart = true};
    EXPECT_EQ(prepareProgram(ctx, options, {}), StartResult::Ready);
    m_desk = std::make_unique<places::StopsDesk>(ctx);
    m_desk->show();
}

StopsTestDesk::~StopsTestDesk() {
    m_desk.reset();
}

QVariant StopsTestDesk::value(const QString& sql, const QVariantList& params) {
    return routing().scalar(db::Sql(sql, params));
}

qint64 StopsTestDesk::count(const QString& sql, const QVariantList& params) {
    return value(sql, params).toLongLong();
}

QWidget* StopsTestDesk::search() {
    return &m_desk->search();
}

places::StopEditor* StopsTestDesk::editor() {
    places::StopEditor* e = m_desk->editor();
    EXPECT_NE(e, nullptr) << "no stop editor is open";
    return e;
}

void StopsTestDesk::click(QWidget* root, const QString& name) {
    ASSERT_NE(root, nullptr);
    auto* w = root->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    ASSERT_TRUE(w->isEnabled()) << name.toStdString();
    const bool indicator = qobject_cast<QCheckBox*>(w) != nullptr;
    QTest::mouseClick(w, Qt::LeftButton, {}, indicator ? QPoint(8, w->height() / 2) : QPoint());
    QApplication::processEvents();
}

void StopsTestDesk::type(QWidget* root, const QString& name, const QString& text) {
    ASSERT_NE(root, nullptr);
    QWidget* w = root->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    QLineEdit* box = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        box = combo->lineEdit();
    }
    ASSERT_NE(box, nullptr) << name.toStdString();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

QString StopsTestDesk::text(QWidget* root, const QString& name) {
    QWidget* w = root->findChild<QWidget*>(name);
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        return box->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->currentText();
    }
    ADD_FAILURE() << "no text box " << name.toStdString();
    return {};
}

bool StopsTestDesk::ticked(QWidget* root, const QString& name) {
    auto* box = root->findChild<QCheckBox*>(name);
    EXPECT_NE(box, nullptr) << name.toStdString();
    return box != nullptr && box->isChecked();
}

void StopsTestDesk::openStop(const QString& stopId, bool copy) {
    type(search(), QStringLiteral("txtStopID"), stopId);
    click(search(), QStringLiteral("cmdSearch"));
    auto* list = search()->findChild<ui::MultiColumnList*>(QStringLiteral("lstStop"));
    ASSERT_NE(list, nullptr);
    const int row = list->findRow(stopId, 0);
    ASSERT_GE(row, 0) << stopId.toStdString();
    list->clearSelection();
    list->setCurrentRow(row);
    list->setSelected(row, true);
    click(search(), copy ? QStringLiteral("cmdCOPY") : QStringLiteral("cmdEdit"));
}

void StopsTestDesk::newStop() {
    click(search(), QStringLiteral("cmdNew"));
}

qint64 StopsTestDesk::locatedStop() {
    return count(
        "SELECT MIN(INT_STOPID) FROM STOP WHERE STOPTYPE = 'REGULAR' AND XPOS <> 0 AND YPOS <> 0 AND ACTIVE "
        "<> 0");
}

}  // namespace zv::test
