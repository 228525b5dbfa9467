#include "pattern/expansion_state.h"

namespace Quillet::Tokens {

// Plain data, so the thread-local record needs no construction guard.
constinit thread_local ExpansionState tExpansion{};

}  // namespace Quillet::Tokens
