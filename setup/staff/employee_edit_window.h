#pragma once
// "Employee" (frmEmployee): one driver or aide, new or stored, on two tabs. Stays open after a
// save and goes on editing the same row.

#include "setup/shared/record_search.h"

namespace zv::setup {

class EmployeeEditWindow final : public RecordEditor {
    Q_OBJECT
public:
    // Opens the editor on a stored employee, or for a new one; null after telling the user when the
    // employee is gone.
    static EmployeeEditWindow* open(AppContext& ctx, const std::optional<QString>& empnum, QWidget* parent);

    bool isNew() const { return !m_empnum.has_value(); }
    // 0 passed; 2 employee type not found; 3 a date or number that is none.
    int Check_For_Error();
    void OK_Click() override;

private:
    EmployeeEditWindow(AppContext& ctx, QWidget* parent);
    void build();
    void BuildDropDowns();
    void fill(const RecordValues& row);

    std::optional<qint64> m_empnum;
};

}  // namespace zv::setup
