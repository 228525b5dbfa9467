#include "pattern/date_part_tokens.h"
#include "pattern/handler_families.h"
#include "quillet/pattern.h"

// The handlers over the family lists of handler_families.h; the file-name handler, which
// writes back what no row takes, is in file_name_pattern.cpp.
namespace Quillet::Utility {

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

}  // namespace Quillet::Utility
