// Process and threads on POSIX: process and thread ids, hooks run at thread exit and at fork.

#include <cxxabi.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <new>

#include "platform/os.h"
#include "platform/thread_exit_handlers.h"

// This image's handle, by which the C++ runtime ties a registration to the image that made it.
extern "C" void* __dso_handle;

namespace Quillet::os {

ULong ProcessId() noexcept {
    return static_cast<ULong>(::getpid());
}

namespace {

// 0 until the thread first asks; no thread has the id 0.
thread_local ULong tThreadId = 0;

// The child of a fork runs on a thread of its own, whose id differs from the one cached.
void ForgetThreadId() noexcept {
    tThreadId = 0;
}

ULong ReadThreadId() noexcept {
#if defined(SYS_gettid)
    return static_cast<ULong>(::syscall(SYS_gettid));
#else
    return static_cast<ULong>(reinterpret_cast<std::uintptr_t>(::pthread_self()));
#endif
}

}  // namespace

namespace {

using detail::RunThreadExitHandlers;
using detail::ThreadExitHandler;

// A thread's record of its exit handlers. Plain data: nothing of it is destroyed at thread exit.
// Unregistered until the thread's first handler; Registered once the system holds the run of
// its handlers for the thread's end; back to Unregistered while that run takes them, so that a
// handler registered by another one during the thread's exit registers a run of its own.
struct ThreadRecord {
    ThreadExitHandler* first;  // newest first
    bool registered;
};
constinit thread_local ThreadRecord tRecord{};

// Run by the system at the thread's end, on the thread itself.
void RunHandlersOfEndingThread(void*) noexcept {
    ThreadRecord& record = tRecord;
    ThreadExitHandler* first = record.first;
    record = ThreadRecord{};
    RunThreadExitHandlers(first);
}

// The registration that the C++ runtime makes for a thread_local object's destructor, tied to
// this image. glibc counts such registrations per image and does not unmap an image at dlclose
// while one is pending: the handlers' code is there for as long as any thread may run them,
// with no lock of ours and no loader call. That image then stays for the rest of the process,
// and a later dlopen gets it back.
bool RegisterRunAtThreadEnd() noexcept {
    return abi::__cxa_thread_atexit(RunHandlersOfEndingThread, nullptr, &__dso_handle) == 0;
}

}  // namespace

bool AtThreadExit(void (*cleanup)(void*), void* data) noexcept {
    ThreadRecord& record = tRecord;
    if (!record.registered) {
        if (!RegisterRunAtThreadEnd()) return false;
        record.registered = true;
    }
    auto* handler = new (std::nothrow) ThreadExitHandler{cleanup, data, record.first};
    if (handler == nullptr) return false;
    record.first = handler;
    return true;
}

// Nothing to release: the image is unmapped only once no thread has handlers pending, and then
// every handler has run on its own thread. At the process's exit the threads still alive keep
// their contexts until the process ends.
void ReleaseThreadExits() noexcept {}

bool AtFork(void (*prepare)(), void (*parent)(), void (*child)()) noexcept {
    return ::pthread_atfork(prepare, parent, child) == 0;
}

namespace {

// Registered while the library loads, before any id is cached, so that no fork can keep a
// stale one (and no first-use initialisation can be halfway done at a fork).
const bool gThreadIdForgottenOnFork = AtFork(nullptr, nullptr, ForgetThreadId);

}  // namespace

ULong ThreadId() noexcept {
    if (tThreadId == 0 || !gThreadIdForgottenOnFork) tThreadId = ReadThreadId();
    return tThreadId;
}

}  // namespace Quillet::os
