#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels_time/local_time_cache.h"
#include "pattern/date_part_tokens.h"
#include "pattern/expansion_state.h"
#include "pattern/layout_tokens.h"
#include "pattern/standard_tokens.h"

// A layout compiled into steps: each the literal text before a token and the token's row in
// the layout handler's tables, with what its writer needs beyond the row (a tail, a key's
// hash) in lists of their own, read in the steps' order. A token that no row matches is no
// step: its literal text goes to the next step's. Runs of fixed-width date and fraction tokens
// with the short texts between them form a block as well, which a line with room and ordinary
// values writes in one go. Eight bytes a step keep a compiled layout within four times its
// text.
namespace Quillet::Tokens {

enum class Op : unsigned char {
    Date,         // a date-part row: a part of the event's local time
    Fraction,     // a fraction row: the milliseconds, hundredths or tenths
    ThreadId,     // the thread row without a tail
    Logger,       // the logger row without a tail
    Level,        // the level row alone or with a width that its padded names hold (":-8")
    StackTop,     // the NDC row without a tail
    ThreadValue,  // the MDC row with a key, whose hash is made once
    Standard,     // any other standard row: its writer, with the tail behind its name
    Event,        // any other event row: its writer, with the tail behind its name
    Block,        // a block of the steps that follow it
};

// What a step's `flags` hold.
inline constexpr std::uint8_t kTakesTail = 1;    // the next of the program's tails is its own
inline constexpr std::uint8_t kLeftAligned = 2;  // a padded level name

struct Step {
    std::uint32_t runLength;  // the next characters of the program's literals
    Op op;
    std::uint8_t row;    // in its family's table; for a block, how many of the next steps it covers
    std::uint8_t width;  // a padded level name's; for a block, its length
    std::uint8_t flags;  // for a block, the literal characters it covers
};
static_assert(sizeof(Step) == 8);

// Where a writer's tail lies in the kept pattern.
struct TailSpan {
    std::uint32_t offset;
    std::uint32_t length;
};

struct LayoutProgram {
    explicit LayoutProgram(const char* pattern);
    LayoutProgram(const LayoutProgram&) = delete;
    LayoutProgram& operator=(const LayoutProgram&) = delete;

    std::string text;      // the kept pattern, which the tails point into
    std::string literals;  // the literal runs, one after the other
    std::vector<Step> steps;
    std::vector<TailSpan> tails;
    std::vector<std::uint64_t> keyHashes;  // of the context keys
    std::uint64_t id = 0;                  // unique in the process, never 0: its blocks' name
    int tailLength = 0;                    // the literals' last run, behind the last step
    int tokenCount = 0;
    int unknownCount = 0;
    bool readsContext = false;  // a step reads the thread's context map or stack
};

// The part and width of a date step, the divisor, width and fill of a fraction step.
inline const DatePartToken& DateRowOf(const Step& step) noexcept {
    return kDatePartTokens[step.row];
}
inline const FractionToken& FractionRowOf(const Step& step) noexcept {
    return kFractionTokens[step.row];
}

}  // namespace Quillet::Tokens
