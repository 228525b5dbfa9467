// PatternToString::Convert and direct calls with the layout tokens over an event taken from
// the input.
//
// Fields: room, mode (c, d or u: see handler_support.h), pattern, logger name (absent: a
// string without characters), level, thread id, time, milliseconds, series number, then the
// context fields (NDC top, MDC key and value, process-wide key and value).

#include "handler_support.h"

using namespace quillet_fuzz;
using Brontal::Utility::String::DString;

namespace {

Quillet::LoggingEvent EventFromFields(const Fields& fields) {
    Quillet::LoggingEvent event;
    if (fields.Has(3)) {
        const std::string_view name = fields.Text(3);
        event.loggerName = DString(name.data(), static_cast<int>(name.size()));
    }
    event.level = static_cast<int>(fields.Number(4, 70000));
    event.threadId = static_cast<Quillet::ULong>(fields.Number(5, 6700));
    event.time = fields.Number(6, 1709611382);
    event.milliseconds = static_cast<unsigned short>(fields.Number(7, 42));
    event.seriesNo = static_cast<Quillet::ULong>(fields.Number(8, 42));
    return event;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const ContextFromFields context(fields, 9);
    const Quillet::LoggingEvent event = EventFromFields(fields);
    RunHandler(fields, [&event](const char* token, int length, char* out, int room) {
        return Quillet::Utility::OnToken_Layout(token, length, out, room, event);
    });
    return 0;
}
