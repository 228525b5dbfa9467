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

QUILLET_OUT_OF_LINE void WriteThreadAnyTail(BoundedOut& out, const TokenSpec& spec,
                                            const TokenSource& source) {
    const ULong id = source.event->threadId;
    if (spec.tailLength == 0) return detail::WriteHex(out, id, true, {4, true});
    WriteField(out, spec.tail, spec.tailLength, "{$:X04}", id);
}

QUILLET_OUT_OF_LINE void WriteLevelLetter(BoundedOut& out, const TokenSpec&,
                                          const TokenSource& source) {
    out.PutChar(Levels::LetterOf(source.event->level));
}

// For every tail and room: a name with a width padded by PutPadded (cut where the room ends),
// a level without a name as its decimal text, any other tail through the engine.
QUILLET_OUT_OF_LINE void WriteLevelAnyTail(BoundedOut& out, const TokenSpec& spec,
                                           const TokenSource& source) {
    const int level = source.event->level;
    const Levels::LevelText name = Levels::NameTextOf(level);
    if (name.text != nullptr) {
        if (spec.HasWidth()) {
            return detail::PutPadded(out, name.text, name.length, spec.width, spec.LeftAligned());
        }
        const char* text = name.text;
        return WriteField(out, spec.tail, spec.tailLength, "{$}", text);
    }
    const auto bits = static_cast<std::uint32_t>(level);
    if (spec.tailLength == 0) return detail::WriteDecimal(out, bits, true, {0, false});
    constexpr int kDecimalSize = 12;
    char decimal[kDecimalSize];
    BoundedOut digits = BoundedOut::Over(decimal, kDecimalSize);
    detail::WriteDecimal(digits, bits, true, {0, false});
    digits.Finish();
    const char* text = decimal;
    WriteField(out, spec.tail, spec.tailLength, "{$}", text);
}

QUILLET_OUT_OF_LINE void WriteLoggerAnyTail(BoundedOut& out, const TokenSpec& spec,
                                            const TokenSource& source) {
    WriteField(out, spec.tail, spec.tailLength, "{$}", source.event->loggerName);
}

QUILLET_OUT_OF_LINE void WriteSeries(BoundedOut& out, const TokenSpec& spec,
                                     const TokenSource& source) {
    WriteField(out, spec.tail, spec.tailLength, "{$}", source.event->seriesNo);
}

QUILLET_OUT_OF_LINE void WriteFraction(BoundedOut& out, int value, int width, bool zeroFill) {
    detail::WriteDecimal(out, static_cast<std::uint32_t>(value), true, {width, zeroFill});
}

}  // namespace Quillet::Tokens
