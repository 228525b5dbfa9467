// Process and threads on Windows: process and thread ids, hooks run at thread exit.

#include <new>

#include "platform/os.h"
#include "platform/os_win32_common.h"
#include "platform/thread_exit_handlers.h"

namespace Quillet::os {

ULong ProcessId() noexcept {
    return GetCurrentProcessId();
}

ULong ThreadId() noexcept {
    return GetCurrentThreadId();
}

namespace {

using detail::RunThreadExitHandlers;
using detail::ThreadExitHandler;

void NTAPI RunThreadExitHandlersFromFiber(void* first) {
    RunThreadExitHandlers(first);
}

// A fiber-local slot's callback runs when its thread ends, after nothing else of the thread
// needs the handlers.
DWORD ThreadExitSlot() noexcept {
    static const DWORD slot = FlsAlloc(RunThreadExitHandlersFromFiber);
    return slot;
}

// Set by the unload step, which freed the slot: nothing more is registered.
bool gThreadExitsReleased = false;

}  // namespace

bool AtThreadExit(void (*cleanup)(void*), void* data) noexcept {
    if (gThreadExitsReleased) return false;
    const DWORD slot = ThreadExitSlot();
    if (slot == FLS_OUT_OF_INDEXES) return false;
    auto* first = static_cast<ThreadExitHandler*>(FlsGetValue(slot));
    auto* handler = new (std::nothrow) ThreadExitHandler{cleanup, data, first};
    if (handler == nullptr) return false;
    if (!FlsSetValue(slot, handler)) {
        delete handler;
        return false;
    }
    return true;
}

// Freeing the slot calls its callback, on this thread, for every thread that holds a value in
// it: the handlers of the threads still alive run here, and none is left to run later.
void ReleaseThreadExits() noexcept {
    if (gThreadExitsReleased) return;
    gThreadExitsReleased = true;
    const DWORD slot = ThreadExitSlot();
    if (slot != FLS_OUT_OF_INDEXES) FlsFree(slot);
}

bool AtFork(void (*)(), void (*)(), void (*)()) noexcept {
    return true;
}

}  // namespace Quillet::os
