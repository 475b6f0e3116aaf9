#pragma once
// The descriptor of a search window over one table of the trip file (employees, vehicles): its
// names and words, its query, its delete and its editor. One window reads it.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/context.h"
#include "platform/system/seams.h"
#include "setup/shared/record_editor.h"

namespace zv::setup {

struct SearchColumn {
    QString caption;
    QString source;  // column of the table, read through NoNullString
    int widthTwips = 0;
};

// What a delete did: removed the row, refused with a message, or found the row gone.
struct DeleteResult {
    enum Kind { Deleted, Refused, Gone } kind = Deleted;
    sys::Message refusal;
};

struct RecordSearch {
    QString program;                    // "Employee"
    QString window;                     // "frmSelEmp"
    QString caption;                    // "Employee Search"
    QString title;                      // "Employees"
    QString criteriaLabel;              // "Employee Name:"
    QString criteriaBox;                // "txtEMPNAME"
    QString list;                       // "lstEmp"
    QString fillProcedure;              // "Load_lstEmp"
    QString doubleClickProcedure;       // "lstEmp_DblClick"
    QString table;                      // "EMPLOYEE"
    QString keyColumn;                  // "EMPNUM"
    QString searchColumn;               // "LASTNAME": its beginning is searched
    QStringList order;                  // "LASTNAME", "FIRSTNAME"
    std::vector<SearchColumn> columns;  // the first is the key
    QString countCaption;               // "Number of Employees Selected:"
    sys::Message editWithoutSelection;
    sys::Message deleteWithoutSelection;
    QString deletedText;  // "Employee has been deleted"

    // The delete of a key, checks included, in one transaction.
    std::function<DeleteResult(AppContext& ctx, const QString& key)> remove;
    // The editor for a key, or for a new row; null when the row is gone (the editor has said so).
    std::function<RecordEditor*(AppContext& ctx, const std::optional<QString>& key, QWidget* parent)> editor;
};

}  // namespace zv::setup
