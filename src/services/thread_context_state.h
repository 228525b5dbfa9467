#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The calling thread's context as its owner keeps it, for readers that take the thread's
// state once and read several values of it (a compiled layout's line): one thread-local
// lookup instead of one per value. Only the owning thread reaches it, so no lock is needed.
namespace Quillet::ThreadContextView {

struct ThreadState {
    std::unordered_map<std::uint64_t, std::string> values;
    std::vector<std::string> entries;
};

// The calling thread's state; null when it has written no context yet, or once its exit has
// released the state. Valid until the thread changes its context.
const ThreadState* CurrentState() noexcept;

inline std::string_view StackTopOf(const ThreadState* state) noexcept {
    if (state == nullptr || state->entries.empty()) return std::string_view();
    return state->entries.back();
}

// A thread's map holds a few values: walking them costs less than the bucket's division.
inline std::string_view MapValueOf(const ThreadState* state, std::uint64_t keyHash) noexcept {
    constexpr std::size_t kWalkedSize = 8;
    if (state == nullptr) return std::string_view();
    if (state->values.size() <= kWalkedSize) {
        for (const auto& [hash, value] : state->values) {
            if (hash == keyHash) return value;
        }
        return std::string_view();
    }
    const auto found = state->values.find(keyHash);
    return found == state->values.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace Quillet::ThreadContextView
