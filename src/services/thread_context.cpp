#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/os.h"
#include "quillet/thread_context.h"
#include "services/thread_context_state.h"
#include "services/thread_context_view.h"

namespace Quillet {

namespace {

constexpr int kScratchSize = 4096;

// Plain arrays: no constructor runs, so a thread's first use neither allocates nor fails. One
// block, the layout buffer first, so that the bytes below the scratch buffer are the layout
// buffer's on every platform: the diagnostic log's overlap tests lay a text across the two.
struct ScratchBuffers {
    char layout[kScratchSize];
    char internal[kScratchSize];
};
thread_local ScratchBuffers tlsScratch;

using ThreadContextView::ThreadState;

// The calling thread's context, made on its first write and released when the thread ends.
// Only a plain pointer is thread-local: nothing of it needs destroying at thread exit.
thread_local ThreadState* tState = nullptr;
// Set when the thread's exit has released its state. Cleanups that run later in the same exit
// (another library's, or one registered before the state was made) find no state: they read
// an empty context, and what they write is dropped rather than kept past the last cleanup.
thread_local bool tReleased = false;

// How many threads have a non-empty diagnostic stack. While none has, a layout's NDC token
// knows the answer without reaching its thread's state. A thread that reads this after its
// own push sees at least its own count, whatever the other threads do.
std::atomic<int> gStacksInUse{0};

void CountStackEmptied() noexcept {
    gStacksInUse.fetch_sub(1, std::memory_order_relaxed);
}

// On the owning thread at its exit, or, in the unload step on Windows, on the unloading thread
// for every thread still alive: the marks set are then the unloading thread's, which is sound,
// since its own state goes in the same step and no context can be kept after it. (The marks
// cannot tell the owner: with emulated thread-local storage an ending thread may find them anew.)
void ReleaseState(void* state) noexcept {
    auto* ended = static_cast<ThreadState*>(state);
    tState = nullptr;
    tReleased = true;
    if (!ended->entries.empty()) CountStackEmptied();
    delete ended;
}

// Null once the thread's exit has released its state: the write is then dropped.
ThreadState* WritableState() {
    if (tState == nullptr && !tReleased) {
        auto state = std::make_unique<ThreadState>();
        // Without a cleanup the state would outlive its thread: keep none rather than leak.
        if (!os::AtThreadExit(ReleaseState, state.get())) throw std::bad_alloc();
        tState = state.release();
    }
    return tState;
}

// Reading never creates the state: a thread without context has nothing to allocate.
const ThreadState* ReadableState() noexcept {
    return tState;
}

}  // namespace

char* ThreadContext::TLSLayout::Get() noexcept {
    return tlsScratch.layout;
}
int ThreadContext::TLSLayout::Size() noexcept {
    return kScratchSize;
}

char* ThreadContext::TLSInternal::Get() noexcept {
    return tlsScratch.internal;
}
int ThreadContext::TLSInternal::Size() noexcept {
    return kScratchSize;
}

std::string ThreadContext::Map::Get(std::uint64_t keyHash) {
    const ThreadState* state = ReadableState();
    if (state == nullptr) return std::string();
    auto found = state->values.find(keyHash);
    return found == state->values.end() ? std::string() : found->second;
}

void ThreadContext::Map::Set(std::string_view key, std::string_view value) {
    if (ThreadState* state = WritableState()) state->values[KeyHash(key)] = std::string(value);
}

void ThreadContext::Map::Remove(std::string_view key) {
    if (tState != nullptr) tState->values.erase(KeyHash(key));
}

void ThreadContext::Map::Clear() {
    if (tState != nullptr) tState->values.clear();
}

std::string ThreadContext::Stack::Peek() {
    const ThreadState* state = ReadableState();
    return state == nullptr || state->entries.empty() ? std::string() : state->entries.back();
}

const ThreadState* ThreadContextView::CurrentState() noexcept {
    return ReadableState();
}

std::string_view ThreadContextView::StackTop() noexcept {
    if (gStacksInUse.load(std::memory_order_relaxed) == 0) return std::string_view();
    return StackTopOf(ReadableState());
}

void ThreadContext::Stack::Push(std::string_view entry) {
    ThreadState* state = WritableState();
    if (state == nullptr) return;
    std::vector<std::string>& entries = state->entries;
    const bool wasEmpty = entries.empty();
    entries.emplace_back(entry);
    if (wasEmpty) gStacksInUse.fetch_add(1, std::memory_order_relaxed);
}

void ThreadContext::Stack::Pop() {
    if (tState == nullptr || tState->entries.empty()) return;
    tState->entries.pop_back();
    if (tState->entries.empty()) CountStackEmptied();
}

void ThreadContext::Stack::Clear() {
    if (tState == nullptr || tState->entries.empty()) return;
    tState->entries.clear();
    CountStackEmptied();
}

}  // namespace Quillet
