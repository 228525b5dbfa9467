#pragma once

#include <cstdint>
#include <string_view>

// Reading the context maps and stack in place, for the token handlers: no copy, no allocation.

namespace Quillet::ThreadContextView {

// The calling thread's top diagnostic-stack entry, without copying it; empty when the stack
// is. Valid until the thread changes its stack, so a token handler may write it directly.
std::string_view StackTop() noexcept;

}  // namespace Quillet::ThreadContextView

namespace Quillet::GlobalContextView {

// Calls `use(value, data)` with the process-wide map's value under the key hash (empty when
// there is none) while the map's reader lock is held, and returns what it returns. `use`
// must not reach the process-wide map itself.
int WithValue(std::uint64_t keyHash, int (*use)(std::string_view value, void* data), void* data);

// The detach step's part: frees the map's values, so that an image that is unloaded leaves
// none of them behind. The map itself stays usable (and empty) for code that runs later in a
// process's exit.
void ReleaseValues() noexcept;

}  // namespace Quillet::GlobalContextView
