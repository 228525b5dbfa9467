#pragma once

#include <string_view>

#include "levels_time/local_time_cache.h"
#include "pattern/token_dispatch.h"
#include "quillet/types.h"

namespace Quillet::Utility {

// yyyy MM M dd d HH mm ss of the local time of `*time` (seconds since 1970); 0 for any
// other token.
int OnToken_DatePart(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time);

}  // namespace Quillet::Utility

// The date parts, which the date-part, layout and file-name handlers read from this table.
namespace Quillet::Tokens {

// A part of the local time, zero-filled to `width` ("{$:d04}", "{$:d02}"; 0 is "{$:d}").
struct DatePartToken {
    std::string_view name;
    Match match;
    Times::DatePart part;
    int width;
};

inline constexpr DatePartToken kDatePartTokens[] = {
    {"yyyy", Match::Exactly, Times::DatePart::Year, 4},
    {"MM", Match::Exactly, Times::DatePart::Month, 2},
    {"M", Match::Exactly, Times::DatePart::Month, 0},
    {"dd", Match::Exactly, Times::DatePart::Day, 2},
    {"d", Match::Exactly, Times::DatePart::Day, 0},
    {"HH", Match::Exactly, Times::DatePart::Hour, 2},
    {"mm", Match::Exactly, Times::DatePart::Minute, 2},
    {"ss", Match::Exactly, Times::DatePart::Second, 2},
};

// One part of the local time of `*time`, zero-filled to `width`; 0 when the conversion
// refuses the moment.
int WriteDatePart(Times::DatePart part, int width, char* out, int outRemaining, const Int64* time);

struct DatePartFamily {
    static constexpr const auto& kRows = kDatePartTokens;
    static constexpr bool kMatchIsFinal = false;
    template <std::size_t I>
    static int Write(const TokenCall& call, const char*, int) {
        return WriteDatePart(kRows[I].part, kRows[I].width, call.out, call.outRemaining, call.time);
    }
};

}  // namespace Quillet::Tokens
