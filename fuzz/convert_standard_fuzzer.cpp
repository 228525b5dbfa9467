// PatternToString::Convert and direct calls with the standard tokens, over context values
// taken from the input.
//
// Fields: room, mode (c, d or u: see handler_support.h), pattern, NDC top, MDC key, MDC value,
// process-wide key, process-wide value.

#include "handler_support.h"

using namespace quillet_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const ContextFromFields context(fields, 3);
    RunHandler(fields, Quillet::Utility::OnToken_Standard);
    return 0;
}
