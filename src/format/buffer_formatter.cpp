#include "quillet/buffer_formatter.h"

#include "format/bounded_out.h"
#include "format/conversions.h"
#include "format/scan_stops.h"
#include "format/template_group.h"
#include "format/template_writer.h"

namespace Quillet {

namespace {

using detail::ArgKind;
using detail::BoundedOut;
using detail::FormatArg;

// The 64-bit kinds, out of the walk: the library's own templates pass 32-bit kinds only, and
// the walk keeps its code and its registers for them. `spec` is null for the default text. The
// cursor goes in and out by value, as in WriteAnyGroup.
QUILLET_OUT_OF_LINE char* WriteWideInteger(char* cursor, char* limit, const FormatArg& arg,
                                           const char* spec) noexcept {
    BoundedOut out{cursor, cursor, limit};
    const bool isSigned = arg.kind == ArgKind::Int64;
    if (spec == nullptr) {
        detail::WriteDecimalBits(out, arg.wideBits, isSigned, {0, false});
    } else {
        detail::IntegerSpec integer;
        detail::ReadIntegerSpec(spec, integer);
        detail::WriteIntegerBits(out, arg.wideBits, isSigned, spec, integer);
    }
    return out.cursor;
}

// The text of a placeholder without a format spec.
QUILLET_FORCE_INLINE void WriteDefaultText(BoundedOut& out, const FormatArg& arg) noexcept {
    switch (arg.kind) {
        case ArgKind::Char:
            out.PutChar(static_cast<char>(arg.bits));
            return;
        case ArgKind::Int:
        case ArgKind::ULong:
        case ArgKind::UShort:
            detail::WriteDecimal(out, arg.bits, arg.kind == ArgKind::Int, {0, false});
            return;
        case ArgKind::Text:
        case ArgKind::DString:
            if (arg.text.characters == nullptr) {
                // a null pointer argument; a DString without characters writes nothing
                if (arg.kind == ArgKind::Text) out.Put("null", 4);
            } else if (arg.text.length > 0) {
                out.Put(arg.text.characters, static_cast<std::size_t>(arg.text.length));
            }
            return;
        case ArgKind::Int64:
        case ArgKind::UInt64:
            out.cursor = WriteWideInteger(out.cursor, out.limit, arg, nullptr);
            return;
    }
}

// The conversion of a placeholder with a format spec; `integer` is the spec as read for an
// integer kind.
QUILLET_FORCE_INLINE void WriteWithSpec(BoundedOut& out, const FormatArg& arg, const char* spec,
                                        const detail::IntegerSpec& integer) noexcept {
    if (detail::IsNarrowIntegerKind(arg.kind)) {
        detail::WriteInteger(out, arg.bits, detail::IsSignedKind(arg.kind), spec, integer);
    } else if (arg.kind <= ArgKind::DString) {
        detail::WriteText(out, arg.text.characters, arg.text.length, spec);
    } else {
        out.cursor = WriteWideInteger(out.cursor, out.limit, arg, spec);
    }
}

struct GroupStep {
    const char* next;
    char* cursor;
    int counter;
};

// Any group that is not "{$}" or "{$:...}": the general path beside the walk's two shapes
// (format_template_test holds them to the same rules). The output cursor goes in and out by
// value, so that the walk keeps it in a register across the call.
GroupStep WriteAnyGroup(char* cursor, char* limit, const char* body, int counter,
                        const FormatArg* args, int count) noexcept {
    BoundedOut out{cursor, cursor, limit};
    const detail::TemplateGroup group = detail::ReadGroup(body, counter);
    if (static_cast<unsigned>(group.index) < static_cast<unsigned>(count)) {
        const FormatArg& arg = args[group.index];
        if (group.spec == nullptr) {
            WriteDefaultText(out, arg);
        } else {
            detail::IntegerSpec integer;
            detail::ReadIntegerSpec(group.spec, integer);
            WriteWithSpec(out, arg, group.spec, integer);
        }
    }
    return {group.next, out.cursor, counter};
}

// What FormatList's walk does behind each group: nothing.
struct IgnoreGroups {
    void operator()(const char*, const char*) const noexcept {}
};

// `noteGroup(begin, end)` hears where each group's text lies in the buffer.
template <class GroupNote>
void WriteTemplate(BoundedOut& out, const char* formatTemplate, const FormatArg* args, int count,
                   GroupNote noteGroup) noexcept {
    int counter = -1;
    const char* p = formatTemplate;
    for (;;) {
        const char* run = p;
        p = detail::FindStop(p, detail::kOpeningBraceStops);
        if (p != run) out.Put(run, static_cast<std::size_t>(p - run));
        if (*p == '\0') return;
        const char* const groupBegin = out.cursor;
        // The shapes of the library's own templates, "{$}" and "{$:spec}", are read here; the
        // integer spec is read on the way to the "}", which mostly follows its digits.
        if (p[1] == '$' && p[2] == '}') {
            ++counter;
            if (static_cast<unsigned>(counter) < static_cast<unsigned>(count)) {
                WriteDefaultText(out, args[counter]);
            }
            p += 3;
        } else if (p[1] == '$' && p[2] == ':') {
            ++counter;
            const char* spec = p + 3;
            detail::IntegerSpec integer;
            p = detail::PastGroupEnd(detail::FindGroupEnd(detail::ReadIntegerSpec(spec, integer)));
            if (static_cast<unsigned>(counter) < static_cast<unsigned>(count)) {
                WriteWithSpec(out, args[counter], spec, integer);
            }
        } else {
            const GroupStep step =
                WriteAnyGroup(out.cursor, out.limit, p + 1, counter, args, count);
            p = step.next;
            out.cursor = step.cursor;
            counter = step.counter;
        }
        noteGroup(groupBegin, out.cursor);
    }
}

// Runs one conversion at the cursor of `f`, bounded by the room left, and leaves a NUL behind
// its text inside the buffer.
template <class Conversion>
void AppendAtCursor(BufferFormatter& f, Conversion convert) noexcept {
    const auto used = f.cursor - f.start;
    if (f.capacity <= 0 || used < 0 || used >= f.capacity) return;
    BoundedOut out{f.cursor, f.cursor, f.start + (f.capacity - 1)};
    convert(out);
    out.Finish();
    f.cursor = out.cursor;
}

// The walk of FormatList and FormatListWithSpans.
template <class GroupNote>
int FormatInto(BufferFormatter& f, const char* formatTemplate, const FormatArg* args, int count,
               GroupNote noteGroup) noexcept {
    f.cursor = f.start;
    if (f.capacity <= 0) return 0;
    // The walk takes only the cursor and the limit, since a copy of `start` held through it
    // would cost the walk a register. The NUL and the count are Finish()'s.
    BoundedOut walk = BoundedOut::Over(f.start, f.capacity);
    if (formatTemplate != nullptr) WriteTemplate(walk, formatTemplate, args, count, noteGroup);
    BoundedOut out{f.start, walk.cursor, walk.limit};
    const int written = out.Finish();
    f.cursor = out.cursor;
    return written;
}

}  // namespace

void detail::WriteTemplateOn(BoundedOut& out, const char* formatTemplate, const FormatArg* args,
                             int count) noexcept {
    if (formatTemplate != nullptr) WriteTemplate(out, formatTemplate, args, count, IgnoreGroups{});
}

int BufferFormatter::FormatList(const char* formatTemplate, const detail::FormatArg* args,
                                int count) {
    return FormatInto(*this, formatTemplate, args, count, IgnoreGroups{});
}

int BufferFormatter::FormatListWithSpans(const char* formatTemplate, const detail::FormatArg* args,
                                         int count, detail::GroupSpan* spans, int spanCount) {
    int index = 0;
    const char* const first = start;
    return FormatInto(
        *this, formatTemplate, args, count,
        [&index, first, spans, spanCount](const char* begin, const char* end) {
            if (index < spanCount) {
                spans[index] = {static_cast<int>(begin - first), static_cast<int>(end - first)};
            }
            ++index;
        });
}

// Called on their own, the conversions treat a null spec as an empty one.
void BufferFormatter::AppendInteger(int value, const char* spec) {
    if (spec == nullptr) return;
    AppendAtCursor(*this, [&](BoundedOut& out) {
        detail::WriteInteger(out, static_cast<std::uint32_t>(value), true, spec);
    });
}

void BufferFormatter::AppendInteger(ULong value, const char* spec) {
    if (spec == nullptr) return;
    AppendAtCursor(*this, [&](BoundedOut& out) { detail::WriteInteger(out, value, false, spec); });
}

void BufferFormatter::AppendInteger(unsigned short value, const char* spec) {
    if (spec == nullptr) return;
    AppendAtCursor(*this, [&](BoundedOut& out) { detail::WriteInteger(out, value, false, spec); });
}

void BufferFormatter::AppendText(const char* characters, int length, const char* spec) {
    AppendAtCursor(*this, [&](BoundedOut& out) {
        detail::WriteText(out, characters, length, spec != nullptr ? spec : "");
    });
}

void BufferFormatter::AppendReal(double value, const char* spec) {
    AppendAtCursor(*this, [&](BoundedOut& out) {
        detail::WriteRealAt(out, value, spec != nullptr ? spec : "f");
    });
}

}  // namespace Quillet
