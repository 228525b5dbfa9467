#include <quillet/pattern.h>
#include <quillet/string.h>
#include <quillet/thread_context.h>

#include "platform/os.h"
#include "services/thread_context_view.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using Quillet::GlobalContext;
using Quillet::KeyHash;
using Quillet::ThreadContext;

namespace {

// Runs `body` on a thread of its own and waits for it.
template <class Body>
void OnOtherThread(Body body) {
    std::thread(body).join();
}

}  // namespace

TEST(ThreadContext, ScratchBuffersArePerThreadAndNeverNull) {
    char* layout = ThreadContext::TLSLayout::Get();
    char* internal = ThreadContext::TLSInternal::Get();
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(internal, nullptr);
    EXPECT_NE(layout, internal);
    EXPECT_GE(ThreadContext::TLSLayout::Size(), 4096);
    EXPECT_GE(ThreadContext::TLSInternal::Size(), 4096);
    layout[ThreadContext::TLSLayout::Size() - 1] = 'x';  // the whole size is writable
    internal[ThreadContext::TLSInternal::Size() - 1] = 'x';

    char* otherLayout = nullptr;
    char* otherInternal = nullptr;
    OnOtherThread([&] {
        otherLayout = ThreadContext::TLSLayout::Get();
        otherInternal = ThreadContext::TLSInternal::Get();
    });
    EXPECT_NE(otherLayout, layout);
    EXPECT_NE(otherInternal, internal);
}

TEST(ThreadContext, MapStoresUnderTheKeyHash) {
    ThreadContext::Map::Clear();
    ThreadContext::Map::Set("user", "alice");
    EXPECT_EQ(ThreadContext::Map::Get(KeyHash("user")), "alice");
    EXPECT_EQ(ThreadContext::Map::Get(KeyHash("User")), "");
    EXPECT_EQ(ThreadContext::Map::Get(0), "");
    ThreadContext::Map::Set("user", "bob");
    EXPECT_EQ(ThreadContext::Map::Get(KeyHash("user")), "bob");

    // A byte from 0x80 up enters the hash sign-extended: the lookup hash, not plain FNV-1a.
    ThreadContext::Map::Set("\xE9", "accent");
    EXPECT_EQ(ThreadContext::Map::Get(0x509c33b379fe2ea4ull), "accent");
    EXPECT_EQ(ThreadContext::Map::Get(Brontal::Utility::String::Fnv1a64("\xE9", 1)), "");

    ThreadContext::Map::Remove("user");
    EXPECT_EQ(ThreadContext::Map::Get(KeyHash("user")), "");
    EXPECT_EQ(ThreadContext::Map::Get(KeyHash("\xE9")), "accent");
    ThreadContext::Map::Remove("never set");
    ThreadContext::Map::Clear();
    EXPECT_EQ(ThreadContext::Map::Get(KeyHash("\xE9")), "");
}

TEST(ThreadContext, MapAndStackBelongToTheirThread) {
    ThreadContext::Map::Clear();
    ThreadContext::Stack::Clear();
    ThreadContext::Map::Set("user", "main");
    ThreadContext::Stack::Push("main-entry");

    std::string seenValue = "unset";
    std::string seenTop = "unset";
    OnOtherThread([&] {
        seenValue = ThreadContext::Map::Get(KeyHash("user"));
        seenTop = ThreadContext::Stack::Peek();
        ThreadContext::Map::Set("user", "worker");
        ThreadContext::Stack::Push("worker-entry");
        ThreadContext::Map::Clear();
        ThreadContext::Stack::Clear();
    });
    EXPECT_EQ(seenValue, "");
    EXPECT_EQ(seenTop, "");
    EXPECT_EQ(ThreadContext::Map::Get(KeyHash("user")), "main");
    EXPECT_EQ(ThreadContext::Stack::Peek(), "main-entry");
    ThreadContext::Map::Clear();
    ThreadContext::Stack::Clear();
}

TEST(ThreadContext, StackPeeksTheTop) {
    ThreadContext::Stack::Clear();
    EXPECT_EQ(ThreadContext::Stack::Peek(), "");
    ThreadContext::Stack::Pop();  // popping an empty stack is harmless
    ThreadContext::Stack::Push("outer");
    ThreadContext::Stack::Push("inner");
    EXPECT_EQ(ThreadContext::Stack::Peek(), "inner");
    ThreadContext::Stack::Pop();
    EXPECT_EQ(ThreadContext::Stack::Peek(), "outer");
    ThreadContext::Stack::Push("");
    EXPECT_EQ(ThreadContext::Stack::Peek(), "");
    ThreadContext::Stack::Clear();
    EXPECT_EQ(ThreadContext::Stack::Peek(), "");
}

// The in-place view of the stack skips the thread's state while no thread has entries; every
// way a stack fills or empties, on this thread or another, must keep that count right.
TEST(ThreadContext, StackTopSeesThisThreadsEntriesWhateverOtherThreadsDo) {
    using Quillet::ThreadContextView::StackTop;
    ThreadContext::Stack::Clear();
    EXPECT_EQ(StackTop(), "");
    ThreadContext::Stack::Push("mine");
    EXPECT_EQ(StackTop(), "mine");
    const std::function<void()> others[] = {
        [] { ThreadContext::Stack::Push("ends with an entry"); },
        [] {
            ThreadContext::Stack::Push("x");
            ThreadContext::Stack::Pop();
            ThreadContext::Stack::Pop();
        },
        [] {
            ThreadContext::Stack::Push("x");
            ThreadContext::Stack::Push("y");
            ThreadContext::Stack::Clear();
            ThreadContext::Stack::Clear();
        },
        [] { ThreadContext::Stack::Pop(); },
    };
    for (const auto& other : others) {
        OnOtherThread(other);
        EXPECT_EQ(StackTop(), "mine");
    }
    ThreadContext::Stack::Pop();
    EXPECT_EQ(StackTop(), "");
    OnOtherThread([] { EXPECT_EQ(StackTop(), ""); });
    ThreadContext::Stack::Push("again");
    EXPECT_EQ(StackTop(), "again");
    ThreadContext::Stack::Clear();
    EXPECT_EQ(StackTop(), "");
}

TEST(GlobalContext, SharedByAllThreads) {
    GlobalContext::Map::Clear();
    GlobalContext::Map::Set("app", "demo");
    std::string seen;
    OnOtherThread([&] {
        seen = GlobalContext::Map::Get(KeyHash("app"));
        GlobalContext::Map::Set("\xE9", "from worker");
    });
    EXPECT_EQ(seen, "demo");
    EXPECT_EQ(GlobalContext::Map::Get(0x509c33b379fe2ea4ull), "from worker");
    EXPECT_EQ(ThreadContext::Map::Get(KeyHash("app")), "");  // the two maps are apart
    GlobalContext::Map::Remove("app");
    EXPECT_EQ(GlobalContext::Map::Get(KeyHash("app")), "");
    GlobalContext::Map::Clear();
    EXPECT_EQ(GlobalContext::Map::Get(KeyHash("\xE9")), "");
}

TEST(GlobalContext, ConcurrentWritersAndReaders) {
    GlobalContext::Map::Clear();
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            std::string key = "key" + std::to_string(t);
            for (int i = 0; i < kRounds; ++i) {
                GlobalContext::Map::Set(key, std::to_string(i));
                GlobalContext::Map::Set("shared", key);
                std::string mine = GlobalContext::Map::Get(KeyHash(key));
                ASSERT_EQ(mine, std::to_string(i));
                ASSERT_EQ(GlobalContext::Map::Get(KeyHash("shared")).rfind("key", 0), 0u);
                if (i % 100 == 0) GlobalContext::Map::Remove("absent");
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(GlobalContext::Map::Get(KeyHash("key" + std::to_string(t))),
                  std::to_string(kRounds - 1));
    }
    GlobalContext::Map::Clear();
}

// Context kept by threads that end must be released with them, each thread's newest cleanup
// first, and a thread that only reads never makes any.
TEST(ThreadContext, ThreadExitCleanupsRunWhenEachThreadEnds) {
    constexpr int kThreads = 8;
    std::mutex lock;
    std::vector<std::string> order;
    struct Record {
        std::mutex* lock;
        std::vector<std::string>* order;
        std::string name;
    };
    auto cleanup = [](void* data) {
        auto* record = static_cast<Record*>(data);
        {
            std::lock_guard<std::mutex> guard(*record->lock);
            record->order->push_back(record->name);
        }
        delete record;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string id(1, static_cast<char>('a' + t));
            Quillet::ThreadContext::Map::Set("user", id);
            Quillet::ThreadContext::Stack::Push(id);
            EXPECT_TRUE(Quillet::os::AtThreadExit(cleanup, new Record{&lock, &order, id + "1"}));
            EXPECT_TRUE(Quillet::os::AtThreadExit(cleanup, new Record{&lock, &order, id + "2"}));
        });
    }
    for (auto& thread : threads)
        thread.join();
    ASSERT_EQ(order.size(), 2u * kThreads);
    for (int t = 0; t < kThreads; ++t) {
        const std::string id(1, static_cast<char>('a' + t));
        const auto older = std::find(order.begin(), order.end(), id + "1");
        const auto newer = std::find(order.begin(), order.end(), id + "2");
        EXPECT_LT(newer - order.begin(), older - order.begin()) << id;
    }

    std::thread reader([] {
        EXPECT_EQ(Quillet::ThreadContext::Map::Get(Quillet::KeyHash("user")), "");
        EXPECT_EQ(Quillet::ThreadContext::Stack::Peek(), "");
    });
    reader.join();
}

// Code that runs in a thread's exit after its context was released (another library's
// thread-key destructor, a cleanup registered before the context was made) still reaches the
// context: it reads as empty, and what it writes there is dropped, never stored in released
// memory. The expansion of the context tokens reads the same way.
TEST(ThreadContext, ReleasedContextReadsAsEmptyToLaterCleanups) {
    struct Seen {
        std::string value = "unset", top = "unset", topView = "unset", expanded = "unset";
        std::string valueAfterWrite = "unset", topAfterWrite = "unset";
    };
    auto lateCleanup = [](void* data) {
        auto& seen = *static_cast<Seen*>(data);
        seen.value = ThreadContext::Map::Get(KeyHash("user"));
        seen.top = ThreadContext::Stack::Peek();
        seen.topView = std::string(Quillet::ThreadContextView::StackTop());
        char out[64];
        const int length = Quillet::PatternToString::Convert("[{MDC:user}|{NDC}]", out, sizeof out,
                                                             &Quillet::Utility::OnToken_Standard);
        seen.expanded.assign(out, static_cast<std::size_t>(length));
        ThreadContext::Map::Set("user", std::string(100, 'w'));
        ThreadContext::Stack::Push(std::string(100, 'p'));
        seen.valueAfterWrite = ThreadContext::Map::Get(KeyHash("user"));
        seen.topAfterWrite = ThreadContext::Stack::Peek();
        ThreadContext::Map::Remove("user");
        ThreadContext::Stack::Pop();
        ThreadContext::Map::Clear();
        ThreadContext::Stack::Clear();
    };
    Seen seen;
    OnOtherThread([&] {
        // Registered first, so it runs after the context's own release.
        ASSERT_TRUE(Quillet::os::AtThreadExit(lateCleanup, &seen));
        ThreadContext::Map::Set("user", std::string(100, 'u'));
        ThreadContext::Stack::Push(std::string(100, 's'));
    });
    EXPECT_EQ(seen.value, "");
    EXPECT_EQ(seen.top, "");
    EXPECT_EQ(seen.topView, "");
    EXPECT_EQ(seen.expanded, "[|]");
    EXPECT_EQ(seen.valueAfterWrite, "");
    EXPECT_EQ(seen.topAfterWrite, "");
}
