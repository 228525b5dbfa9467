// Process and threads on POSIX: process and thread ids, hooks run at thread exit and at fork.

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <new>

#include "platform/os.h"
#include "platform/thread_exit_handlers.h"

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

pthread_key_t CreateThreadExitKey() noexcept {
    pthread_key_t created{};
    ::pthread_key_create(&created, RunThreadExitHandlers);
    return created;
}

// Made while the library loads, not on first use: a fork taken while another thread was
// halfway through a first-use initialisation leaves the child waiting for it for ever.
const pthread_key_t gThreadExitKey = CreateThreadExitKey();

pthread_key_t ThreadExitKey() noexcept {
    return gThreadExitKey;
}

}  // namespace

bool AtThreadExit(void (*cleanup)(void*), void* data) noexcept {
    const pthread_key_t key = ThreadExitKey();
    auto* first = static_cast<ThreadExitHandler*>(::pthread_getspecific(key));
    auto* handler = new (std::nothrow) ThreadExitHandler{cleanup, data, first};
    if (handler == nullptr) return false;
    if (::pthread_setspecific(key, handler) != 0) {
        delete handler;
        return false;
    }
    return true;
}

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
