#pragma once

#include <string_view>

#include "format/bounded_out.h"
#include "format/integer_text.h"
#include "levels_time/level_names.h"
#include "pattern/token_dispatch.h"
#include "pattern/token_tail.h"
#include "quillet/pattern.h"

// The layout's own tokens: the event's fields and the fractions of its second. The layout
// handler reads them from these tables, after the standard tokens and before (fields) and
// after (fractions) the date parts.
namespace Quillet::Tokens {

using EventWriter = void (*)(detail::BoundedOut& out, const char* tail, int tailLength,
                             const LoggingEvent& event);

struct EventToken {
    std::string_view name;
    Match match;
    TailUse tail;
    Direct direct;
    EventWriter write;
    const char* about;  // what the token writes, for the pattern check
};

void WriteThread(detail::BoundedOut& out, const char* tail, int tailLength,
                 const LoggingEvent& event);
void WriteLevelLetter(detail::BoundedOut& out, const char* tail, int tailLength,
                      const LoggingEvent& event);
void WriteLevel(detail::BoundedOut& out, const char* tail, int tailLength,
                const LoggingEvent& event);
void WriteLogger(detail::BoundedOut& out, const char* tail, int tailLength,
                 const LoggingEvent& event);
void WriteSeries(detail::BoundedOut& out, const char* tail, int tailLength,
                 const LoggingEvent& event);

// A named level's name (kLevelNames' row `index`) padded to `width` (at most kPaddedWidth),
// as the characters of its padded forms to copy: the one statement of the level's padded
// name, which WriteLevel and the compiled layout write.
struct PaddedLevel {
    const char* from;
    int length;
};

QUILLET_FORCE_INLINE PaddedLevel PaddedLevelOf(int index, int width, bool leftAligned) noexcept {
    const Levels::PaddedName& name = Levels::kPaddedNames.rows[index];
    const int total = width > name.length ? width : name.length;
    return {leftAligned ? name.left : name.right + (Levels::kPaddedWidth - total), total};
}

// The same on the line's output, cut where the room ends.
QUILLET_FORCE_INLINE void PutPaddedLevel(detail::BoundedOut& out, int index, int width,
                                         bool leftAligned) noexcept {
    const PaddedLevel padded = PaddedLevelOf(index, width, leftAligned);
    if (static_cast<std::size_t>(padded.length) <= out.Room()) [[likely]] {
        detail::CopyShortBlock(out.cursor, padded.from, static_cast<std::size_t>(padded.length));
        out.cursor += padded.length;
        return;
    }
    const Levels::PaddedName& name = Levels::kPaddedNames.rows[index];
    detail::PutPadded(out, name.left, name.length, width, leftAligned);
}

// "level:1" stands before "level", which it begins with: every token that begins with
// "level:1" ("level:10" too) is the letter.
inline constexpr EventToken kEventTokens[] = {
    {"thread", Match::Leading, TailUse::Spec, Direct::ThreadId, WriteThread,
     "the event's thread id (plain: hexadecimal, four digits at least)"},
    {"level:1", Match::Leading, TailUse::Ignored, Direct::None, WriteLevelLetter,
     "the level's letter"},
    {"level", Match::Leading, TailUse::Spec, Direct::Level, WriteLevel, "the level's name"},
    {"logger", Match::Leading, TailUse::Spec, Direct::Logger, WriteLogger, "the logger's name"},
    {"seriesNo", Match::Leading, TailUse::Spec, Direct::None, WriteSeries, "the series number"},
};

// A fraction of the event's second: the milliseconds divided by `divisor`, in `width`
// characters filled with blanks or zeros (printf's "%3d", "%03d", ...).
struct FractionToken {
    std::string_view name;
    Match match;
    int divisor;
    int width;
    bool zeroFill;
    const char* about;  // what the token writes, for the pattern check
};

inline constexpr FractionToken kFractionTokens[] = {
    {"fff", Match::Exactly, 1, 3, false, "the milliseconds, blank-filled to three"},
    {"ff", Match::Exactly, 10, 2, false, "the hundredths, blank-filled to two"},
    {"f", Match::Exactly, 100, 1, false, "the tenths"},
    {"FFF", Match::Exactly, 1, 3, true, "the milliseconds, three digits"},
    {"FF", Match::Exactly, 10, 2, true, "the hundredths, two digits"},
    {"F", Match::Exactly, 100, 1, true, "the tenths"},
};

// `value` in `width` characters; the caller divides by a constant, which costs a multiply.
void WriteFraction(detail::BoundedOut& out, int value, int width, bool zeroFill);

// The fast path beside WriteFraction, one function per row, with its divisor, width and fill
// as constants. TokenTables.EveryRowReachesItsWriterThroughEveryHandlerOfItsFamily holds each
// row to WriteFraction, TokenWriters.EqualPrintfAndStayInsideTheRoom holds the writer they
// share to printf at every room.
template <int kDivisor, int kWidth, bool kZeroFill>
QUILLET_FORCE_INLINE void WriteFractionOf(detail::BoundedOut& out, const LoggingEvent& event) {
    const auto value = static_cast<std::uint32_t>(event.milliseconds / kDivisor);
    if (kZeroFill && value < detail::kPowersOf10[kWidth] &&
        static_cast<std::size_t>(kWidth) <= out.Room()) [[likely]] {
        out.cursor += kWidth;
        detail::WriteDecimalDigitsExactly(out.cursor, value, kWidth);
        return;
    }
    WriteFraction(out, static_cast<int>(value), kWidth, kZeroFill);
}

struct EventFamily {
    static constexpr const auto& kRows = kEventTokens;
    static constexpr bool kEmptyIsWritten = false;
    template <std::size_t I>
    static void Write(detail::BoundedOut& out, const TokenCall& call, const char* tail,
                      int tailLength) {
        kRows[I].write(out, tail, tailLength, *call.event);
    }
};

struct FractionFamily {
    static constexpr const auto& kRows = kFractionTokens;
    static constexpr bool kEmptyIsWritten = false;
    template <std::size_t I>
    static void Write(detail::BoundedOut& out, const TokenCall& call, const char*, int) {
        constexpr FractionToken row = kRows[I];
        WriteFractionOf<row.divisor, row.width, row.zeroFill>(out, *call.event);
    }
};

}  // namespace Quillet::Tokens
