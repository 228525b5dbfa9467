#pragma once

#include <cstdint>
#include <string_view>

namespace Quillet::ThreadContextView {

// The calling thread's top diagnostic-stack entry, without copying it; empty when the stack
// is. Valid until the thread changes its stack, so a token handler may write it directly.
std::string_view StackTop() noexcept;

// The calling thread's context value under `keyHash`, without copying it; empty when none is
// set. Valid until the thread changes its map.
std::string_view MapValue(std::uint64_t keyHash) noexcept;

}  // namespace Quillet::ThreadContextView
