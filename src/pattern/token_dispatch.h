#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "format/inlining.h"
#include "quillet/pattern.h"
#include "quillet/types.h"

// How a handler finds a token's row in the tables of the token families it includes.
//
// A family is a struct with `kRows` (a constant table whose rows hold at least `name` and
// `match`), `kMatchIsFinal`, and `Write<I>(call, tail, tailLength)`, which writes row I. A
// handler is Dispatch<kNone, Families...>: it switches on the token's first character, and
// each case, generated from the tables at compile time, compares the rest of the names that
// begin with that character, in the order of the families and of their rows. So a row added
// to a table is found by every handler that includes its family, with no other edit.
namespace Quillet::Tokens {

// How a row's name matches a token.
enum class Match {
    Exactly,  // the token is the name: no tail
    Leading,  // the token begins with the name; the writer gets the rest as the tail
};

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

// The name's characters behind the first, which the switch has compared.
template <class Family, std::size_t I, std::size_t... K>
QUILLET_FORCE_INLINE bool SameRest(const char* token, std::index_sequence<K...>) noexcept {
    return ((token[K + 1] == Family::kRows[I].name[K + 1]) && ...);
}

template <class Family, std::size_t I>
QUILLET_FORCE_INLINE bool RowMatches(const char* token, int length) noexcept {
    constexpr auto& row = Family::kRows[I];
    constexpr int nameLength = static_cast<int>(row.name.size());
    if (row.match == Match::Exactly ? length != nameLength : length < nameLength) return false;
    return SameRest<Family, I>(token, std::make_index_sequence<row.name.size() - 1>{});
}

template <unsigned char First, int kNone, class Family, class... Rest>
QUILLET_FORCE_INLINE int TryFamilies(const TokenCall& call);

// Whether one token can match both rows: the test that lets a matched row's writer be the
// last call of its case.
template <class RowA, class RowB>
constexpr bool CanBothMatch(const RowA& a, const RowB& b) noexcept {
    if (a.match == Match::Exactly && b.match == Match::Exactly) return a.name == b.name;
    if (a.match == Match::Leading && b.match == Match::Leading) {
        return a.name.starts_with(b.name) || b.name.starts_with(a.name);
    }
    return a.match == Match::Exactly ? a.name.starts_with(b.name) : b.name.starts_with(a.name);
}

template <class Family, std::size_t I, class... Rest>
constexpr bool CanMatchInLaterFamilies() noexcept {
    bool can = false;
    (
        [&] {
            for (const auto& later : Rest::kRows)
                can = can || CanBothMatch(Family::kRows[I], later);
        }(),
        ...);
    return can;
}

template <unsigned char First, int kNone, class Family, std::size_t I, class... Rest>
QUILLET_FORCE_INLINE bool TryRow(const TokenCall& call, int& result) {
    if constexpr (static_cast<unsigned char>(Family::kRows[I].name[0]) != First) {
        return false;
    } else {
        if (!RowMatches<Family, I>(call.token, call.length)) return false;
        constexpr int nameLength = static_cast<int>(Family::kRows[I].name.size());
        const int written =
            Family::template Write<I>(call, call.token + nameLength, call.length - nameLength);
        if constexpr (Family::kMatchIsFinal) {
            result = written;
        } else if constexpr (CanMatchInLaterFamilies<Family, I, Rest...>()) {
            result = written > 0 ? written : TryFamilies<First, kNone, Rest...>(call);
        } else if constexpr (kNone == 0) {
            result = written;
        } else {
            result = written > 0 ? written : kNone;
        }
        return true;
    }
}

// Within a family the first row that matches writes the token; the next family is tried
// only when that row wrote nothing, its family's match is not final, and a row of a later
// family can match the same token. No two rows of different families can today, so every
// case ends in its writer's call.
template <unsigned char First, int kNone, class Family, class... Rest, std::size_t... I>
QUILLET_FORCE_INLINE bool WriteFirstMatch(const TokenCall& call, int& result,
                                          std::index_sequence<I...>) {
    return (TryRow<First, kNone, Family, I, Rest...>(call, result) || ...);
}

template <unsigned char First, int kNone, class Family, class... Rest>
QUILLET_FORCE_INLINE int TryFamilies(const TokenCall& call) {
    if constexpr (HasRowsBeginningWith<Family>(First)) {
        int result = kNone;
        if (WriteFirstMatch<First, kNone, Family, Rest...>(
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

}  // namespace dispatch

// The count the token's row wrote, or kNone when no row took it (none matched, or those that
// matched wrote nothing and are not final). Rows whose names begin with the same character
// are told apart by the rest of the name.
template <int kNone, class... Families>
QUILLET_FORCE_INLINE int Dispatch(const TokenCall& call) {
    static_assert((dispatch::NamesAreDispatchable<Families>() && ...),
                  "every token name is non-empty and begins with printable ASCII");
    if (call.length <= 0 || call.outRemaining <= 0) return kNone;
#define QUILLET_TOKEN_CASE(c) \
    case (c):                 \
        return dispatch::TryFamilies<(c), kNone, Families...>(call);
#define QUILLET_TOKEN_CASES_16(c)                                                                \
    QUILLET_TOKEN_CASE(c + 0)                                                                    \
    QUILLET_TOKEN_CASE(c + 1)                                                                    \
    QUILLET_TOKEN_CASE(c + 2)                                                                    \
    QUILLET_TOKEN_CASE(c + 3) QUILLET_TOKEN_CASE(c + 4) QUILLET_TOKEN_CASE(c + 5)                \
        QUILLET_TOKEN_CASE(c + 6) QUILLET_TOKEN_CASE(c + 7) QUILLET_TOKEN_CASE(c + 8)            \
            QUILLET_TOKEN_CASE(c + 9) QUILLET_TOKEN_CASE(c + 10) QUILLET_TOKEN_CASE(c + 11)      \
                QUILLET_TOKEN_CASE(c + 12) QUILLET_TOKEN_CASE(c + 13) QUILLET_TOKEN_CASE(c + 14) \
                    QUILLET_TOKEN_CASE(c + 15)
    static_assert(dispatch::kFirstCase == 32 && dispatch::kLastCase == 127);
    switch (static_cast<unsigned char>(call.token[0])) {
        QUILLET_TOKEN_CASES_16(32)
        QUILLET_TOKEN_CASES_16(48)
        QUILLET_TOKEN_CASES_16(64)
        QUILLET_TOKEN_CASES_16(80)
        QUILLET_TOKEN_CASES_16(96)
        QUILLET_TOKEN_CASES_16(112)
        default:
            return kNone;
    }
#undef QUILLET_TOKEN_CASES_16
#undef QUILLET_TOKEN_CASE
}

}  // namespace Quillet::Tokens
