#include "pattern/date_part_tokens.h"

#include "format/integer_text.h"
#include "pattern/expansion_state.h"

namespace Quillet::Tokens {

namespace {

using Times::LocalTimeCache;

QUILLET_FORCE_INLINE int WritePart(const LocalTimeCache& cache, Times::DatePart part, int width,
                                   char* out, int outRemaining) noexcept {
    return detail::WriteDecimalWithin(cache.parts[static_cast<int>(part)], width, true, out,
                                      outRemaining);
}

QUILLET_OUT_OF_LINE int WriteAfterRefresh(LocalTimeCache& cache, std::uint64_t expansion,
                                          Times::DatePart part, int width, char* out,
                                          int outRemaining, Int64 seconds) {
    if (cache.Refresh(seconds, expansion) == LocalTimeCache::Result::Refused) return 0;
    return WritePart(cache, part, width, out, outRemaining);
}

}  // namespace

// The thread's last conversion serves again for the same second, so a layout's date parts
// and the events of one second convert once. The expansion is the cache's epoch: the zone
// setting is compared once per expansion, and at every call outside one.
int WriteDatePart(Times::DatePart part, int width, char* out, int outRemaining, const Int64* time) {
    if (outRemaining <= 0) return 0;
    ExpansionState& state = ThisThreadsExpansion();
    if (state.localTime.ServesWithoutCheck(*time, state.active)) {
        return WritePart(state.localTime, part, width, out, outRemaining);
    }
    return WriteAfterRefresh(state.localTime, state.active, part, width, out, outRemaining, *time);
}

}  // namespace Quillet::Tokens

namespace Quillet::Utility {

// A moment that the conversion refuses writes nothing for every date token.
int OnToken_DatePart(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time) {
    const Tokens::TokenCall call{token, tokenLength, out, outRemaining, nullptr, time};
    return Tokens::Dispatch<0, Tokens::DatePartFamily>(call);
}

}  // namespace Quillet::Utility
