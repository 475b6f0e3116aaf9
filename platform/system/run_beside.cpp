#include "platform/system/run_beside.h"

#include <pthread.h>
#include <sched.h>

#include <latch>
#include <memory>
#include <system_error>

namespace zv::sys {

namespace {

// A new thread is often queued on its parent's processor, where it waits until the parent's turn
// ends, and then the two run in turn rather than at once. Kept off that processor from its
// creation, it starts at once on another, if there is one it may use.
void keepOffProcessor(std::jthread& thread, int processor) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (processor < 0 || pthread_getaffinity_np(thread.native_handle(), sizeof allowed, &allowed) != 0 ||
        !CPU_ISSET(processor, &allowed) || CPU_COUNT(&allowed) < 2) {
        return;
    }
    CPU_CLR(processor, &allowed);
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

}  // namespace

BesideWork::BesideWork(std::function<void()> work) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(work));
    m_result = task->get_future();
    try {
        const int callersProcessor = sched_getcpu();
        // The thread waits until its processors are set: a thread that has ended has no id left, and
        // setting the processors of none would set the caller's own.
        auto placed = std::make_shared<std::latch>(1);
        m_thread = std::jthread([task, placed] {
            placed->wait();
            (*task)();
        });
        keepOffProcessor(m_thread, callersProcessor);
        placed->count_down();
    } catch (const std::system_error&) {
        // No thread to be had: the work runs on the caller's, when it asks for the end.
        m_runHere = std::move(task);
    }
}

void BesideWork::get() {
    if (m_runHere) {
        (*m_runHere)();
        m_runHere.reset();
    }
    m_result.get();
}

void BesideWork::wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace zv::sys
