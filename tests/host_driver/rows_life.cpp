// Rows of the library's life in its host: loads and unloads with threads alive, the ways a
// process ends, and the closing banner that each must leave.
#include "host_driver/c_interface.h"
#include "host_driver/driver.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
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

// Loads the library for good (the host never unloads it) and writes a line through it.
bool LoadAndWrite(const PlayContext& host) {
    const auto* library = new Library(host.library);
    CInterface c;
    if (!c.Find(*library)) return false;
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

}  // namespace

QUILLET_HOST_ROW(closing_banner_at_return,
                 .about = "the host returns from main, the library still loaded",
                 .play = PlayReturnFromMain, .check = ClosedWithBanner);
QUILLET_HOST_ROW(closing_banner_at_exit, .about = "the host calls exit, the library still loaded",
                 .play = PlayExitFromMain, .check = ClosedWithBanner);
QUILLET_HOST_ROW(closing_banner_at_exit_from_worker,
                 .about = "a worker calls exit while main waits for it", .play = PlayExitFromWorker,
                 .check = ClosedWithBanner);
QUILLET_HOST_ROW(closing_banner_at_exit_in_signal_handler, .about = "exit from a signal handler",
                 .play = PlayExitFromSignalHandler, .check = ClosedWithBanner);
QUILLET_HOST_ROW(threads_live_through_loads,
                 .about = "8 threads use the library through 50 loads and unloads", .rounds = 50,
                 .play = PlayThreadsLiveThroughLoads);

}  // namespace quillet_host_driver
