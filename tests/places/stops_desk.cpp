/*
 * Runs the Stops program inside a test and works it through its widgets. The constructor gives the
 * base its start options, then builds the program's desk on the base's ctx and shows it. The
 * helpers find that desk's windows afresh on each call and press their buttons by object name.
 */
#include "tests/places/stops_desk.h"

#include <gtest/gtest.h>

#include "places/stops/stop_editor.h"
#include "platform/ui/multi_column_list.h"
#include "runs/stops/stop_search_window.h"
#include "tests/support/widget_driving.h"

namespace zv::test {

StopsTestDesk::StopsTestDesk()
    : ProgramDesk({.programName = QStringLiteral("Stops"),
                   .title = QStringLiteral("Stops"),
                   .startupModule = QStringLiteral("mdlStop"),
                   .databases = Databases::all(),
                   .usesMap = true,
                   .alwaysTrapAtStart = true}) {
    m_desk = std::make_unique<places::StopsDesk>(ctx);
    m_desk->show();
}

StopsTestDesk::~StopsTestDesk() {
    // The program's windows use the base's ctx, so they go first.
    m_desk.reset();
}

QWidget* StopsTestDesk::search() {
    return &m_desk->search();
}

places::StopEditor* StopsTestDesk::editor() {
    places::StopEditor* e = m_desk->editor();
    EXPECT_NE(e, nullptr) << "no stop editor is open";
    return e;
}

void StopsTestDesk::openStop(const QString& stopId, bool copy) {
    type(search(), QStringLiteral("txtStopID"), stopId);
    click(search(), QStringLiteral("cmdSearch"));
    auto* list = search()->findChild<ui::MultiColumnList*>(QStringLiteral("lstStop"));
    // A failed ASSERT leaves only this helper, not the calling test, so callers check editor()
    // before they go on.
    ASSERT_NE(list, nullptr);
    const int row = list->findRow(stopId, 0);
    ASSERT_GE(row, 0) << stopId.toStdString();
    selectRow(search(), QStringLiteral("lstStop"), row);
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
