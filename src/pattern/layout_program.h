#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels_time/local_time_cache.h"
#include "pattern/date_part_tokens.h"
#include "pattern/expansion_state.h"
#include "pattern/handler_families.h"
#include "pattern/layout_tokens.h"
#include "pattern/standard_tokens.h"

// A layout compiled into steps: each the literal text before a token, the token's row in the
// layout handler's tables and its tail as the row reads it (its spec), read once; a tail that
// the row's writer reads and a key's hash lie in lists of their own, read in the steps'
// order. A token that no row matches
// is no step: its literal text goes to the next step's. Runs of fixed-width date and fraction
// tokens with the short texts between them form a block as well, which a line with room and
// ordinary values writes in one go. Eight bytes a step keep a compiled layout within four
// times its text.
namespace Quillet::Tokens {

// A step's family: its place in LayoutFamilies, or a block.
inline constexpr std::uint8_t kBlockStep = 255;
inline constexpr int kDateFamily = IndexIn<DatePartFamily>(LayoutFamilies{});
inline constexpr int kFractionFamily = IndexIn<FractionFamily>(LayoutFamilies{});

// A step's `flags`: its spec's (TokenSpec::kHasWidth, ...), and whether the next of the
// program's tails is its own.
inline constexpr std::uint8_t kTakesTail = 0x80;

struct Step {
    std::uint32_t runLength;  // the next characters of the program's literals
    std::uint8_t family;      // in LayoutFamilies; kBlockStep for a block
    std::uint8_t row;    // in its family's table; for a block, how many of the next steps it covers
    std::uint8_t width;  // its spec's; for a block, its length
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
};

// The part and width of a date step, the divisor, width and fill of a fraction step.
inline const TokenRow& DateRowOf(const Step& step) noexcept {
    return kDatePartTokens[step.row];
}
inline const TokenRow& FractionRowOf(const Step& step) noexcept {
    return kFractionTokens[step.row];
}

}  // namespace Quillet::Tokens
