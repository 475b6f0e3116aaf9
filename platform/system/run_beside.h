#pragma once
// Work run on a second thread while the calling one goes on with something else.

#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace zv::sys {

// Work started on a thread of its own. get() waits for its end and raises its exception; the
// thread is waited for when this is destroyed. Where no thread can be started, the work runs on
// the caller's within get().
class BesideWork {
public:
    explicit BesideWork(std::function<void()> work);

    void get();
    // Waits for the thread's end, if one was started, and raises nothing.
    void wait();

private:
    std::shared_ptr<std::packaged_task<void()>> m_runHere;
    std::future<void> m_result;
    std::jthread m_thread;
};

// Starts `work` beside the caller and returns at once.
inline BesideWork startBeside(std::function<void()> work) {
    return BesideWork(std::move(work));
}

}  // namespace zv::sys
