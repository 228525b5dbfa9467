// A host whose process exits while a worker still uses its context: the exit must leave that
// context alone, since the worker may use it until the process is gone. The host registers an
// exit handler before it opens the library, so that exit runs the handler after the library's
// unload step; the handler has the worker write and read its context once more. A context
// freed by the step is then used after it was freed (reported under AddressSanitizer, or a
// wrong value or a crash natively). Exits with 0 when the worker's last round is sound.
#include <dlfcn.h>
#include <quillet/quillet.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using MdcSet = decltype(&quillet_mdc_set);
using LayoutFormat = decltype(&quillet_layout_format);

MdcSet gMdcSet = nullptr;
LayoutFormat gLayoutFormat = nullptr;
std::atomic<int> gRoundsAsked{0};
std::atomic<int> gRoundsDone{0};

constexpr char kValue[] = "a value longer than any string keeps in place";

bool WriteAndReadContext() {
    const quillet_event event{};
    char line[128];
    gMdcSet("user", kValue);
    const int written = gLayoutFormat("{MDC:user}", &event, line, static_cast<int>(sizeof line));
    return written == static_cast<int>(sizeof kValue - 1) && std::strcmp(line, kValue) == 0;
}

[[noreturn]] void Work() {
    for (int done = 0;; ++done) {
        while (gRoundsAsked.load(std::memory_order_acquire) == done)
            std::this_thread::yield();
        if (!WriteAndReadContext()) std::_Exit(3);
        gRoundsDone.store(done + 1, std::memory_order_release);
    }
}

void AskForARound() {
    const int asked = gRoundsAsked.fetch_add(1, std::memory_order_acq_rel) + 1;
    while (gRoundsDone.load(std::memory_order_acquire) != asked)
        std::this_thread::yield();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::atexit(AskForARound);
    void* library = ::dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) return 2;
    gMdcSet = reinterpret_cast<MdcSet>(::dlsym(library, "quillet_mdc_set"));
    gLayoutFormat = reinterpret_cast<LayoutFormat>(::dlsym(library, "quillet_layout_format"));
    if (gMdcSet == nullptr || gLayoutFormat == nullptr) return 2;
    std::thread(Work).detach();
    AskForARound();  // the worker's context is made
    return 0;
}
