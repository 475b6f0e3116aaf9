#pragma once
// The three layouts of the found-students list: their columns and the cells of a result row. The
// list holds at most MaxListRows rows; a longer result is cut, with a message.

#include <QStringList>
#include <memory>

#include "platform/db/database.h"
#include "platform/ui/list_model.h"
#include "students/search/student_search_query.h"

namespace zv::students {

inline constexpr int MaxListRows = 32768;

// The columns of a layout; the last one, hidden, holds the row's INT_STUID.
ui::ListColumns studentListColumns(StudentListLayout layout);

// The cells of one result row by column position, resolved from the first row once a search.
class StudentListCells {
public:
    StudentListCells(const db::Row& first, StudentListLayout layout);
    QStringList operator()(const db::Row& row) const;

private:
    StudentListLayout m_layout;
    std::vector<int> m_fields;  // result positions, in list order
};

// The list rows of a search: at most MaxListRows; `cut` tells whether the result had more.
struct StudentListRows {
    ui::ListRows rows;
    bool cut = false;
};
StudentListRows readStudentList(db::Connection& routing, const StudentSearchQuery& query);

// "Sorry, your selection returned too much data.  …" for a list cut at `shown` rows.
QString overflowText(int shown);

}  // namespace zv::students
