// PatternToString::Convert and direct calls with the file-name handler, any room and moment,
// with context values from the input.
//
// Fields: room, mode (c, d or u: see handler_support.h), pattern, moment in seconds, then the
// context fields (NDC top, MDC key and value, process-wide key and value).

#include "handler_support.h"
#include "pattern/file_name_tokens.h"
#include "pattern/token_handlers.h"
#include "startup/module.h"

using namespace quillet_fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Quillet::Startup::Attach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const ContextFromFields context(fields, 4);
    const Quillet::Int64 moment = fields.Number(3, 1709611382);
    RunHandler(fields, [&moment](const char* token, int length, char* out, int room) {
        return Quillet::Utility::OnToken_FileName(token, length, out, room, &moment);
    });
    return 0;
}
