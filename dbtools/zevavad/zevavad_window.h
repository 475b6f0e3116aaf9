#pragma once
// "Zevavad Q.O.R. Zivavid Database" (frmZevavad): compacts the routing and field-trip databases that
// are ticked, and the work database every time. A ticked shared file is first copied whole into the
// program folder (ZIVAVIDB4CMP.MDB, TRIPB4CMP.MDB); a file whose copy failed is left alone. Each file
// that was compacted gets today's date in LASTZEVAVAD.

#include "dbtools/shared/choice_window.h"

namespace zv::dbtools {

class ZevavadWindow final : public ChoiceWindow {
    Q_OBJECT
public:
    // The program's connections but the dead-head one are closed: the files are rewritten here.
    explicit ZevavadWindow(AppContext& ctx, QWidget* parent = nullptr);
    void OK_Click() override;
};

// Closes every connection of the program except the dead-head one, in the start-up's order.
void closeMaintainedConnections(AppContext& ctx);

}  // namespace zv::dbtools
