// Rows of the library's life in its host: loads and unloads with threads alive, the ways a
// process ends, and the closing banner that each must leave.
#include "host_driver/c_interface.h"
#include "host_driver/driver.h"
#include "host_driver/host_process.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace quillet_host_driver {

namespace {

// The log of a run whose host ended as it should: it must end with the closing banner.
bool ClosedWithBanner(const RunResult& run) {
    if (run.status != 0) return Fail("the host ended with status %d", run.status);
    const fs::path log = LogOf(run);
    if (log.empty()) return Fail("no log");
    const std::string text = ReadFile(log);
    if (!EndsWith(text, kClosingBanner))
        return Fail("the log does not end with the closing banner");
    return Count(text, kClosingBanner) == 1 ||
           Fail("the closing banner is in the log more than once");
}

// A library that the host loads for good and never unloads.
Library* gKept = nullptr;

// Loads the library for good and writes a line through it, with a context of the thread's own.
bool LoadAndWrite(const PlayContext& host) {
    gKept = new Library(host.library);
    CInterface c;
    if (!c.Find(*gKept)) return false;
    c.SetContext();
    c.logWrite(kError, "the host's line");
    return c.logIsEnabled() == 1 || Fail("the log is not open");
}

int PlayReturnFromMain(const PlayContext& host) {
    return LoadAndWrite(host) ? 0 : 1;
}

[[noreturn]] void ExitFromMain(const PlayContext& host) {
    std::exit(LoadAndWrite(host) ? 0 : 1);
}
int PlayExitFromMain(const PlayContext& host) {
    ExitFromMain(host);
}

int PlayExitFromWorker(const PlayContext& host) {
    if (!LoadAndWrite(host)) return 1;
    std::thread([] { std::exit(0); }).join();
    return 1;
}

extern "C" void ExitOnSignal(int) {
    std::exit(0);
}
// exit is not async-signal-safe, whatever runs in it: the C library's closing of streams, the
// calling thread's thread_local destructors (the release of its context among them) and the
// library's detach step all run inside the handler.
int PlayExitFromSignalHandler(const PlayContext& host) {
    if (!LoadAndWrite(host)) return 1;
    std::signal(SIGTERM, ExitOnSignal);
    std::raise(SIGTERM);
    return 1;
}

// Eight threads live through every load: in each the host loads the library, each thread
// writes its context and a line, and the host unloads the library while they live.
int PlayThreadsLiveThroughLoads(const PlayContext& host) {
    constexpr int kThreads = 8;
    CInterface c;
    std::atomic<int> load{0};
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int seen = 0; seen < host.rounds;) {
                const int now = load.load(std::memory_order_acquire);
                if (now == seen) {
                    std::this_thread::yield();
                    continue;
                }
                seen = now;
                c.SetContext();
                c.logWrite(kWarn, "a worker's line");
                done.fetch_add(1, std::memory_order_acq_rel);
            }
        });
    }
    for (int round = 1; round <= host.rounds && !failed; ++round) {
        Library library(host.library);
        if (!c.Find(library)) failed = true;
        done.store(0, std::memory_order_release);
        load.store(round, std::memory_order_release);
        while (!failed && done.load(std::memory_order_acquire) != kThreads)
            std::this_thread::yield();
        if (failed) load.store(host.rounds, std::memory_order_release);
    }
    for (std::thread& thread : threads)
        thread.join();
    return failed ? 1 : 0;
}

// The host's pool of workers, which set their context and wait to be stopped.
struct Pool {
    std::atomic<int> ready{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
};
Pool gPool;

void StopPool() {
    gPool.stop.store(true);
    for (std::thread& worker : gPool.workers)
        worker.join();
}
void ClosePlugins() {
    gKept->Close();
}

// The host's exit handlers unload the library, then stop the workers that used it: the first
// registered before the library was loaded, the other after, so exit runs them the other way.
int PlayUnloadFromAnExitHandler(const PlayContext& host) {
    constexpr int kWorkers = 4;
    std::atexit(StopPool);
    gKept = new Library(host.library);
    CInterface c;
    if (!c.Find(*gKept)) return 1;
    std::atexit(ClosePlugins);
    for (int w = 0; w < kWorkers; ++w) {
        gPool.workers.emplace_back([c] {
            c.SetContext();
            gPool.ready.fetch_add(1);
            while (!gPool.stop.load())
                std::this_thread::yield();
        });
    }
    while (gPool.ready.load() != kWorkers)
        std::this_thread::yield();
    return 0;
}

// A worker uses its context from an exit handler that runs after the library's own exit step:
// that step must have left the context of a thread still alive alone.
std::atomic<int> gRoundsAsked{0};
std::atomic<int> gRoundsDone{0};
std::atomic<bool> gContextWrong{false};

void AskForARound() {
    const int asked = gRoundsAsked.fetch_add(1) + 1;
    while (gRoundsDone.load() != asked)
        std::this_thread::yield();
}
void ReportWrongContext() {
    if (gContextWrong.load()) std::_Exit(3);
}

int PlayContextUsedDuringExit(const PlayContext& host) {
    std::atexit(ReportWrongContext);
    std::atexit(AskForARound);
    gKept = new Library(host.library);
    static CInterface c;
    if (!c.Find(*gKept)) return 1;
    std::thread([] {
        static const char kValue[] = "a value longer than any string keeps in place";
        for (int done = 0;; ++done) {
            while (gRoundsAsked.load() == done)
                std::this_thread::yield();
            char line[128];
            c.mdcSet("user", kValue);
            const int written = c.layoutFormat("{MDC:user}", nullptr, line, sizeof line);
            if (written != static_cast<int>(sizeof kValue - 1) || std::strcmp(line, kValue) != 0)
                gContextWrong.store(true);
            gRoundsDone.store(done + 1);
        }
    }).detach();
    AskForARound();
    return 0;
}

// The host loads the library, has workers (and itself) write their context, and unloads the
// library while they live; only then do they end. Whatever the library left registered for their
// exit must still be there when they end: on Windows the unload runs it for them, on POSIX the C
// library keeps the one image mapped for them, and later loads get it back.
int PlayUnloadWhileThreadsLive(const PlayContext& host) {
    constexpr int kWorkers = 3;
    int keptMappings = -1;
    for (int round = 0; round < host.rounds; ++round) {
        Library library(host.library);
        CInterface c;
        if (!c.Find(library)) return 1;
        ContextWorkers workers(c, kWorkers);
        c.SetContext();
        library.Close();
        workers.Join();
        const int mappings = ImageMappings(host.library);
        if (!kImageKeptForLivingThreads && mappings != 0)
            return PlayFailed("round %d: the library is still loaded", round);
        if (kImageKeptForLivingThreads && keptMappings >= 0 && mappings != keptMappings)
            return PlayFailed("round %d: %d mappings of the library, %d after the first", round,
                              mappings, keptMappings);
        keptMappings = mappings;
    }
    return 0;
}

}  // namespace

QUILLET_HOST_ROW(unload_while_threads_live,
                 .about = "the host unloads the library while threads with a context live",
                 .rounds = 20, .play = PlayUnloadWhileThreadsLive);
QUILLET_HOST_ROW(unload_from_an_exit_handler,
                 .about = "an exit handler unloads the library, a later one stops its workers",
                 .runs = 5, .play = PlayUnloadFromAnExitHandler, .check = ClosedWithBanner);
QUILLET_HOST_ROW(context_used_during_exit,
                 .about = "a worker uses its context from an exit handler after the library's",
                 .runs = 5, .play = PlayContextUsedDuringExit);
QUILLET_HOST_ROW(closing_banner_at_return,
                 .about = "the host returns from main, the library still loaded",
                 .play = PlayReturnFromMain, .check = ClosedWithBanner);
QUILLET_HOST_ROW(closing_banner_at_exit, .about = "the host calls exit, the library still loaded",
                 .play = PlayExitFromMain, .check = ClosedWithBanner);
QUILLET_HOST_ROW(closing_banner_at_exit_from_worker,
                 .about = "a worker calls exit while main waits for it", .play = PlayExitFromWorker,
                 .check = ClosedWithBanner);
QUILLET_HOST_ROW(closing_banner_at_exit_in_signal_handler, .about = "exit from a signal handler",
                 .hostUnsafeInSignalHandler = true, .play = PlayExitFromSignalHandler,
                 .check = ClosedWithBanner);
QUILLET_HOST_ROW(threads_live_through_loads,
                 .about = "8 threads use the library through 50 loads and unloads", .rounds = 50,
                 .play = PlayThreadsLiveThroughLoads);

}  // namespace quillet_host_driver
