// A host whose process exits while a worker still writes and reads its context: the exit
// must leave that context alone, since the worker may use it until the process is gone.
// Under AddressSanitizer a context freed at exit is reported as a use after free. Each of 20
// children of this host takes that exit; it passes when all of them exit with 0.
#include <quillet/quillet.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr int kExits = 20;

std::atomic<bool> gWorkerStarted{false};

[[noreturn]] void UseContextForEver() {
    const quillet_event event{};
    char line[128];
    for (;;) {
        quillet_mdc_set("user", "a value longer than any string keeps in place");
        quillet_ndc_push("an entry long enough to be allocated");
        const int written =
            quillet_layout_format("{MDC:user}", &event, line, static_cast<int>(sizeof line));
        if (written > 0 && std::strncmp(line, "a value", 7) != 0) std::_Exit(3);
        quillet_ndc_pop();
        gWorkerStarted.store(true, std::memory_order_release);
    }
}

[[noreturn]] void ExitWhileTheWorkerRuns() {
    std::thread(UseContextForEver).detach();
    while (!gWorkerStarted.load(std::memory_order_acquire))
        std::this_thread::yield();
    std::exit(0);
}

}  // namespace

int main() {
    for (int child = 0; child < kExits; ++child) {
        const pid_t pid = ::fork();
        if (pid < 0) return 2;
        if (pid == 0) ExitWhileTheWorkerRuns();
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "exit %d of %d: status 0x%x\n", child + 1, kExits, status);
            return 1;
        }
    }
    return 0;
}
