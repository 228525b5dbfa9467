// PatternToString::Convert and direct calls with the date-part tokens for any moment, the ones
// that the local-time conversion refuses among them.
//
// Fields: room, mode (c, d or u: see handler_support.h), pattern, moment in seconds.

#include "handler_support.h"
#include "pattern/date_part_tokens.h"
#include "pattern/token_handlers.h"

using namespace quillet_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const Quillet::Int64 moment = fields.Number(3, 1709611382);
    RunHandler(fields, [&moment](const char* token, int length, char* out, int room) {
        return Quillet::Utility::OnToken_DatePart(token, length, out, room, &moment);
    });
    return 0;
}
