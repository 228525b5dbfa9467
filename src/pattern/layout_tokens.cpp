#include "pattern/layout_tokens.h"

#include <string_view>

#include "format/bounded_out.h"
#include "format/integer_text.h"
#include "levels_time/level_names.h"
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

// The general path of WriteLevel, for every tail and room: a name with a width padded by
// PutPadded (cut where the room ends), a level without a name as its decimal text, any other
// tail through the engine.
QUILLET_OUT_OF_LINE int WriteLevelAnyTail(const char* tail, int tailLength, char* out,
                                          int outRemaining, int level) {
    const Levels::LevelText name = Levels::NameTextOf(level);
    if (name.text != nullptr) {
        WidthTail width{};
        if (ReadWidthTail(tail, tailLength, width)) {
            return detail::WriteWithin(out, outRemaining, [&](detail::BoundedOut& o) {
                detail::PutPadded(o, name.text, name.length, width.width, width.leftAligned);
            });
        }
        const char* text = name.text;
        return WriteField(tail, tailLength, "{$}", text, out, outRemaining);
    }
    if (tailLength == 0) return detail::WriteDecimalWithin(level, 0, false, out, outRemaining);
    constexpr int kDecimalSize = 12;
    char decimal[kDecimalSize];
    BufferFormatter{decimal, decimal, kDecimalSize}.Format("{$}", level);
    const char* text = decimal;
    return WriteField(tail, tailLength, "{$}", text, out, outRemaining);
}

}  // namespace

// The fast path beside WriteLevelAnyTail: a named level's name alone or padded to a width that
// its padded forms hold, when it fits whole, in one copy.
// Layout.PaddedLevelNamesEqualTheEngineAtEveryRoom holds the two paths to the engine's text.
QUILLET_OUT_OF_LINE int WriteLevel(const char* tail, int tailLength, char* out, int outRemaining,
                                   const LoggingEvent& event) {
    const int index = Levels::IndexOf(event.level);
    WidthTail width{};
    if (index >= 0 && ReadWidthTail(tail, tailLength, width) && width.width <= Levels::kPaddedWidth)
        [[likely]] {
        const PaddedLevel padded = PaddedLevelOf(index, width.width, width.leftAligned);
        if (padded.length < outRemaining) [[likely]] {
            detail::CopyShortBlock(out, padded.from, static_cast<std::size_t>(padded.length));
            out[padded.length] = '\0';
            return padded.length;
        }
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
// "{logger}" at every room, Layout.LoggerWithoutCharacters an empty and a null name).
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
