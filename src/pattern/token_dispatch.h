#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "format/bounded_out.h"
#include "format/inlining.h"
#include "pattern/token_row.h"
#include "pattern/token_tail.h"
#include "quillet/pattern.h"
#include "quillet/pattern_check.h"
#include "quillet/types.h"

// How a handler finds a token's row in the tables of the token families it includes.
//
// A family is a struct with `kRows` (a constant table of TokenRow), `kEmptyIsWritten` and
// `kCheckedAs`, the family the pattern check names. A handler is Dispatch<kNone, Families...>: the
// token's first character picks a case from a table, and each case, generated from the tables at
// compile time, compares the rest of the names that begin with that character, in the order of the
// families and of their rows, reads the token's tail into the row's spec and calls the row's
// writer on the output that it opened over the handler's buffer. So a row added to a table is
// found by every handler that includes its family, with no other edit. No token can match rows
// of two families of one handler (Dispatch asserts it), so the row found is the one that
// writes the token: nothing falls through to a later family.
namespace Quillet::Tokens {

// What a handler was given, for the family that writes the token.
struct TokenCall {
    const char* token;
    int length;
    char* out;
    int outRemaining;
    const LoggingEvent* event;  // layouts only
    const Int64* time;          // the moment of the date parts
};

namespace dispatch {

inline constexpr unsigned kFirstCase = 32;  // the names' first characters: printable ASCII
inline constexpr unsigned kLastCase = 127;

template <class Family>
constexpr bool NamesAreDispatchable() noexcept {
    for (const auto& row : Family::kRows) {
        if (row.name.empty()) return false;
        const auto first = static_cast<unsigned char>(row.name[0]);
        if (first < kFirstCase || first > kLastCase) return false;
    }
    return true;
}

template <class Family>
constexpr bool HasRowsBeginningWith(unsigned char first) noexcept {
    for (const auto& row : Family::kRows) {
        if (static_cast<unsigned char>(row.name[0]) == first) return true;
    }
    return false;
}

// The word that a load of `Width` bytes of a token gives where the token holds the name's
// characters [From, From + Width).
template <std::size_t Width>
using WordOf = std::conditional_t<
    Width == 1, std::uint8_t,
    std::conditional_t<Width == 2, std::uint16_t,
                       std::conditional_t<Width == 4, std::uint32_t, std::uint64_t>>>;

template <class Family, std::size_t I, std::size_t From, std::size_t Width>
constexpr WordOf<Width> NameWord() noexcept {
    static_assert(std::endian::native == std::endian::little ||
                  std::endian::native == std::endian::big);
    WordOf<Width> word = 0;
    for (std::size_t k = 0; k < Width; ++k) {
        const auto byte =
            static_cast<WordOf<Width>>(static_cast<unsigned char>(Family::kRows[I].name[From + k]));
        const std::size_t shift = std::endian::native == std::endian::little ? k : Width - 1 - k;
        word = static_cast<WordOf<Width>>(word | (byte << (8 * shift)));
    }
    return word;
}

template <class Family, std::size_t I, std::size_t From, std::size_t Width>
QUILLET_FORCE_INLINE bool SameWord(const char* token) noexcept {
    WordOf<Width> word;
    std::memcpy(&word, token + From, Width);
    return word == NameWord<Family, I, From, Width>();
}

// The name's characters [From, end) against the token's, in as few loads of 1, 2, 4 or 8
// bytes as cover them; two loads may overlap. The caller has checked that the token holds
// the whole name, so no load reaches past it. Words instead of characters: a layout line
// compares a dozen names, and one load covers most of a name.
template <class Family, std::size_t I, std::size_t From>
QUILLET_FORCE_INLINE bool SameFrom(const char* token) noexcept {
    constexpr std::size_t end = Family::kRows[I].name.size();
    constexpr std::size_t left = end - From;
    if constexpr (left == 0) {
        return true;
    } else {
        constexpr std::size_t width = left >= 8 ? 8 : left >= 4 ? 4 : left >= 2 ? 2 : 1;
        if constexpr (left == width) {
            return SameWord<Family, I, From, width>(token);
        } else if constexpr (left <= 2 * width) {
            return SameWord<Family, I, From, width>(token) &&
                   SameWord<Family, I, end - width, width>(token);
        } else {
            return SameWord<Family, I, From, 8>(token) && SameFrom<Family, I, From + 8>(token);
        }
    }
}

// The switch has compared the first character; a name of 2, 4 or 8 characters is compared
// again whole, which takes one load instead of two.
template <class Family, std::size_t I>
QUILLET_FORCE_INLINE bool RowMatches(const char* token, int length) noexcept {
    constexpr auto& row = Family::kRows[I];
    constexpr std::size_t nameSize = row.name.size();
    constexpr int nameLength = static_cast<int>(nameSize);
    if (!LengthMatches(row.match, length, nameLength)) return false;
    constexpr std::size_t from = nameSize == 2 || nameSize == 4 || nameSize == 8 ? 0 : 1;
    return SameFrom<Family, I, from>(token);
}

// Whether one token can match both rows.
template <class RowA, class RowB>
constexpr bool CanBothMatch(const RowA& a, const RowB& b) noexcept {
    if (a.match == Match::Exactly && b.match == Match::Exactly) return a.name == b.name;
    if (a.match == Match::Leading && b.match == Match::Leading) {
        return a.name.starts_with(b.name) || b.name.starts_with(a.name);
    }
    return a.match == Match::Exactly ? a.name.starts_with(b.name) : b.name.starts_with(a.name);
}

template <class Family, class Other>
constexpr bool CanShareAToken() noexcept {
    for (const auto& row : Family::kRows) {
        for (const auto& other : Other::kRows) {
            if (CanBothMatch(row, other)) return true;
        }
    }
    return false;
}

// Whether some token can match rows of two of the families.
template <class Family, class... Rest>
constexpr bool TwoFamiliesCanShareAToken() noexcept {
    if constexpr (sizeof...(Rest) == 0) {
        return false;
    } else {
        return (CanShareAToken<Family, Rest>() || ...) || TwoFamiliesCanShareAToken<Rest...>();
    }
}

// Whether the family makes the row's value one name of a path (the file-name handler's
// standard rows, for those rows that ask for it).
template <class Family>
constexpr bool WritesOneName(const TokenRow& row) noexcept {
    if constexpr (requires { Family::OneName(nullptr, 0); }) {
        return row.oneNameInFileName;
    } else {
        return false;
    }
}

// Row I of the family on the handler's buffer, through the output the case opens over it,
// closed with its NUL behind the text; the count written.
template <class Family, std::size_t I>
QUILLET_FORCE_INLINE int WriteRow(const TokenCall& call) {
    constexpr const TokenRow& row = Family::kRows[I];
    if constexpr (row.bare) {
        if (call.outRemaining < 2) return 0;  // no room for the character: left as it was
    }
    constexpr int nameLength = static_cast<int>(row.name.size());
    const TokenSpec spec = ReadSpec(row.tail, call.token + nameLength, call.length - nameLength);
    const TokenSource source{call.event, call.time};
    detail::BoundedOut out = detail::BoundedOut::Over(call.out, call.outRemaining);
    constexpr TokenWriter write = row.write;
    write(out, spec, source);
    if constexpr (WritesOneName<Family>(row)) {
        Family::OneName(call.out, out.WrittenSince(call.out));
    }
    return out.Finish();
}

template <unsigned char First, int kNone, class Family, std::size_t I>
QUILLET_FORCE_INLINE bool TryRow(const TokenCall& call, int& result) {
    if constexpr (static_cast<unsigned char>(Family::kRows[I].name[0]) != First) {
        return false;
    } else {
        if (!RowMatches<Family, I>(call.token, call.length)) return false;
        const int written = WriteRow<Family, I>(call);
        if constexpr (Family::kEmptyIsWritten || kNone == 0) {
            result = written;
        } else {
            result = written > 0 ? written : kNone;
        }
        return true;
    }
}

// Within a family the first row that matches writes the token.
template <unsigned char First, int kNone, class Family, std::size_t... I>
QUILLET_FORCE_INLINE bool WriteFirstMatch(const TokenCall& call, int& result,
                                          std::index_sequence<I...>) {
    return (TryRow<First, kNone, Family, I>(call, result) || ...);
}

template <unsigned char First, int kNone, class Family, class... Rest>
QUILLET_FORCE_INLINE int TryFamilies(const TokenCall& call) {
    if constexpr (HasRowsBeginningWith<Family>(First)) {
        int result = kNone;
        if (WriteFirstMatch<First, kNone, Family>(
                call, result, std::make_index_sequence<std::size(Family::kRows)>{})) {
            return result;
        }
    }
    if constexpr (sizeof...(Rest) == 0) {
        return kNone;
    } else {
        return TryFamilies<First, kNone, Rest...>(call);
    }
}

// A case: the rows whose names begin with one character. Its parameters are a handler's, in
// the registers in which the handler received them; the case opens the output over the
// handler's buffer for the row's writer.
using Case = int (*)(const char* token, int length, char* out, int outRemaining,
                     const LoggingEvent* event, const Int64* time);

template <unsigned char First, int kNone, class... Families>
QUILLET_OUT_OF_LINE int CaseOf(const char* token, int length, char* out, int outRemaining,
                               const LoggingEvent* event, const Int64* time) {
    const TokenCall call{token, length, out, outRemaining, event, time};
    return TryFamilies<First, kNone, Families...>(call);
}

template <int kNone>
int NoCase(const char*, int, char*, int, const LoggingEvent*, const Int64*) {
    return kNone;
}

template <unsigned char First, int kNone, class... Families>
constexpr Case CaseFor() noexcept {
    if constexpr ((HasRowsBeginningWith<Families>(First) || ...)) {
        return &CaseOf<First, kNone, Families...>;
    } else {
        return &NoCase<kNone>;
    }
}

template <int kNone, class... Families, std::size_t... First>
constexpr std::array<Case, sizeof...(First)> CasesFor(std::index_sequence<First...>) noexcept {
    return {{CaseFor<static_cast<unsigned char>(First), kNone, Families...>()...}};
}

// One case for every value of a first character, so that the character picks its case
// without a range check; a call through the table costs less than a switch that inlines every
// case into the handler.
template <int kNone, class... Families>
inline constexpr std::array<Case, 256> kCases =
    CasesFor<kNone, Families...>(std::make_index_sequence<256>{});

}  // namespace dispatch

// The count the token's row wrote, or kNone when no row took it (none matched, or the row
// wrote nothing and its family's empty value is not written). Rows whose names begin with the
// same character are told apart by the rest of the name.
template <int kNone, class... Families>
QUILLET_FORCE_INLINE int Dispatch(const TokenCall& call) {
    static_assert((dispatch::NamesAreDispatchable<Families>() && ...),
                  "every token name is non-empty and begins with printable ASCII");
    static_assert(!dispatch::TwoFamiliesCanShareAToken<Families...>(),
                  "no token can match rows of two families of one handler");
    if (call.length <= 0 || call.outRemaining <= 0) return kNone;
    const auto first = static_cast<unsigned char>(call.token[0]);
    return dispatch::kCases<kNone, Families...>[first](call.token, call.length, call.out,
                                                       call.outRemaining, call.event, call.time);
}

}  // namespace Quillet::Tokens
