/*
 * Runs the Schools program inside the test process: the constructor sets up the program desk and
 * shows the search window, and the helpers drive that window through the object names of its
 * controls.
 */
#include "tests/places/school_desk.h"

#include <gtest/gtest.h>

#include "places/schools/school_editor.h"
#include "tests/support/widget_driving.h"

namespace zv::test {

SchoolDesk::SchoolDesk()
    : ProgramDesk({.programName = QStringLiteral("Schools"),
                   .title = QStringLiteral("Schools"),
                   .startupModule = QStringLiteral("mdlSchool"),
                   .databases = Databases::all(),
                   .usesMap = true,
                   .alwaysTrapAtStart = true}) {
    m_search = std::make_unique<places::SchoolSearchWindow>(ctx);
    m_search->show();
}

// Destroys the search window while the base class and the ctx it was built on still exist.
SchoolDesk::~SchoolDesk() {
    m_search.reset();
}

// EXPECT_NE records a failure but does not stop the test, so a null pointer can still reach the
// caller.
places::SchoolEditor* SchoolDesk::editor() {
    places::SchoolEditor* e = m_search->editor();
    EXPECT_NE(e, nullptr) << "no school editor is open";
    return e;
}

QWidget* SchoolDesk::window(const QString& objectName) {
    return openWindow(objectName);
}

void SchoolDesk::select(QWidget* root, const QString& list, const QStringList& codes) {
    selectRows(root, list, codes);
}

void SchoolDesk::findSchools() {
    click(m_search.get(), QStringLiteral("cmdFind"));
}

// The search has to come first, because a row can be selected only once the list is filled.
void SchoolDesk::editSchool(const QString& code) {
    findSchools();
    select(m_search.get(), QStringLiteral("lstSchool"), {code});
    click(m_search.get(), QStringLiteral("cmdEdit"));
}

}  // namespace zv::test
