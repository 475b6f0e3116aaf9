#pragma once
// Work run on a second thread while the calling one goes on with something else.

#include <functional>
#include <future>

namespace zv::sys {

// Starts `work` on a thread of its own and returns at once. The future ends when the work does:
// get() raises the work's exception, and the future waits for the work when it is destroyed. Where
// no thread can be started, the work runs on the caller's within get().
std::future<void> startBeside(std::function<void()> work);

}  // namespace zv::sys
