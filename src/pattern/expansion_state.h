#pragma once

#include <cstdint>

#include "levels_time/local_time_cache.h"
#include "pattern/pattern_shape.h"
#include "platform/stable_address.h"
#include "quillet/types.h"

namespace Quillet::Tokens {

// The text of a compiled layout's date block (its literal text and the digits of its date
// parts) as this thread last wrote it, with the local time it shows and where the block's
// fractions go: a block is a pure function of its pattern and these parts, so the next line of
// the same block and second copies it instead of writing the digits again.
struct DateBlockText {
    static constexpr int kMaxLength = 64;
    static constexpr int kMaxSlots = 16;  // the steps a block covers
    struct FractionSlot {
        unsigned char offset;
        unsigned char width;
        bool zeroFill;
        unsigned short divisor;
    };
    std::uint64_t programId;  // unique in the process; 0 when none is kept
    std::uint32_t blockStep;  // the block's step in that program
    int parts[Times::kDatePartCount];
    int fractionCount;
    FractionSlot fractions[kMaxSlots];
    char text[kMaxLength];
};

// Which expansion runs on the thread, as ExpansionScope numbers them.
struct ExpansionNumbers {
    std::uint64_t active;  // the running expansion; 0 outside Convert
    std::uint64_t issued;  // the last expansion number handed out
};

// A thread's pattern-expansion state: a part for each concern, in one thread-local record so
// that a token's writer reaches the parts it reads with one lookup.
struct ExpansionState {
    ExpansionNumbers numbers;
    Times::LocalTimeCache localTime;  // the date parts' conversion; its epochs are the numbers
    PatternShapes shapes;             // Convert's, for outermost expansions only
    DateBlockText dateBlock;          // the compiled layout's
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
    ExpansionScope() noexcept : m_state(ThisThreadsExpansion()), m_outer(m_state.numbers.active) {
        m_state.numbers.active = ++m_state.numbers.issued;
    }
    ~ExpansionScope() { m_state.numbers.active = m_outer; }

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
