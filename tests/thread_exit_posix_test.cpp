// What becomes of the exit handlers of threads on POSIX: each runs on its own thread when that
// thread ends, whatever the unload step did meanwhile, since the C library keeps the image
// mapped for a thread whose handlers are pending.
#include <quillet/thread_context.h>

#include "platform/os.h"
#include "support/thread_gate.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using Quillet::ThreadContext;

namespace {

struct Seen {
    std::mutex lock;
    std::vector<std::thread::id> ranOn;
};

void Note(void* data) {
    auto& seen = *static_cast<Seen*>(data);
    std::lock_guard<std::mutex> guard(seen.lock);
    seen.ranOn.push_back(std::this_thread::get_id());
}

}  // namespace

TEST(ThreadExit, TheUnloadStepLeavesTheHandlersOfLiveThreadsToThem) {
    Seen seen;
    quillet_test::ThreadGate gate;
    std::thread::id liveId;
    std::thread live([&] {
        ASSERT_TRUE(Quillet::os::AtThreadExit(Note, &seen));
        ThreadContext::Map::Set("user", std::string(100, 'u'));
        liveId = std::this_thread::get_id();
        gate.ArriveAndWait();
    });
    gate.WaitForArrival();
    Quillet::os::ReleaseThreadExits();
    EXPECT_TRUE(seen.ranOn.empty());
    gate.Open();
    live.join();
    EXPECT_EQ(seen.ranOn, std::vector<std::thread::id>{liveId});
}

// A handler that registers another while its thread ends: the new one runs in the same end.
TEST(ThreadExit, AHandlerRegisteredDuringTheThreadsEndRunsToo) {
    Seen seen;
    static Seen* gSeen = nullptr;
    gSeen = &seen;
    std::thread([] {
        ASSERT_TRUE(Quillet::os::AtThreadExit(
            [](void*) { EXPECT_TRUE(Quillet::os::AtThreadExit(Note, gSeen)); }, nullptr));
    }).join();
    EXPECT_EQ(seen.ranOn.size(), 1u);
}
