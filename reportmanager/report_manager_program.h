#pragma once
// The report manager program: its start-up options and its first window.

#include <QObject>
#include <memory>

#include "foundation/startup.h"

namespace zv::reportmanager {

StartOptions printcraftStartOptions();
// The catalogue window, wired to the designer window.
std::unique_ptr<QObject> openPrintcraft(AppContext& ctx);

}  // namespace zv::reportmanager
