#include "pattern/expansion_state.h"

namespace Quillet::Tokens {

namespace {
// Plain data, so the thread-local record needs no construction guard.
constinit thread_local ExpansionState tExpansion{};
}  // namespace

constinit thread_local ExpansionState* tExpansionAt QUILLET_FAST_THREAD_LOCAL = nullptr;

ExpansionState& LocateThisThreadsExpansion() noexcept {
    tExpansionAt = &tExpansion;
    return tExpansion;
}

}  // namespace Quillet::Tokens
