// What the unload step does with the exit handlers of threads still alive, on Windows: freeing
// the fiber-local slot runs them on the unloading thread, since the DLL goes at once.
#include <quillet/thread_context.h>

#include "platform/os.h"
#include "support/thread_gate.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using Quillet::ThreadContext;

// The unload step runs the exit handlers of a thread still alive (its context's release among
// them) on the unloading thread, and leaves nothing for the thread's own end: each handler
// runs once, and nothing more is registered after the step.
TEST(ThreadContext, TheUnloadStepRunsTheHandlersOfLiveThreadsOnce) {
    struct Seen {
        std::mutex lock;
        std::vector<std::thread::id> ranOn;
    };
    auto cleanup = [](void* data) {
        auto& seen = *static_cast<Seen*>(data);
        std::lock_guard<std::mutex> guard(seen.lock);
        seen.ranOn.push_back(std::this_thread::get_id());
    };
    Seen seen;
    quillet_test::ThreadGate gate;
    std::thread live([&] {
        ASSERT_TRUE(Quillet::os::AtThreadExit(cleanup, &seen));
        ThreadContext::Map::Set("user", std::string(100, 'u'));
        ThreadContext::Stack::Push(std::string(100, 's'));
        gate.ArriveAndWait();
    });
    gate.WaitForArrival();
    Quillet::os::ReleaseThreadExits();
    gate.Open();
    live.join();
    EXPECT_EQ(seen.ranOn, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_FALSE(Quillet::os::AtThreadExit(cleanup, &seen));
}
