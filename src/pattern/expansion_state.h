#pragma once

#include <cstdint>

#include "levels_time/local_time_cache.h"
#include "pattern/pattern_shape.h"
#include "platform/stable_address.h"
#include "quillet/types.h"

namespace Quillet::Tokens {

// A thread's pattern-expansion state, in one thread-local record so that a handler reaches
// all of it with one lookup.
struct ExpansionState {
    std::uint64_t active;             // the running expansion; 0 outside Convert
    std::uint64_t issued;             // the last expansion number handed out
    Times::LocalTimeCache localTime;  // epochs are the expansion numbers
    PatternShapes shapes;             // used by outermost expansions only
};

// Constant-initialised plain data: a read needs no construction guard. In a shared library
// finding the record's address is a short call into the loader, though.
extern constinit thread_local ExpansionState tExpansion;

inline ExpansionState& ThisThreadsExpansion() noexcept {
    return detail::StableAddress(tExpansion);
}

// Numbers one expansion for its duration: the tokens of one pattern share it, the next
// expansion gets another. Restores the outer number when a handler expands a pattern itself.
class ExpansionScope {
  public:
    ExpansionScope() noexcept : m_state(ThisThreadsExpansion()), m_outer(m_state.active) {
        m_state.active = ++m_state.issued;
    }
    ~ExpansionScope() { m_state.active = m_outer; }

    ExpansionState& State() const noexcept { return m_state; }
    // False for an expansion that a handler runs inside another one.
    bool IsOutermost() const noexcept { return m_outer == 0; }
    ExpansionScope(const ExpansionScope&) = delete;
    ExpansionScope& operator=(const ExpansionScope&) = delete;

  private:
    ExpansionState& m_state;
    std::uint64_t m_outer;
};

}  // namespace Quillet::Tokens
