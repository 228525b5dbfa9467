// A host that opens the library only after it has started, as a plug-in loader does, and
// reads the library's per-thread state from a thread that was running before the library
// came, and from threads started after. Exits with 0 when every read is sound.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <condition_variable>
#include <latch>
#include <mutex>

namespace {

using StandardToken = int (*)(const char* token, int tokenLength, char* out, int outRemaining);
using ScratchBuffer = char* (*)();

struct Library {
    StandardToken standardToken = nullptr;
    ScratchBuffer scratchBuffer = nullptr;
};

// The stack top (empty) and the process id, through the library; the scratch buffer's
// address, which must be the thread's own.
bool UseOnThisThread(const Library& library, char*& scratch) {
    char out[32];
    if (library.standardToken("NDC", 3, out, sizeof out) != 0 || out[0] != '\0') return false;
    if (library.standardToken("ProcessID", 9, out, sizeof out) <= 0) return false;
    scratch = library.scratchBuffer();
    if (scratch == nullptr) return false;
    std::memset(scratch, 'x', 64);  // the buffer is the thread's to write
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::mutex lock;
    std::condition_variable opened;
    bool ready = false;
    Library library;
    bool earlyOk = false;
    char* earlyScratch = nullptr;
    constexpr int kLateThreads = 4;
    // Every thread, the main one too, stays until all have read, so that no two of them
    // can share an address: a thread's record may take the place of an ended thread's.
    std::latch allRead(kLateThreads + 2);
    // Started before the library is loaded: its static thread-local room is set up late.
    std::thread early([&] {
        std::unique_lock<std::mutex> hold(lock);
        opened.wait(hold, [&] { return ready; });
        hold.unlock();
        earlyOk = library.standardToken != nullptr && UseOnThisThread(library, earlyScratch);
        allRead.arrive_and_wait();
    });

    void* handle = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "dlopen: %s\n", ::dlerror());
        {
            std::lock_guard<std::mutex> hold(lock);
            ready = true;
        }
        opened.notify_all();
        early.detach();
        return 1;
    }
    library.standardToken = reinterpret_cast<StandardToken>(
        ::dlsym(handle, "_ZN7Quillet7Utility16OnToken_StandardEPKciPci"));
    library.scratchBuffer = reinterpret_cast<ScratchBuffer>(
        ::dlsym(handle, "_ZN7Quillet13ThreadContext9TLSLayout3GetEv"));
    if (library.standardToken == nullptr || library.scratchBuffer == nullptr) {
        library = Library{};
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        ready = true;
    }
    opened.notify_all();

    std::vector<char*> scratch(kLateThreads, nullptr);
    std::vector<int> ok(kLateThreads, 0);
    std::vector<std::thread> late;
    for (int i = 0; i < kLateThreads; ++i) {
        late.emplace_back([&, i] {
            ok[i] = library.standardToken != nullptr && UseOnThisThread(library, scratch[i]);
            allRead.arrive_and_wait();
        });
    }
    char* mainScratch = nullptr;
    const bool mainOk = UseOnThisThread(library, mainScratch);
    allRead.arrive_and_wait();
    for (std::thread& thread : late)
        thread.join();
    early.join();

    std::set<char*> distinct(scratch.begin(), scratch.end());
    distinct.insert(earlyScratch);
    distinct.insert(mainScratch);
    bool allOk = earlyOk && mainOk;
    for (int value : ok)
        allOk = allOk && value == 1;
    if (!allOk || distinct.size() != kLateThreads + 2) {
        std::fprintf(stderr, "per-thread state read wrongly after a late open\n");
        return 1;
    }
    ::dlclose(handle);
    return 0;
}
