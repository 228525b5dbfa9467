#include "pattern/expansion_state.h"

namespace Quillet::Tokens {

namespace {
// Plain data, so the thread-local record needs no construction guard.
thread_local ExpansionState tExpansion;
}  // namespace

ExpansionState& ThisThreadsExpansion() noexcept {
    return tExpansion;
}

}  // namespace Quillet::Tokens
