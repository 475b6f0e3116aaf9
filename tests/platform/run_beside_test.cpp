#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

#include "platform/system/error.h"
#include "platform/system/run_beside.h"

namespace {

// The work runs on a thread of its own, its error reaches the caller whole, and the caller keeps
// every processor it had.
TEST(RunBeside, TheWorkRunsElsewhereAndItsErrorComesBack) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    const std::thread::id caller = std::this_thread::get_id();

    std::thread::id worker;
    zv::sys::startBeside([&] { worker = std::this_thread::get_id(); }).get();
    EXPECT_NE(worker, caller);

    zv::sys::BesideWork failing = zv::sys::startBeside([] { throw zv::Error(3044, "not a valid path"); });
    try {
        failing.get();
        ADD_FAILURE() << "no error";
    } catch (const zv::Error& e) {
        EXPECT_EQ(e.number(), 3044);
        EXPECT_EQ(e.description(), "not a valid path");
    }

    cpu_set_t after;
    ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
}

}  // namespace
