#pragma once
// "Repair Q.O.R. Zivavid Database" (frmRepair): repairs the routing and field-trip databases that are
// ticked, and the work database every time, and stamps LASTREPAIR into each shared file repaired.
// It holds no connection while it waits: the repair may replace a file.

#include "dbtools/shared/choice_window.h"

namespace zv::dbtools {

class RepairWindow final : public ChoiceWindow {
    Q_OBJECT
public:
    explicit RepairWindow(AppContext& ctx, QWidget* parent = nullptr);
    void OK_Click() override;
};

}  // namespace zv::dbtools
