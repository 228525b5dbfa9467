#pragma once

// The cleanups that one thread registered to run when it ends, newest first. Both os layers
// keep the head of this list in a per-thread slot whose destructor runs them.

namespace Quillet::os::detail {

struct ThreadExitHandler {
    void (*cleanup)(void*);
    void* data;
    ThreadExitHandler* next;
};

inline void RunThreadExitHandlers(void* first) noexcept {
    for (auto* handler = static_cast<ThreadExitHandler*>(first); handler != nullptr;) {
        ThreadExitHandler* next = handler->next;
        handler->cleanup(handler->data);
        delete handler;
        handler = next;
    }
}

}  // namespace Quillet::os::detail
