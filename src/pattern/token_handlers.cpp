#include "pattern/token_handlers.h"

#include "format/bounded_out.h"
#include "pattern/handler_families.h"
#include "quillet/pattern.h"

// The handlers over the family lists of handler_families.h.
namespace Quillet::Utility {

namespace {

// "{", the token, "}", cut to the room left: an unclosed "{" gets its "}" too.
int WriteTokenWithBraces(const char* token, int tokenLength, char* out, int outRemaining) noexcept {
    if (outRemaining <= 0) return 0;
    detail::BoundedOut o = detail::BoundedOut::Over(out, outRemaining);
    o.PutChar('{');
    o.Put(token, static_cast<std::size_t>(tokenLength));
    o.PutChar('}');
    return o.Finish();
}

}  // namespace

int OnToken_Standard(const char* token, int tokenLength, char* out, int outRemaining) {
    const Tokens::TokenCall call{token, tokenLength, out, outRemaining, nullptr, nullptr};
    return Tokens::DispatchOver<0>(Tokens::StandardFamilies{}, call);
}

// A moment that the conversion refuses writes nothing for every date token.
int OnToken_DatePart(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time) {
    const Tokens::TokenCall call{token, tokenLength, out, outRemaining, nullptr, time};
    return Tokens::DispatchOver<0>(Tokens::DatePartFamilies{}, call);
}

// The standard tokens, then the event's fields, the date parts of its time and the fractions
// of its second, all found through the one table of cases of Dispatch.
int OnToken_Layout(const char* token, int tokenLength, char* out, int outRemaining,
                   const LoggingEvent& event) {
    const Tokens::TokenCall call{token, tokenLength, out, outRemaining, &event, &event.time};
    return Tokens::DispatchOver<0>(Tokens::LayoutFamilies{}, call);
}

// The standard tokens, then the file-name tokens, then the date parts; a token that none of
// them writes comes back with its braces.
int OnToken_FileName(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time) {
    using namespace Tokens;
    const TokenCall call{token, tokenLength, out, outRemaining, nullptr, time};
    const int written = DispatchOver<-1>(FileNameFamilies{}, call);
    if (written >= 0) return written;
    return WriteTokenWithBraces(token, tokenLength, out, outRemaining);
}

}  // namespace Quillet::Utility
