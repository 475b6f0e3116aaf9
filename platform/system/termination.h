#pragma once
// Ending by a signal (SIGTERM, SIGINT, SIGHUP) the way a window's close does: the event loop returns,
// so that destructors run and what a program must leave tidy (the map's socket file) is removed.

namespace zv::sys {

// From now on those signals make QCoreApplication::exec() return with 128 + the signal number.
// Call once, after the application object is made.
void quitOnTerminationSignals();

}  // namespace zv::sys
