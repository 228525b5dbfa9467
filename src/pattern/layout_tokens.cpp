#include "pattern/layout_tokens.h"

#include <string_view>

#include "format/bounded_out.h"
#include "format/integer_text.h"
#include "format/template_writer.h"
#include "levels_time/level_names.h"
#include "pattern/tail_template.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"

namespace Quillet::Tokens {

namespace {

using Brontal::Utility::String::DString;
using detail::BoundedOut;

// Writes one value: with `plainTemplate` when the token has no tail, otherwise with the spec
// template of the tail. Out of line, so that the engine's frame stays off the direct writers'
// paths.
template <class Value>
QUILLET_OUT_OF_LINE void WriteField(BoundedOut& out, const char* tail, int tailLength,
                                    const char* plainTemplate, const Value& value) {
    if (tailLength == 0) return detail::FormatOn(out, plainTemplate, value);
    const SpecTemplate spec(tail, tailLength);
    if (spec.IsUsable()) detail::FormatOn(out, spec.Text(), value);
}

}  // namespace

QUILLET_OUT_OF_LINE void WriteThread(BoundedOut& out, const char* tail, int tailLength,
                                     const LoggingEvent& event) {
    if (tailLength == 0) return detail::WriteHex(out, event.threadId, true, {4, true});
    WriteField(out, tail, tailLength, "{$:X04}", event.threadId);
}

QUILLET_OUT_OF_LINE void WriteLevelLetter(BoundedOut& out, const char*, int,
                                          const LoggingEvent& event) {
    out.PutChar(Levels::LetterOf(event.level));
}

namespace {

// The general path of WriteLevel, for every tail and room: a name with a width padded by
// PutPadded (cut where the room ends), a level without a name as its decimal text, any other
// tail through the engine.
QUILLET_OUT_OF_LINE void WriteLevelAnyTail(BoundedOut& out, const char* tail, int tailLength,
                                           int level) {
    const Levels::LevelText name = Levels::NameTextOf(level);
    if (name.text != nullptr) {
        WidthTail width{};
        if (ReadWidthTail(tail, tailLength, width)) {
            return detail::PutPadded(out, name.text, name.length, width.width, width.leftAligned);
        }
        const char* text = name.text;
        return WriteField(out, tail, tailLength, "{$}", text);
    }
    const auto bits = static_cast<std::uint32_t>(level);
    if (tailLength == 0) return detail::WriteDecimal(out, bits, true, {0, false});
    constexpr int kDecimalSize = 12;
    char decimal[kDecimalSize];
    BoundedOut digits = BoundedOut::Over(decimal, kDecimalSize);
    detail::WriteDecimal(digits, bits, true, {0, false});
    digits.Finish();
    const char* text = decimal;
    WriteField(out, tail, tailLength, "{$}", text);
}

}  // namespace

// The fast path beside WriteLevelAnyTail: a named level's name alone or padded to a width that
// its padded forms hold, in one copy. Layout.PaddedLevelNamesEqualTheEngineAtEveryRoom holds
// the two paths to the engine's text.
QUILLET_OUT_OF_LINE void WriteLevel(BoundedOut& out, const char* tail, int tailLength,
                                    const LoggingEvent& event) {
    const int index = Levels::IndexOf(event.level);
    WidthTail width{};
    if (index >= 0 && ReadWidthTail(tail, tailLength, width) && width.width <= Levels::kPaddedWidth)
        [[likely]] {
        return PutPaddedLevel(out, index, width.width, width.leftAligned);
    }
    WriteLevelAnyTail(out, tail, tailLength, event.level);
}

// The plain name is copied where it lies (Layout.StaysInsideEveryBufferSize expands
// "{logger}" at every room, Layout.LoggerWithoutCharacters an empty and a null name).
QUILLET_OUT_OF_LINE void WriteLogger(BoundedOut& out, const char* tail, int tailLength,
                                     const LoggingEvent& event) {
    if (tailLength == 0) {
        const std::string_view name = event.loggerName.View();
        return out.Put(name.data(), name.size());
    }
    WriteField(out, tail, tailLength, "{$}", event.loggerName);
}

QUILLET_OUT_OF_LINE void WriteSeries(BoundedOut& out, const char* tail, int tailLength,
                                     const LoggingEvent& event) {
    WriteField(out, tail, tailLength, "{$}", event.seriesNo);
}

QUILLET_OUT_OF_LINE void WriteFraction(BoundedOut& out, int value, int width, bool zeroFill) {
    detail::WriteDecimal(out, static_cast<std::uint32_t>(value), true, {width, zeroFill});
}

}  // namespace Quillet::Tokens
