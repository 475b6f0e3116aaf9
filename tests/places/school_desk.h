#pragma once
// The school program on a demo installation, in the test process: the program desk with the
// school search window shown, and helpers that open the school editor.

#include <memory>

#include "places/schools/school_search_window.h"
#include "tests/support/program_desk.h"

namespace zv::places {
class SchoolEditor;
}

namespace zv::test {

class SchoolDesk : public ProgramDesk {
public:
    SchoolDesk();
    ~SchoolDesk() override;

    places::SchoolSearchWindow& search() { return *m_search; }
    // The open editor; fails the test when there is none.
    places::SchoolEditor* editor();
    // The open window of that object name (a grade-group or trip-type window).
    QWidget* window(const QString& objectName);

    // Selects the rows of a list whose first cell is one of `codes`, as a click would.
    void select(QWidget* root, const QString& list, const QStringList& codes);
    void findSchools();  // Find Now with empty criteria
    void editSchool(const QString& code);

private:
    std::unique_ptr<places::SchoolSearchWindow> m_search;
};

}  // namespace zv::test
