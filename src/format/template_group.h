#pragma once

#include <cstring>

#include "format/bounded_out.h"

namespace Quillet::detail {

// One "{...}" group of a format template, read from behind its "{".
struct TemplateGroup {
    int index;         // argument index, or -1 for a dropped group
    const char* spec;  // first character behind the ":", or null without a format spec
    const char* next;  // behind the "}", or at the template's NUL for an unclosed group
};

inline const char* FindGroupEnd(const char* p) noexcept {
    while (*p != '\0' && *p != '}')
        ++p;
    return p;
}

inline const char* PastGroupEnd(const char* end) noexcept {
    return *end == '\0' ? end : end + 1;
}

// A group of any shape: a "$" anywhere makes it sequential, else its first digit (and the one
// behind, if any) positional; the spec starts behind the first ":" after that marker.
inline TemplateGroup ReadGroup(const char* body, int& counter) noexcept {
    const char* dollar = nullptr;
    const char* digit = nullptr;
    const char* end = body;
    for (; *end != '\0' && *end != '}'; ++end) {
        if (*end == '$') {
            if (dollar == nullptr) dollar = end;
        } else if (digit == nullptr && IsDecimalDigit(*end)) {
            digit = end;
        }
    }
    const char* specSearch;
    if (dollar != nullptr) {
        ++counter;
        specSearch = dollar + 1;
    } else if (digit != nullptr) {
        counter = digit[0] - '0';
        specSearch = digit + 1;
        if (IsDecimalDigit(*specSearch)) counter = counter * 10 + (*specSearch++ - '0');
        while (IsDecimalDigit(*specSearch))
            ++specSearch;
    } else {
        counter = -1;
        return {-1, nullptr, PastGroupEnd(end)};
    }
    const auto* colon = static_cast<const char*>(
        std::memchr(specSearch, ':', static_cast<std::size_t>(end - specSearch)));
    return {counter, colon != nullptr ? colon + 1 : nullptr, PastGroupEnd(end)};
}

}  // namespace Quillet::detail
