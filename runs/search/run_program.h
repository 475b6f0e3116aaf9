#pragma once
// The run program Legdesk as main() starts it: its start options and its first window.

#include <QObject>
#include <memory>

#include "foundation/startup.h"

namespace zv::runs {

// Every connection, the user id from the whole command line, "LEGDESK" to the sign-on program.
StartOptions legdeskStartOptions();

// The run search window, shown.
std::unique_ptr<QObject> openLegdesk(AppContext& ctx);

}  // namespace zv::runs
