// Process and threads on POSIX: process and thread ids, hooks run at thread exit and at fork.

#include <dlfcn.h>
#include <gnu/lib-names.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <new>

#include "platform/os.h"
#include "platform/thread_exit_handlers.h"

// The C++ runtime's registration of exit handlers; a null library handle ties one to no
// library, so that only the process's exit runs it.
extern "C" int __cxa_atexit(void (*handler)(void*), void* argument, void* library);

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

// A thread's exit handlers, in a record of the thread's own, listed among those of every
// thread that has some, so that the unload step can run the handlers of threads still alive.
// Plain data: nothing of it is destroyed at thread exit.
struct ThreadRecord {
    ThreadExitHandler* first;
    ThreadRecord* previous;
    ThreadRecord* next;
    bool listed;
};
constinit thread_local ThreadRecord tRecord{};

// The hook with the system: a thread-specific key whose destructor runs the ending thread's
// handlers, and the list of records, behind a lock that registration, thread exit and the
// unload step take. The lock is recursive, since a handler may register another one.
struct ThreadExits {
    pthread_mutex_t lock;
    pthread_key_t key;
    bool keyMade;
    bool released;  // by the unload step: nothing more is registered
    ThreadRecord* listed;
};
constinit ThreadExits gExits{};

class HeldExits {
  public:
    HeldExits() noexcept { ::pthread_mutex_lock(&gExits.lock); }
    ~HeldExits() { ::pthread_mutex_unlock(&gExits.lock); }
    HeldExits(const HeldExits&) = delete;
    HeldExits& operator=(const HeldExits&) = delete;
};

void MakeRecursiveLock(pthread_mutex_t& lock) noexcept {
    pthread_mutexattr_t recursive;
    ::pthread_mutexattr_init(&recursive);
    ::pthread_mutexattr_settype(&recursive, PTHREAD_MUTEX_RECURSIVE);
    ::pthread_mutex_init(&lock, &recursive);
    ::pthread_mutexattr_destroy(&recursive);
}

void List(ThreadRecord& record) noexcept {
    record.previous = nullptr;
    record.next = gExits.listed;
    if (record.next != nullptr) record.next->previous = &record;
    gExits.listed = &record;
    record.listed = true;
}

// Takes the record off the list, and its handlers from it.
ThreadExitHandler* TakeHandlers(ThreadRecord& record) noexcept {
    (record.previous != nullptr ? record.previous->next : gExits.listed) = record.next;
    if (record.next != nullptr) record.next->previous = record.previous;
    ThreadExitHandler* first = record.first;
    record = ThreadRecord{};
    return first;
}

// The key's destructor, on the ending thread. The handlers run under the lock, so that an
// unload step waits for them rather than let the library go while they run (a handler must
// therefore not wait for another thread); one that the unload step ran left no record.
void RunHandlersOfEndingThread(void*) noexcept {
    const HeldExits held;
    if (tRecord.listed) RunThreadExitHandlers(TakeHandlers(tRecord));
}

// Only the forking thread goes on in the child: the records of the others lie in room that
// the child's threads may take over, so they are forgotten with the handlers they hold.
void HoldExitsBeforeFork() {
    ::pthread_mutex_lock(&gExits.lock);
}
void ReleaseExitsInParent() {
    ::pthread_mutex_unlock(&gExits.lock);
}
void KeepOnlyThisThreadInChild() {
    MakeRecursiveLock(gExits.lock);
    gExits.listed = nullptr;
    if (tRecord.listed) List(tRecord);
}

// Made while the library loads, not on first use: a fork taken while another thread was
// halfway through a first-use initialisation leaves the child waiting for it for ever.
bool MakeThreadExits() noexcept {
    MakeRecursiveLock(gExits.lock);
    gExits.keyMade = ::pthread_key_create(&gExits.key, RunHandlersOfEndingThread) == 0;
    return AtFork(HoldExitsBeforeFork, ReleaseExitsInParent, KeepOnlyThisThreadInChild);
}

[[maybe_unused]] const bool gThreadExitsMade = MakeThreadExits();

}  // namespace

namespace {

// Posted at the process's exit and never at dlclose: an exit handler registered without a
// library's handle runs only at exit. It is the C library's own sem_post on a semaphore in a
// page of its own, never unmapped, as the handler outlives this library when it is unloaded.
// Registered with the first exit handler, after the C library's start registered the loader's
// own exit step, so that exit posts it before the loader runs this library's destructors.
sem_t* gExitSeen = nullptr;

using RegisterAtExit = int (*)(void (*handler)(void*), void* argument, void* library);

// The C library's own registration, past any interceptor: ThreadSanitizer's calls a handler
// tied to no library without its argument. The C library is never unloaded.
RegisterAtExit CLibraryAtExit() noexcept {
    void* library = ::dlopen(LIBC_SO, RTLD_NOLOAD | RTLD_LAZY);
    void* found = library != nullptr ? ::dlsym(library, "__cxa_atexit") : nullptr;
    return found != nullptr ? reinterpret_cast<RegisterAtExit>(found) : &__cxa_atexit;
}

bool WatchForProcessExit() noexcept {
    if (gExitSeen != nullptr) return true;
    void* page = ::mmap(nullptr, sizeof(sem_t), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return false;
    auto* seen = static_cast<sem_t*>(page);
    // Through void(*)(): the one function type that converts to any other without a warning.
    auto post = reinterpret_cast<void (*)(void*)>(reinterpret_cast<void (*)()>(&::sem_post));
    if (::sem_init(seen, 0, 0) != 0 || CLibraryAtExit()(post, seen, nullptr) != 0) {
        ::munmap(page, sizeof(sem_t));
        return false;
    }
    gExitSeen = seen;
    return true;
}

bool ProcessIsExiting() noexcept {
    int posts = 0;
    return gExitSeen != nullptr && ::sem_getvalue(gExitSeen, &posts) == 0 && posts > 0;
}

}  // namespace

bool AtThreadExit(void (*cleanup)(void*), void* data) noexcept {
    const HeldExits held;
    // Without the watch, the unload step could not leave the contexts of a process that exits.
    if (!gExits.keyMade || gExits.released || !WatchForProcessExit()) return false;
    ThreadRecord& record = tRecord;
    auto* handler = new (std::nothrow) ThreadExitHandler{cleanup, data, record.first};
    if (handler == nullptr) return false;
    // The key's value is what makes the system call the destructor: set again for a handler
    // registered while the thread's exit runs the others.
    if (!record.listed) {
        if (::pthread_setspecific(gExits.key, &record) != 0) {
            delete handler;
            return false;
        }
        List(record);
    }
    record.first = handler;
    return true;
}

// At exit nothing is released: the threads still alive may use their contexts until the
// process ends, and the library stays mapped until then.
void ReleaseThreadExits() noexcept {
    if (ProcessIsExiting()) return;
    const HeldExits held;
    if (gExits.released) return;
    gExits.released = true;
    if (gExits.keyMade) ::pthread_key_delete(gExits.key);
    while (gExits.listed != nullptr)
        RunThreadExitHandlers(TakeHandlers(*gExits.listed));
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
