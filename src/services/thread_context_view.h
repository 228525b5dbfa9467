#pragma once

#include <string_view>

namespace Quillet::ThreadContextView {

// The calling thread's top diagnostic-stack entry, without copying it; empty when the stack
// is. Valid until the thread changes its stack, so a token handler may write it directly.
std::string_view StackTop() noexcept;

}  // namespace Quillet::ThreadContextView
