// The employee program's search window: its descriptor.
#include "setup/staff/employee_search.h"

#include "setup/staff/employee_edit_window.h"
#include "setup/staff/employee_store.h"

namespace zv::setup {

const RecordSearch& employeeSearch() {
    static const RecordSearch search = [] {
        RecordSearch s;
        s.program = "Employee";
        s.window = "frmSelEmp";
        s.caption = "Employee Search";
        s.title = "Employees";
        s.criteriaLabel = "Employee Name:";
        s.criteriaBox = "txtEMPNAME";
        s.list = "lstEmp";
        s.fillProcedure = "Load_lstEmp";
        s.doubleClickProcedure = "lstEmp_DblClick";
        s.table = "EMPLOYEE";
        s.keyColumn = "EMPNUM";
        s.searchColumn = "LASTNAME";
        s.order = {"LASTNAME", "FIRSTNAME"};
        s.columns = {{"Emp#", "EMPNUM", 900},
                     {"Last Name", "LASTNAME", 2000},
                     {"First Name", "FIRSTNAME", 2000},
                     {"Employee Type", "EMPTYPE", 2000}};
        s.countCaption = "Number of Employees Selected:";
        s.editWithoutSelection = {"Please select a Employee from the list to edit.", "Select an Employee"};
        s.deleteWithoutSelection = {"Please select an Employee from the list to delete.",
                                    "Select an Employee"};
        s.deletedText = "Employee has been deleted";
        s.remove = deleteEmployee;
        s.editor = [](AppContext& ctx, const std::optional<QString>& key, QWidget* parent) -> RecordEditor* {
            return EmployeeEditWindow::open(ctx, key, parent);
        };
        return s;
    }();
    return search;
}

}  // namespace zv::setup
