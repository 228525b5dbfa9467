#include "quillet/buffer_formatter.h"

#include "format/bounded_out.h"
#include "format/conversions.h"
#include "format/template_group.h"

namespace Quillet {

namespace {

using detail::ArgKind;
using detail::BoundedOut;
using detail::FormatArg;

void WriteArgument(BoundedOut& out, const FormatArg& arg, const char* spec) noexcept {
    switch (arg.kind) {
        case ArgKind::Char:
            if (spec == nullptr) {
                out.PutChar(arg.c);
            } else {
                // A char reaches the integer conversion sign-extended, whatever char's sign.
                const int value = static_cast<signed char>(arg.c);
                detail::WriteInteger(out, static_cast<std::uint32_t>(value), true, spec);
            }
            return;
        case ArgKind::Int:
            if (spec == nullptr) {
                detail::WriteDecimal(out, static_cast<std::uint32_t>(arg.i), true, {0, false});
            } else {
                detail::WriteInteger(out, static_cast<std::uint32_t>(arg.i), true, spec);
            }
            return;
        case ArgKind::ULong:
            if (spec == nullptr) {
                detail::WriteDecimal(out, arg.u, false, {0, false});
            } else {
                detail::WriteInteger(out, arg.u, false, spec);
            }
            return;
        case ArgKind::UShort:
            if (spec == nullptr) {
                detail::WriteDecimal(out, arg.us, false, {0, false});
            } else {
                detail::WriteInteger(out, arg.us, false, spec);
            }
            return;
        case ArgKind::Text:
        case ArgKind::DString:
            if (spec != nullptr) {
                detail::WriteText(out, arg.text.characters, arg.text.length, spec);
            } else if (arg.text.characters != nullptr) {
                out.Put(arg.text.characters, static_cast<std::size_t>(arg.text.length));
            } else if (arg.kind == ArgKind::Text) {
                out.Put("null", 4);  // a null pointer argument; an empty DString writes nothing
            }
            return;
    }
}

void WriteTemplate(BoundedOut& out, const char* formatTemplate, const FormatArg* args,
                   int count) noexcept {
    int counter = -1;
    const char* run = formatTemplate;
    const char* p = formatTemplate;
    while (*p != '\0') {
        if (*p != '{') {
            ++p;
            continue;
        }
        out.Put(run, static_cast<std::size_t>(p - run));
        const detail::TemplateGroup group = detail::ReadGroup(p + 1, counter);
        if (group.index >= 0 && group.index < count)
            WriteArgument(out, args[group.index], group.spec);
        p = run = group.next;
    }
    out.Put(run, static_cast<std::size_t>(p - run));
}

// Runs one conversion at the cursor of `f`, bounded by the room left, and leaves a NUL behind
// its text inside the buffer.
template <class Conversion>
void AppendAtCursor(BufferFormatter& f, Conversion convert) noexcept {
    const auto used = f.cursor - f.start;
    if (f.capacity <= 0 || used < 0 || used >= f.capacity) return;
    BoundedOut out{f.cursor, f.start + (f.capacity - 1)};
    convert(out);
    *out.cursor = '\0';
    f.cursor = out.cursor;
}

}  // namespace

int BufferFormatter::FormatList(const char* formatTemplate, const detail::FormatArg* args,
                                int count) {
    cursor = start;
    if (capacity <= 0) return 0;
    BoundedOut out{start, start + (capacity - 1)};
    if (formatTemplate != nullptr) WriteTemplate(out, formatTemplate, args, count);
    *out.cursor = '\0';
    cursor = out.cursor;
    return static_cast<int>(out.cursor - start);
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
