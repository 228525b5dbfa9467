// CompiledLayout::Format against PatternToString::Convert with the layout handler: the same
// count and the same bytes in the whole buffer, for any pattern, event, context and room,
// also after the caller's copy of the pattern has changed.
//
// Fields: room, pattern, logger name (absent: a string without characters), level, thread
// id, time, milliseconds, series number, then the context fields (NDC top, MDC key and
// value, process-wide key and value).

#include <string>

#include "handler_support.h"
#include "quillet/compiled_layout.h"

using namespace quillet_fuzz;
using Brontal::Utility::String::DString;

namespace {

enum Field : std::size_t { kRoomField = 0, kPatternField = 1, kEventFields = 2 };

Quillet::LoggingEvent EventFromFields(const Fields& fields) {
    Quillet::LoggingEvent event;
    if (fields.Has(kEventFields)) {
        const std::string_view name = fields.Text(kEventFields);
        event.loggerName = DString(name.data(), static_cast<int>(name.size()));
    }
    event.level = static_cast<int>(fields.Number(kEventFields + 1, 70000));
    event.threadId = static_cast<Quillet::ULong>(fields.Number(kEventFields + 2, 6700));
    event.time = fields.Number(kEventFields + 3, 1709611382);
    event.milliseconds = static_cast<unsigned short>(fields.Number(kEventFields + 4, 42));
    event.seriesNo = static_cast<Quillet::ULong>(fields.Number(kEventFields + 5, 42));
    return event;
}

void ExpectSameBuffers(const GuardedBuffer& expected, int expectedCount,
                       const GuardedBuffer& actual, int actualCount) {
    CheckWritten(actual, actualCount);
    FUZZ_CHECK(expectedCount == actualCount);
    FUZZ_CHECK(
        std::memcmp(expected.data(), actual.data(), static_cast<std::size_t>(actual.size())) == 0);
}

// Both ways into two buffers filled differently: every byte behind the NUL must be left
// alone by both, or differ between them.
void Compare(const Quillet::CompiledLayout& layout, const char* pattern,
             const Quillet::LoggingEvent& event, int room) {
    for (const unsigned char fill : {0x00, 0xFF}) {
        GuardedBuffer expected(room, fill);
        GuardedBuffer actual(room, fill);
        const int expectedCount = Quillet::PatternToString::Convert(
            pattern, expected.data(), room,
            [&event](const char* token, int length, char* out, int outRemaining) {
                return Quillet::Utility::OnToken_Layout(token, length, out, outRemaining, event);
            });
        const int actualCount = layout.Format(event, actual.data(), room);
        ExpectSameBuffers(expected, expectedCount, actual, actualCount);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const ContextFromFields context(fields, kEventFields + 6);
    const Quillet::LoggingEvent event = EventFromFields(fields);
    const int room = static_cast<int>(fields.NumberIn(kRoomField, -1, 4096, 260));
    const std::string source(fields.Text(kPatternField));
    ExactText pattern(source, true);

    const Quillet::CompiledLayout layout(pattern.data());
    Compare(layout, source.c_str(), event, room > 0 ? room : 0);
    if (room < 0) {
        char untouched = 'x';
        FUZZ_CHECK(layout.Format(event, &untouched, room) == 0 && untouched == 'x');
    }
    // The layout kept its own copy: a change to the caller's text is not seen.
    if (!source.empty()) {
        std::memset(pattern.data(), '{', source.size());
        Compare(layout, source.c_str(), event, room > 0 ? room : 0);
    }
    return 0;
}
