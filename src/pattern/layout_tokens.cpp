#include <cstring>
#include <string_view>

#include "format/bounded_out.h"
#include "pattern/date_part_tokens.h"
#include "pattern/expansion_state.h"
#include "pattern/level_names.h"
#include "pattern/standard_tokens.h"
#include "pattern/tail_template.h"
#include "pattern/token_text.h"
#include "pattern/token_writer.h"
#include "quillet/buffer_formatter.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"
#include "services/counted_chars.h"
#include "services/thread_context_view.h"

namespace Quillet::Utility {

namespace {

using Brontal::Utility::String::DString;

// Writes one value: with `plainTemplate` when the token is its name alone, otherwise with the
// spec template of the tail behind the name. Out of line, so that the engine's frame stays
// off the direct writers' paths.
template <class Value>
QUILLET_OUT_OF_LINE int WriteField(const char* token, int tokenLength, int nameLength,
                                   const char* plainTemplate, const Value& value, char* out,
                                   int outRemaining) {
    BufferFormatter formatter{out, out, outRemaining};
    if (tokenLength == nameLength) return formatter.Format(plainTemplate, value);
    const Tokens::SpecTemplate spec(token + nameLength, tokenLength - nameLength);
    return spec.IsUsable() ? formatter.Format(spec.Text(), value) : 0;
}

QUILLET_OUT_OF_LINE int WriteThread(const char* token, int tokenLength, char* out, int outRemaining,
                                    const LoggingEvent& event) {
    if (!Tokens::StartsWith(token, tokenLength, "thread")) return 0;
    if (tokenLength == 6) return Tokens::WriteHexZeroFilled(event.threadId, 4, out, outRemaining);
    return WriteField(token, tokenLength, 6, "{$:X04}", event.threadId, out, outRemaining);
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

// The text padded with blanks to `width`, when all of it fits; -1 otherwise.
int WritePadded(const char* text, int length, int width, bool leftAligned, char* out,
                int outRemaining) noexcept {
    const int pad = width > length ? width - length : 0;
    if (length + pad >= outRemaining) return -1;
    char* p = out;
    if (!leftAligned) {
        detail::FillBlock(p, ' ', static_cast<std::size_t>(pad));
        p += pad;
    }
    detail::CopyBlock(p, text, static_cast<std::size_t>(length));
    p += length;
    if (leftAligned) {
        detail::FillBlock(p, ' ', static_cast<std::size_t>(pad));
        p += pad;
    }
    *p = '\0';
    return length + pad;
}

// A level token that the fast path leaves: the letter ("level:1" and every token beginning
// with it), a name padded to another width, any other spec through the engine, and a level
// without a name, which writes its decimal text as the name would be written.
QUILLET_OUT_OF_LINE int WriteLevelOther(const char* token, int tokenLength, char* out,
                                        int outRemaining, int level) {
    const Levels::LevelText name = Levels::NameTextOf(level);
    if (tokenLength == 5) {
        return name.text ? Tokens::WriteText(name.text, name.length, out, outRemaining)
                         : Tokens::WriteDecimal(level, 0, false, out, outRemaining);
    }
    if (tokenLength >= 7 && token[5] == ':' && token[6] == '1') {
        const char letter = Levels::LetterOf(level);
        return Tokens::WriteText(&letter, 1, out, outRemaining);
    }
    if (name.text) {
        int width = 0;
        bool leftAligned = false;
        if (ReadSimpleWidth(token + 5, tokenLength - 5, width, leftAligned)) {
            const int written =
                WritePadded(name.text, name.length, width, leftAligned, out, outRemaining);
            if (written >= 0) return written;
        }
        const char* text = name.text;
        return WriteField(token, tokenLength, 5, "{$}", text, out, outRemaining);
    }
    constexpr int kDecimalSize = 12;
    char decimal[kDecimalSize];
    BufferFormatter{decimal, decimal, kDecimalSize}.Format("{$}", level);
    const char* text = decimal;
    return WriteField(token, tokenLength, 5, "{$}", text, out, outRemaining);
}

// The name is written in place, alone or padded to a width of one digit ("level:-8",
// "level:+8"); the token begins with "level". Level names and such widths need at most 18
// characters, which fixed-size moves write without a call. Everything else (the letter,
// other specs, a level without a name, a cut) takes the out-of-line way.
QUILLET_OUT_OF_LINE int WriteLevel(const char* token, int tokenLength, char* out, int outRemaining,
                                   int level) {
    const Levels::LevelText name = Levels::NameTextOf(level);
    const auto length = static_cast<std::size_t>(name.length);
    if (name.text != nullptr && tokenLength == 5 && name.length < outRemaining) {
        detail::CopyShortBlock(out, name.text, length);
        out[length] = '\0';
        return name.length;
    }
    if (name.text != nullptr && tokenLength == 8 && token[5] == ':' &&
        (token[6] == '-' || token[6] == '+') && static_cast<unsigned>(token[7] - '0') <= 9u) {
        const int width = token[7] - '0';
        const int pad = width > name.length ? width - name.length : 0;
        if (name.length + pad < outRemaining) {
            const auto padLength = static_cast<std::size_t>(pad);
            if (token[6] == '-') {
                detail::CopyShortBlock(out, name.text, length);
                detail::FillShortBlock(out + length, ' ', padLength);
            } else {
                detail::FillShortBlock(out, ' ', padLength);
                detail::CopyShortBlock(out + padLength, name.text, length);
            }
            out[length + padLength] = '\0';
            return name.length + pad;
        }
    }
    return WriteLevelOther(token, tokenLength, out, outRemaining, level);
}

// The token begins with "logger".
QUILLET_OUT_OF_LINE int WriteLogger(const char* token, int tokenLength, char* out, int outRemaining,
                                    const DString& name) {
    if (tokenLength == 6) {
        const char* characters = name.GetString();
        return Tokens::CopyWithin(
            characters, Brontal::Utility::String::detail::LengthOf(characters), out, outRemaining);
    }
    return WriteField(token, tokenLength, 6, "{$}", name, out, outRemaining);
}

// A date part written doubled ("MM") or, where `singleToo`, once ("M"); 0 for any other
// token of the same first character.
int WriteRepeatedPart(const char* token, int tokenLength, Tokens::DatePart part, bool singleToo,
                      char* out, int outRemaining, const LoggingEvent& event) {
    if (tokenLength == 2 && token[1] == token[0]) {
        return Tokens::WriteDatePart(part, 2, out, outRemaining, &event.time);
    }
    if (tokenLength == 1 && singleToo) {
        return Tokens::WriteDatePart(part, 0, out, outRemaining, &event.time);
    }
    return 0;
}

QUILLET_OUT_OF_LINE int WriteSeries(const char* token, int tokenLength, char* out, int outRemaining,
                                    const LoggingEvent& event) {
    if (!Tokens::StartsWith(token, tokenLength, "seriesNo")) return 0;
    return WriteField(token, tokenLength, 8, "{$}", event.seriesNo, out, outRemaining);
}

// fff ff f over the milliseconds filled with blanks, FFF FF F with zeros; exact lengths only.
QUILLET_OUT_OF_LINE int WriteFraction(const char* token, int tokenLength, char* out,
                                      int outRemaining, unsigned short milliseconds) {
    if (tokenLength > 3) return 0;
    for (int i = 1; i < tokenLength; ++i) {
        if (token[i] != token[0]) return 0;
    }
    // "{$:d3}" "{$:d2}" "{$:d1}" for f, "{$:d03}" "{$:d02}" "{$:d01}" for F. Constant
    // divisors: the compiler multiplies instead of dividing.
    const bool zeroFill = token[0] == 'F';
    const int value = tokenLength == 3   ? milliseconds
                      : tokenLength == 2 ? milliseconds / 10
                                         : milliseconds / 100;
    return Tokens::WriteDecimal(value, tokenLength, zeroFill, out, outRemaining);
}

// The plain NDC. Out of line like every other writer, so that the dispatch below saves no
// registers: each of its cases ends in a jump. The stack is mostly empty: then only the NUL is
// written, and there is room for it.
QUILLET_OUT_OF_LINE int WriteStackTop(char* out, int outRemaining) {
    const std::string_view top = ThreadContextView::StackTop();
    if (top.empty()) {
        *out = '\0';
        return 0;
    }
    return Tokens::WriteText(top.data(), static_cast<int>(top.size()), out, outRemaining);
}

}  // namespace

// The first character decides which family can match, and where two families share it, the
// second one does. Standard tokens come first; where no event token shares their first two
// characters, nothing else is tried. Date parts are matched here, not looked up again.
int OnToken_Layout(const char* token, int tokenLength, char* out, int outRemaining,
                   const LoggingEvent& event) {
    using Tokens::DatePart;
    if (tokenLength <= 0 || outRemaining <= 0) return 0;
    switch (token[0]) {
        case 'N':
            // The plain stack top directly; NDC with a spec through the standard tokens.
            if (Tokens::Is(token, tokenLength, "NDC")) return WriteStackTop(out, outRemaining);
            return Tokens::StandardToken(token, tokenLength, out, outRemaining);
        case 'P':
        case 'G':
            return Tokens::StandardToken(token, tokenLength, out, outRemaining);
        case 't':
            // tab, else thread.
            if (tokenLength >= 3 && token[1] == 'a') {
                return Tokens::StandardToken(token, tokenLength, out, outRemaining);
            }
            return WriteThread(token, tokenLength, out, outRemaining, event);
        case 'l':
            if (Tokens::StartsWith(token, tokenLength, "level")) {
                return WriteLevel(token, tokenLength, out, outRemaining, event.level);
            }
            if (Tokens::StartsWith(token, tokenLength, "logger")) {
                return WriteLogger(token, tokenLength, out, outRemaining, event.loggerName);
            }
            return 0;
        case 'f':
        case 'F':
            return WriteFraction(token, tokenLength, out, outRemaining, event.milliseconds);
        case 'y':
            return Tokens::Is(token, tokenLength, "yyyy")
                       ? Tokens::WriteDatePart(DatePart::Year, 4, out, outRemaining, &event.time)
                       : 0;
        case 'M':
            // MDC:key, else the month (M, MM).
            if (tokenLength >= 3 && token[1] == 'D') {
                return Tokens::StandardToken(token, tokenLength, out, outRemaining);
            }
            return WriteRepeatedPart(token, tokenLength, DatePart::Month, true, out, outRemaining,
                                     event);
        case 'd':
            return WriteRepeatedPart(token, tokenLength, DatePart::Day, true, out, outRemaining,
                                     event);
        case 'H':
            return WriteRepeatedPart(token, tokenLength, DatePart::Hour, false, out, outRemaining,
                                     event);
        case 'm':
            return WriteRepeatedPart(token, tokenLength, DatePart::Minute, false, out, outRemaining,
                                     event);
        case 's':
            if (tokenLength == 2 && token[1] == 's') {
                return Tokens::WriteDatePart(DatePart::Second, 2, out, outRemaining, &event.time);
            }
            return WriteSeries(token, tokenLength, out, outRemaining, event);
        default:
            return 0;
    }
}

}  // namespace Quillet::Utility
