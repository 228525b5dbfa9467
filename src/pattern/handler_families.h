#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "pattern/date_part_tokens.h"
#include "pattern/file_name_tokens.h"
#include "pattern/layout_tokens.h"
#include "pattern/standard_tokens.h"
#include "pattern/token_dispatch.h"
#include "pattern/token_row.h"

// The families that each handler includes, in the order in which it tries them: the one
// statement of them that the handlers, the compiled layout and the pattern check read. And a
// lookup that finds at run time, in the same tables and by the same rules, the row with which
// a handler writes a token, so that the compiled layout and the check know every row that the
// handlers know.
namespace Quillet::Tokens {

template <class... Families>
struct FamilyList {};

using StandardFamilies = FamilyList<StandardFamily>;
using DatePartFamilies = FamilyList<DatePartFamily>;
using LayoutFamilies = FamilyList<StandardFamily, EventFamily, DatePartFamily, FractionFamily>;
// The standard rows as a file name writes them: the thread's context values as one name each.
using FileNameFamilies = FamilyList<FileNameStandardFamily, FileNameFamily, DatePartFamily>;

// The family's place in the list.
template <class Family, class... Families>
constexpr int IndexIn(FamilyList<Families...>) noexcept {
    int index = 0;
    int found = -1;
    ((std::is_same_v<Family, Families> ? (found = index, ++index) : ++index), ...);
    return found;
}

template <int kNone, class... Families>
QUILLET_FORCE_INLINE int DispatchOver(FamilyList<Families...>, const TokenCall& call) {
    return Dispatch<kNone, Families...>(call);
}

// Dispatch's rule for one row (RowMatches), on a token known only at run time.
template <class Row>
constexpr bool NameMatches(const Row& row, std::string_view token) noexcept {
    return LengthMatches(row.match, static_cast<int>(token.size()),
                         static_cast<int>(row.name.size())) &&
           token.starts_with(row.name);
}

namespace lookup {

template <class Family>
constexpr int FirstMatchingRow(std::string_view token) noexcept {
    int index = 0;
    for (const auto& row : Family::kRows) {
        if (NameMatches(row, token)) return index;
        ++index;
    }
    return -1;
}

template <class Use, class Family, class... Rest>
bool UseFirstMatch(std::string_view token, Use& use) {
    const int row = FirstMatchingRow<Family>(token);
    if (row >= 0) {
        use(Family{}, row);
        return true;
    }
    if constexpr (sizeof...(Rest) == 0) {
        return false;
    } else {
        return UseFirstMatch<Use, Rest...>(token, use);
    }
}

}  // namespace lookup

// Calls use(Family{}, rowIndex) with the first row, in the order of the families and of their
// rows, whose name matches `token`: the row that Dispatch over `families` calls. False, and no
// call, when no row matches.
template <class... Families, class Use>
bool UseMatchingRow(FamilyList<Families...>, std::string_view token, Use&& use) {
    return lookup::UseFirstMatch<Use, Families...>(token, use);
}

}  // namespace Quillet::Tokens
