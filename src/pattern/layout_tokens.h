#pragma once

#include <string_view>

#include "format/bounded_out.h"
#include "format/integer_text.h"
#include "levels_time/level_names.h"
#include "pattern/token_dispatch.h"
#include "pattern/token_row.h"
#include "pattern/token_tail.h"
#include "quillet/pattern.h"

// The layout's own tokens: the event's fields and the fractions of its second. The layout
// handler reads them from these tables, after the standard tokens and before (fields) and
// after (fractions) the date parts.
namespace Quillet::Tokens {

// The general paths of the writers below, out of line.
void WriteThreadAnyTail(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);
void WriteLevelAnyTail(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);
void WriteLoggerAnyTail(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);

void WriteLevelLetter(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);
void WriteSeries(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);

// A named level's name (kLevelNames' row `index`) padded to `width` (at most kPaddedWidth):
// one copy of its padded form when it fits whole, cut where the room ends otherwise.
QUILLET_FORCE_INLINE void PutPaddedLevel(detail::BoundedOut& out, int index, int width,
                                         bool leftAligned) noexcept {
    const Levels::PaddedName& name = Levels::kPaddedNames.rows[index];
    const int total = width > name.length ? width : name.length;
    if (static_cast<std::size_t>(total) <= out.Room()) [[likely]] {
        const char* from = leftAligned ? name.left : name.right + (Levels::kPaddedWidth - total);
        detail::CopyShortBlock(out.cursor, from, static_cast<std::size_t>(total));
        out.cursor += total;
        return;
    }
    detail::PutPadded(out, name.left, name.length, width, leftAligned);
}

// The id in four hexadecimal digits, when it has no more and they fit; every other case on
// the general path.
QUILLET_FORCE_INLINE void WriteThread(detail::BoundedOut& out, const TokenSpec& spec,
                                      const TokenSource& source) {
    const ULong id = source.event->threadId;
    if (spec.tailLength == 0 && id <= 0xFFFFu && out.Room() >= 4) [[likely]] {
        out.cursor += 4;
        detail::WriteHexDigitsExactly(out.cursor, static_cast<std::uint32_t>(id), 4,
                                      "0123456789ABCDEF");
        return;
    }
    WriteThreadAnyTail(out, spec, source);
}

// A named level's name alone or padded to a width that its padded forms hold, in one copy.
// Layout.PaddedLevelNamesEqualTheEngineAtEveryRoom holds the two paths to the engine's text.
QUILLET_FORCE_INLINE void WriteLevel(detail::BoundedOut& out, const TokenSpec& spec,
                                     const TokenSource& source) {
    const int index = Levels::IndexOf(source.event->level);
    if (index >= 0 && spec.HasWidth() && spec.width <= Levels::kPaddedWidth) [[likely]] {
        return PutPaddedLevel(out, index, spec.width, spec.LeftAligned());
    }
    WriteLevelAnyTail(out, spec, source);
}

// The plain name is copied where it lies (Layout.StaysInsideEveryBufferSize expands
// "{logger}" at every room, Layout.LoggerWithoutCharacters an empty and a null name).
QUILLET_FORCE_INLINE void WriteLogger(detail::BoundedOut& out, const TokenSpec& spec,
                                      const TokenSource& source) {
    if (spec.tailLength != 0) return WriteLoggerAnyTail(out, spec, source);
    const std::string_view name = source.event->loggerName.View();
    out.Put(name.data(), name.size());
}

// "level:1" stands before "level", which it begins with: every token that begins with
// "level:1" ("level:10" too) is the letter.
inline constexpr TokenRow kEventTokens[] = {
    {.name = "thread",
     .match = Match::Leading,
     .tail = TailUse::Spec,
     .write = WriteThread,
     .about = "the event's thread id (plain: hexadecimal, four digits at least)"},
    {.name = "level:1",
     .match = Match::Leading,
     .tail = TailUse::Ignored,
     .write = WriteLevelLetter,
     .about = "the level's letter"},
    {.name = "level",
     .match = Match::Leading,
     .tail = TailUse::Spec,
     .write = WriteLevel,
     .about = "the level's name"},
    {.name = "logger",
     .match = Match::Leading,
     .tail = TailUse::Spec,
     .write = WriteLogger,
     .about = "the logger's name"},
    {.name = "seriesNo",
     .match = Match::Leading,
     .tail = TailUse::Spec,
     .write = WriteSeries,
     .about = "the series number"},
};

// `value` in `width` characters; the caller divides by a constant, which costs a multiply.
void WriteFraction(detail::BoundedOut& out, int value, int width, bool zeroFill);

// A fraction of the event's second, one writer per row: the milliseconds divided by
// `kDivisor`, in `kWidth` characters filled with blanks or zeros (printf's "%3d", "%03d",
// ...). TokenTables.EveryRowReachesItsWriterThroughEveryHandlerOfItsFamily holds each row to
// WriteFraction, TokenWriters.EqualPrintfAndStayInsideTheRoom holds the writer they share to
// printf at every room.
template <int kDivisor, int kWidth, bool kZeroFill>
QUILLET_FORCE_INLINE void WriteFractionOf(detail::BoundedOut& out, const TokenSpec&,
                                          const TokenSource& source) {
    const auto value = static_cast<std::uint32_t>(source.event->milliseconds / kDivisor);
    if (kZeroFill && value < detail::kPowersOf10[kWidth] &&
        static_cast<std::size_t>(kWidth) <= out.Room()) [[likely]] {
        out.cursor += kWidth;
        detail::WriteDecimalDigitsExactly(out.cursor, value, kWidth);
        return;
    }
    WriteFraction(out, static_cast<int>(value), kWidth, kZeroFill);
}

// The row of a fraction: its divisor, width and fill, and its writer with them as constants.
template <int kDivisor, int kWidth, bool kZeroFill>
constexpr TokenRow FractionRow(std::string_view name, const char* about) noexcept {
    return {.name = name,
            .match = Match::Exactly,
            .tail = TailUse::Ignored,
            .write = WriteFractionOf<kDivisor, kWidth, kZeroFill>,
            .about = about,
            .width = kWidth,
            .divisor = kDivisor,
            .zeroFill = kZeroFill};
}

inline constexpr TokenRow kFractionTokens[] = {
    FractionRow<1, 3, false>("fff", "the milliseconds, blank-filled to three"),
    FractionRow<10, 2, false>("ff", "the hundredths, blank-filled to two"),
    FractionRow<100, 1, false>("f", "the tenths"),
    FractionRow<1, 3, true>("FFF", "the milliseconds, three digits"),
    FractionRow<10, 2, true>("FF", "the hundredths, two digits"),
    FractionRow<100, 1, true>("F", "the tenths"),
};

struct EventFamily {
    static constexpr enTokenFamily kCheckedAs = enTokenFamily::Event;  // the check's name
    static constexpr const auto& kRows = kEventTokens;
    static constexpr bool kEmptyIsWritten = false;
};

struct FractionFamily {
    static constexpr enTokenFamily kCheckedAs = enTokenFamily::Fraction;  // the check's name
    static constexpr const auto& kRows = kFractionTokens;
    static constexpr bool kEmptyIsWritten = false;
};

}  // namespace Quillet::Tokens
