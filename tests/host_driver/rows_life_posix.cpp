// Rows of the library's life in a POSIX host: threads that end while the host unloads, a thread
// that calls in while another unloads, reloads without end, a first context made inside the
// loader, fork, quick_exit, and special files at the log's name.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host_driver/c_interface.h"
#include "host_driver/driver.h"
#include "host_driver/host_process.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quillet_host_driver {

namespace {

// The process's resident size in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// The sanitizers keep freed memory and shadow pages of their own: no bound on growth holds.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#else
    false;
#endif

// Workers with a context return at the moment the host unloads the library: their exit runs
// the library's cleanup while dlclose runs.
int PlayThreadsEndWhileUnloading(const PlayContext& host) {
    constexpr int kWorkers = 16;
    int imageMappings = -1;
    for (int round = 0; round < host.rounds; ++round) {
        Library library(host.library);
        CInterface c;
        if (!c.Find(library)) return 1;
        ContextWorkers workers(c, kWorkers);
        workers.LetGo();
        library.Close();
        workers.Join();
        const int mappings = ImageMappings(host.library);
        if (imageMappings >= 0 && mappings > imageMappings)
            return PlayFailed("round %d: %d mappings of the library, %d before", round, mappings,
                              imageMappings);
        if (mappings > 0) imageMappings = mappings;
    }
    return 0;
}

// A thread that has its context keeps calling into the library while the host unloads it and
// loads it again: the thread keeps the library's one image mapped, and its calls see their
// context whole.
int PlayCallsWhileUnloading(const PlayContext& host) {
    auto first = std::make_unique<Library>(host.library);
    CInterface c;
    if (!c.Find(*first)) return 1;
    std::atomic<bool> ready{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> wrong{false};
    std::thread caller([&] {
        static const char kValue[] = "a value longer than any string keeps in place";
        c.mdcSet("user", kValue);
        ready.store(true);
        while (!stop.load()) {
            char line[128];
            const int written = c.layoutFormat("{MDC:user}", nullptr, line, sizeof line);
            if (written != static_cast<int>(sizeof kValue - 1) || std::strcmp(line, kValue) != 0)
                wrong.store(true);
            c.logWrite(kWarn, "a line written while the host unloads");
        }
    });
    while (!ready.load())
        std::this_thread::yield();
    first->Close();
    const int imageMappings = ImageMappings(host.library);
    for (int round = 1; round < host.rounds && !wrong.load(); ++round) {
        Library again(host.library);
        again.Close();
    }
    const int mappings = ImageMappings(host.library);
    stop.store(true);
    caller.join();
    if (wrong.load()) return PlayFailed("the caller saw another context");
    if (imageMappings == 0 || mappings != imageMappings)
        return PlayFailed("%d mappings of the library after the first unload, %d at the end",
                          imageMappings, mappings);
    return 0;
}

// Loads and unloads without end, each load with a process-wide value and a thread that makes a
// context, writes and ends before the unload: each unload leaves the image gone, and nothing of
// it grows with the loads.
int PlayReloads(const PlayContext& host) {
    const int settled = host.rounds / 10;
    long residentWhenSettled = 0;
    for (int round = 0; round < host.rounds; ++round) {
        if (round == settled) residentWhenSettled = ResidentKiB();
        Library library(host.library);
        CInterface c;
        const auto globalSet =
            library.Get<decltype(&quillet_global_map_set)>("quillet_global_map_set");
        if (!c.Find(library) || globalSet == nullptr) return 1;
        globalSet("colour", "a process-wide value longer than any string keeps in place");
        std::thread([&] {
            c.SetContext();
            c.logWrite(kWarn, "a worker's line");
        }).join();
        library.Close();
        if (ImageMappings(host.library) != 0)
            return PlayFailed("round %d: the library is still mapped", round);
    }
    const long grown = ResidentKiB() - residentWhenSettled;
    std::printf("resident size grew by %ld KiB over %d loads\n", grown, host.rounds - settled);
    // Well below a page per load.
    if (!kSanitized && grown * 1024 > static_cast<long>(host.rounds - settled) * 1024)
        return PlayFailed("the resident size grew by %ld KiB over %d loads", grown,
                          host.rounds - settled);
    // The fork handlers of the unloaded images must be gone with them.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || status != 0)
        return PlayFailed("a fork after the unloads failed");
    return 0;
}

// One thread makes the first context of a fresh image while another is inside dlopen of a
// plug-in whose constructor makes its first context: the loader's lock is held by the second
// while the first runs the library's code.
int PlayFirstContextInsideTheLoader(const PlayContext& host) {
    const std::string plugin = (host.app / "libquillet_context_plugin.so").string();
    for (int round = 0; round < host.rounds; ++round) {
        Library library(host.library);
        CInterface c;
        if (!c.Find(library)) return 1;
        std::atomic<int> ready{0};
        void* loaded = nullptr;
        std::thread first([&] {
            ready.fetch_add(1);
            while (ready.load() != 2)
                ;
            c.mdcSet("user", "a value longer than any string keeps in place");
        });
        std::thread loader([&] {
            ready.fetch_add(1);
            while (ready.load() != 2)
                ;
            loaded = ::dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
        });
        first.join();
        loader.join();
        if (loaded == nullptr) return PlayFailed("dlopen of the plug-in: %s", ::dlerror());
        ::dlclose(loaded);
    }
    return 0;
}

// The host forks while workers with a context live, and the child unloads the library and exits.
int PlayForkThenUnloadInChild(const PlayContext& host) {
    Library library(host.library);
    CInterface c;
    if (!c.Find(library)) return 1;
    std::atomic<int> ready{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w) {
        workers.emplace_back([&] {
            c.SetContext();
            ready.fetch_add(1);
            while (!stop.load())
                c.logWrite(kWarn, "a worker's line");
        });
    }
    while (ready.load() != 2)
        std::this_thread::yield();
    int failed = 0;
    for (int round = 0; round < host.rounds; ++round) {
        const pid_t child = ::fork();
        // The child leaves by _exit: the contexts of the threads that the fork left behind
        // are memory that no thread of the child can release.
        if (child == 0) {
            library.Close();
            ::_exit(0);
        }
        int status = -1;
        if (child < 0 || ::waitpid(child, &status, 0) != child || status != 0) ++failed;
    }
    stop.store(true);
    for (std::thread& worker : workers)
        worker.join();
    if (failed != 0) return PlayFailed("%d of %d children failed", failed, host.rounds);
    return 0;
}

[[noreturn]] void QuickExitAfterWriting(const PlayContext& host) {
    static Library* kept = nullptr;
    kept = new Library(host.library);
    CInterface c;
    if (!c.Find(*kept)) std::quick_exit(1);
    c.SetContext();
    c.logWrite(kError, "the host's line");
    std::quick_exit(c.logIsEnabled() == 1 ? 0 : 1);
}
int PlayQuickExit(const PlayContext& host) {
    QuickExitAfterWriting(host);
}

// What the log of a run whose host called quick_exit holds.
bool ClosedAtQuickExit(const RunResult& run) {
    if (run.status != 0) return Fail("the host ended with status %d", run.status);
    const std::string text = ReadFile(LogOf(run));
    return EndsWith(text, kClosingBanner) || Fail("the log does not end with the closing banner");
}

// Special files planted at the log's name before each load: none is taken for the log, none is
// changed, and the host runs on.
int PlaySpecialFilesAtTheLogsName(const PlayContext& host) {
    const fs::path log = host.app / ("Quillet.host.PID-" + std::to_string(::getpid()) + ".log");
    const fs::path precious = host.app / "precious.txt";
    const auto plantFifo = [&] { return ::mkfifo(log.c_str(), 0600) == 0; };
    const auto plantHardLink = [&] {
        WriteFile(precious, "keep me");
        return ::link(precious.c_str(), log.c_str()) == 0;
    };
    const auto plantSymlink = [&] {
        WriteFile(precious, "keep me");
        return ::symlink(precious.c_str(), log.c_str()) == 0;
    };
    const auto plantDevice = [&] {
        return ::mknod(log.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    };
    const auto plantSocket = [&] {
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (log.string().size() >= sizeof address.sun_path) return false;
        std::strcpy(address.sun_path, log.c_str());
        const bool bound =
            ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(listener);
        return bound;
    };
    const std::vector<std::pair<const char*, std::function<bool()>>> plants = {
        {"FIFO", plantFifo},
        {"hard link", plantHardLink},
        {"symbolic link", plantSymlink},
        {"device", plantDevice},
        {"socket", plantSocket}};
    for (const auto& [kind, plant] : plants) {
        std::error_code ignored;
        fs::remove(log, ignored);
        if (!plant()) {
            // A device node needs a privilege that the host may lack; the others do not.
            if (std::strcmp(kind, "device") == 0) continue;
            return PlayFailed("could not plant a %s", kind);
        }
        Library library(host.library);
        CInterface c;
        if (!c.Find(library)) return 1;
        c.logWrite(kError, "a line that has no place to go");
        if (c.logIsEnabled() != 0) return PlayFailed("a %s was taken for the log", kind);
        library.Close();
        if (fs::exists(precious) && ReadFile(precious) != "keep me")
            return PlayFailed("the file behind the %s was changed", kind);
    }
    return 0;
}

// A worker uses the C++ interface through a plug-in built from the public headers with the
// compiler's default flags and ends; then the host closes the plug-in, and with it the last
// handle on the library: neither may stay mapped.
int PlayPluginGoneAfterItsThreadEnds(const PlayContext& host) {
    const std::string plugin = (host.app / "libquillet_unload_plugin.so").string();
    for (int round = 0; round < host.rounds; ++round) {
        Library library(plugin);
        const auto use = library.Get<int (*)()>("UsePublicInterface");
        if (use == nullptr) return PlayFailed("the plug-in was not found");
        int used = -1;
        std::thread([&] { used = use(); }).join();
        library.Close();
        if (used <= 0) return PlayFailed("the plug-in's use of the library failed");
        if (ImageMappings(plugin) + ImageMappings(host.library) != 0)
            return PlayFailed("round %d: the plug-in or the library is still mapped", round);
    }
    return 0;
}

}  // namespace

QUILLET_HOST_ROW(plugin_gone_after_its_thread_ends,
                 .about = "a plug-in's thread uses the library and ends, then the plug-in closes",
                 .rounds = 20, .play = PlayPluginGoneAfterItsThreadEnds);
QUILLET_HOST_ROW(threads_end_while_unloading,
                 .about = "16 workers with a context return while the host unloads the library",
                 .rounds = 100, .play = PlayThreadsEndWhileUnloading);
QUILLET_HOST_ROW(calls_while_unloading,
                 .about = "a thread with a context calls in while another unloads and reloads",
                 .rounds = 200, .play = PlayCallsWhileUnloading);
QUILLET_HOST_ROW(reloads_leave_nothing_behind,
                 .about = "loads each with a context on a thread that ends before the unload",
                 .rounds = 1000, .logOn = false, .play = PlayReloads);
QUILLET_HOST_ROW(first_context_inside_the_loader,
                 .about = "a first context while another thread's dlopen runs a plug-in's first",
                 .rounds = 200, .play = PlayFirstContextInsideTheLoader);
QUILLET_HOST_ROW(fork_then_unload_in_child, .about = "the child of a fork unloads the library",
                 .rounds = 100, .play = PlayForkThenUnloadInChild);
QUILLET_HOST_ROW(closing_banner_at_quick_exit, .about = "the host calls quick_exit", .runs = 5,
                 .play = PlayQuickExit, .check = ClosedAtQuickExit);
QUILLET_HOST_ROW(
    special_files_at_the_logs_name,
    .about = "a FIFO, a hard link, a symbolic link, a device, a socket at the log's name",
    .play = PlaySpecialFilesAtTheLogsName);

}  // namespace quillet_host_driver
