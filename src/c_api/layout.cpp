// Layout expansion for an event given as a C struct, once or through a kept layout.
#include <new>
#include <string>

#include "c_api/boundary.h"
#include "quillet/compiled_layout.h"
#include "quillet/pattern.h"
#include "quillet/quillet.h"

// The kept layout is read once; it writes what the one-off call writes.
struct quillet_compiled_layout {
    Quillet::CompiledLayout layout;
};

namespace {

using Brontal::Utility::String::DString;
using Quillet::CApi::Text;
using Quillet::CApi::WriteApart;

DString ToDString(const char* text) {
    const std::string_view view = Text(text);
    return DString(view.data(), static_cast<int>(view.size()));
}

Quillet::LoggingEvent ToEvent(const quillet_event* source) {
    Quillet::LoggingEvent event;
    if (source == nullptr) return event;
    event.loggerName = ToDString(source->logger_name);
    event.message = ToDString(source->message);
    event.location = ToDString(source->location);
    event.level = source->level;
    event.threadId = source->thread_id;
    event.time = source->time;
    event.milliseconds = source->milliseconds;
    event.seriesNo = source->series_no;
    return event;
}

int Expand(const char* layout, const quillet_event* source, char* out, int outSize) {
    const Quillet::LoggingEvent event = ToEvent(source);
    return Quillet::PatternToString::Convert(
        layout, out, outSize,
        [&event](const char* token, int tokenLength, char* cursor, int remaining) {
            return Quillet::Utility::OnToken_Layout(token, tokenLength, cursor, remaining, event);
        });
}

}  // namespace

extern "C" {

QUILLET_API int QUILLET_CALL quillet_layout_format(const char* layout, const quillet_event* event,
                                                   char* out, int out_size) {
    // Only the layout is read while the line is written: the event's texts are copied first.
    return Quillet::CApi::GuardedWrite(out, out_size, [&] {
        return WriteApart(
            out, out_size, [&](char* target) { return Expand(layout, event, target, out_size); },
            layout);
    });
}

QUILLET_API quillet_compiled_layout* QUILLET_CALL
quillet_compiled_layout_create(const char* layout) {
    return Quillet::CApi::Guarded<quillet_compiled_layout*>(nullptr, [layout] {
        return new quillet_compiled_layout{
            Quillet::CompiledLayout(std::string(Text(layout)).c_str())};
    });
}

QUILLET_API int QUILLET_CALL quillet_compiled_layout_format(const quillet_compiled_layout* layout,
                                                            const quillet_event* event, char* out,
                                                            int out_size) {
    if (layout == nullptr) return Quillet::CApi::CopyOut({}, out, out_size);
    // The event's texts are copied before anything is written, so an output over them is safe.
    return Quillet::CApi::GuardedWrite(
        out, out_size, [&] { return layout->layout.Format(ToEvent(event), out, out_size); });
}

QUILLET_API void QUILLET_CALL quillet_compiled_layout_destroy(quillet_compiled_layout* layout) {
    delete layout;
}

}  // extern "C"
