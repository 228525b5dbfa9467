#include "pattern/layout_tokens.h"

#include <string_view>

#include "format/bounded_out.h"
#include "format/integer_text.h"
#include "levels_time/level_names.h"
#include "pattern/date_part_tokens.h"
#include "pattern/handler_families.h"
#include "pattern/standard_tokens.h"
#include "pattern/tail_template.h"
#include "quillet/buffer_formatter.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"

namespace Quillet::Tokens {

namespace {

using Brontal::Utility::String::DString;

// Writes one value: with `plainTemplate` when the token has no tail, otherwise with the spec
// template of the tail. Out of line, so that the engine's frame stays off the direct writers'
// paths.
template <class Value>
QUILLET_OUT_OF_LINE int WriteField(const char* tail, int tailLength, const char* plainTemplate,
                                   const Value& value, char* out, int outRemaining) {
    BufferFormatter formatter{out, out, outRemaining};
    if (tailLength == 0) return formatter.Format(plainTemplate, value);
    const SpecTemplate spec(tail, tailLength);
    return spec.IsUsable() ? formatter.Format(spec.Text(), value) : 0;
}

// The width of a tail ":N", ":-N" or ":+N" (one to three digits and nothing else), as the
// engine reads it for a text; false for any other tail, which the engine then reads itself.
bool ReadSimpleWidth(const char* tail, int tailLength, int& width, bool& leftAligned) noexcept {
    if (tailLength < 2 || tail[0] != ':') return false;
    int at = 1;
    leftAligned = tail[1] == '-';
    if (leftAligned || tail[1] == '+') ++at;
    const int digits = tailLength - at;
    if (digits < 1 || digits > 3) return false;
    width = 0;
    for (; at < tailLength; ++at) {
        const auto digit = static_cast<unsigned>(tail[at] - '0');
        if (digit > 9u) return false;
        width = width * 10 + static_cast<int>(digit);
    }
    return true;
}

// A level without a name writes its decimal text as the name would be written.
QUILLET_OUT_OF_LINE int WriteUnnamedLevel(const char* tail, int tailLength, char* out,
                                          int outRemaining, int level) {
    if (tailLength == 0) return detail::WriteDecimalWithin(level, 0, false, out, outRemaining);
    constexpr int kDecimalSize = 12;
    char decimal[kDecimalSize];
    BufferFormatter{decimal, decimal, kDecimalSize}.Format("{$}", level);
    const char* text = decimal;
    return WriteField(tail, tailLength, "{$}", text, out, outRemaining);
}

}  // namespace

QUILLET_OUT_OF_LINE int WriteThread(const char* tail, int tailLength, char* out, int outRemaining,
                                    const LoggingEvent& event) {
    if (tailLength == 0) return detail::WriteHexWithin(event.threadId, 4, out, outRemaining);
    return WriteField(tail, tailLength, "{$:X04}", event.threadId, out, outRemaining);
}

QUILLET_OUT_OF_LINE int WriteLevelLetter(const char*, int, char* out, int outRemaining,
                                         const LoggingEvent& event) {
    const char letter = Levels::LetterOf(event.level);
    return detail::WriteWithin(out, outRemaining,
                               [letter](detail::BoundedOut& o) { o.PutChar(letter); });
}

namespace {

// The general path of WriteLevel, for every tail and room. A name alone or with a simple
// width is padded by the engine's own PutPadded; any other tail goes through the engine.
QUILLET_OUT_OF_LINE int WriteLevelAnyTail(const char* tail, int tailLength, char* out,
                                          int outRemaining, int level) {
    const Levels::LevelText name = Levels::NameTextOf(level);
    if (name.text == nullptr) return WriteUnnamedLevel(tail, tailLength, out, outRemaining, level);
    int width = 0;
    bool leftAligned = false;
    if (tailLength == 0 || ReadSimpleWidth(tail, tailLength, width, leftAligned)) {
        return detail::WriteWithin(out, outRemaining, [&](detail::BoundedOut& o) {
            detail::PutPadded(o, name.text, name.length, width, leftAligned);
        });
    }
    const char* text = name.text;
    return WriteField(tail, tailLength, "{$}", text, out, outRemaining);
}

}  // namespace

namespace {

// The padded form that a tail selects from a named level's row: none (the name alone), or
// ":-N" / ":+N" with one digit N. False for any other tail, which the general path reads.
QUILLET_FORCE_INLINE bool SelectPaddedForm(const Levels::PaddedName& name, const char* tail,
                                           int tailLength, const char*& from, int& total) {
    from = name.left;
    total = name.length;
    if (tailLength == 0) return true;
    if (tailLength != 3 || tail[0] != ':') return false;
    const auto width = static_cast<unsigned>(tail[2] - '0');
    if (width > 9u) return false;
    if (static_cast<int>(width) > total) total = static_cast<int>(width);
    if (tail[1] == '+') {
        from = name.right + (Levels::kPaddedWidth - total);
        return true;
    }
    return tail[1] == '-';
}

}  // namespace

// The fast path beside WriteLevelAnyTail: a named level's name alone, or padded to a width of
// one digit (":-8", ":+8"), that fits whole, copied from its padded forms in one move.
// Layout.PaddedLevelNamesEqualTheEngineAtEveryRoom holds the two paths to the engine's text
// for every named level, tail and room. One copy of the padded form instead of a copy and a
// fill took B2's line from 1373 to 1358 instructions (callgrind).
QUILLET_OUT_OF_LINE int WriteLevel(const char* tail, int tailLength, char* out, int outRemaining,
                                   const LoggingEvent& event) {
    const int index = Levels::IndexOf(event.level);
    const char* from = nullptr;
    int total = 0;
    if (index >= 0 &&
        SelectPaddedForm(Levels::kPaddedNames.rows[index], tail, tailLength, from, total) &&
        total < outRemaining) [[likely]] {
        detail::CopyShortBlock(out, from, static_cast<std::size_t>(total));
        out[total] = '\0';
        return total;
    }
    return WriteLevelAnyTail(tail, tailLength, out, outRemaining, event.level);
}

namespace {

// Out of line, so that the short name's path beside it needs no frame.
QUILLET_OUT_OF_LINE int WriteNameWithin(std::string_view name, char* out, int outRemaining) {
    return detail::WriteWithin(out, outRemaining,
                               [name](detail::BoundedOut& o) { o.Put(name.data(), name.size()); });
}

}  // namespace

// A plain name of up to 16 characters that fits whole is copied in fixed-size moves; the
// bounded copy beside it is the general path (Layout.StaysInsideEveryBufferSize expands
// "{logger}" at every room, Layout.LoggerWithoutCharacters an empty and a null name). The short
// copy in place took B2's line from 1358 to 1353 instructions (callgrind).
QUILLET_OUT_OF_LINE int WriteLogger(const char* tail, int tailLength, char* out, int outRemaining,
                                    const LoggingEvent& event) {
    if (tailLength == 0) {
        const std::string_view name = event.loggerName.View();
        const int length = static_cast<int>(name.size());
        if (name.size() <= 16 && length < outRemaining) [[likely]] {
            detail::CopyShortBlock(out, name.data(), name.size());
            out[length] = '\0';
            return length;
        }
        return WriteNameWithin(name, out, outRemaining);
    }
    return WriteField(tail, tailLength, "{$}", event.loggerName, out, outRemaining);
}

QUILLET_OUT_OF_LINE int WriteSeries(const char* tail, int tailLength, char* out, int outRemaining,
                                    const LoggingEvent& event) {
    return WriteField(tail, tailLength, "{$}", event.seriesNo, out, outRemaining);
}

QUILLET_OUT_OF_LINE int WriteFraction(int value, int width, bool zeroFill, char* out,
                                      int outRemaining) {
    return detail::WriteDecimalWithin(value, width, zeroFill, out, outRemaining);
}

}  // namespace Quillet::Tokens

namespace Quillet::Utility {

// The standard tokens, then the event's fields, the date parts of its time and the fractions
// of its second, all found by the one generated switch of Dispatch.
int OnToken_Layout(const char* token, int tokenLength, char* out, int outRemaining,
                   const LoggingEvent& event) {
    using namespace Tokens;
    const TokenCall call{token, tokenLength, out, outRemaining, &event, &event.time};
    return DispatchOver<0>(LayoutFamilies{}, call);
}

}  // namespace Quillet::Utility
