#pragma once
// "Restore Q.O.R. Zivavid Database" (frmRestore): puts the ticked databases back from QORBACK.ZIP,
// each where the installation keeps it while "Restore to Where?" names the data folder (else all into
// the folder named), keeping a copy of each file it replaces beside it. It holds only the work database,
// opened without its links, so that no connection of its own holds the files it replaces.

#include "dbtools/shared/choice_window.h"

class QLineEdit;

namespace zv::dbtools {

class RestoreWindow final : public ChoiceWindow {
    Q_OBJECT
public:
    explicit RestoreWindow(AppContext& ctx, QWidget* parent = nullptr);
    void OK_Click() override;
    void Browse_Click();
    void RestBrowse_Click();

private:
    void Form_Load();
    QLineEdit* m_backPath = nullptr;
    QLineEdit* m_restPath = nullptr;
};

// The work database as the restore opens it: without its links.
void openRestoreConnection(AppContext& ctx);

}  // namespace zv::dbtools
