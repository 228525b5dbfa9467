// Character storage shared by DString and WString: a small header with the length and the
// capacity lies just before the characters, so the string object stays one pointer and its
// length is known without a scan.
#pragma once

#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>

#include "quillet/string.h"

namespace Brontal::Utility::String::detail {

// CharsHeader and the read-only HeaderOf are the public header's, which DString::View reads.
template <class Char>
CharsHeader* HeaderOf(Char* chars) noexcept {
    return reinterpret_cast<CharsHeader*>(chars) - 1;
}

template <class Char>
int LengthOf(const Char* chars) noexcept {
    return chars ? HeaderOf(chars)->length : 0;
}

// Room for `capacity` characters and a zero; the text starts empty.
template <class Char>
Char* AllocateChars(int capacity) {
    std::size_t bytes =
        sizeof(CharsHeader) + (static_cast<std::size_t>(capacity) + 1) * sizeof(Char);
    auto* header = static_cast<CharsHeader*>(::operator new(bytes));
    header->length = 0;
    header->capacity = capacity;
    auto* chars = reinterpret_cast<Char*>(header + 1);
    chars[0] = Char{};
    return chars;
}

template <class Char>
void ReleaseChars(Char* chars) noexcept {
    if (chars) ::operator delete(HeaderOf(chars));
}

template <class Char>
void SetLength(Char* chars, int length) noexcept {
    HeaderOf(chars)->length = length;
    chars[length] = Char{};
}

// A new buffer holding `first` then `second`; null when both are empty.
template <class Char>
Char* ConcatChars(const Char* first, int firstCount, const Char* second, int secondCount) {
    if (!first || firstCount < 0) firstCount = 0;
    if (!second || secondCount < 0) secondCount = 0;
    if (firstCount > INT_MAX - secondCount) throw std::length_error("string too long");
    int total = firstCount + secondCount;
    if (total == 0) return nullptr;
    Char* chars = AllocateChars<Char>(total);
    if (firstCount) std::memcpy(chars, first, firstCount * sizeof(Char));
    if (secondCount) std::memcpy(chars + firstCount, second, secondCount * sizeof(Char));
    SetLength(chars, total);
    return chars;
}

template <class Char>
Char* CopyChars(const Char* text, int count) {
    return ConcatChars<Char>(text, count, nullptr, 0);
}

}  // namespace Brontal::Utility::String::detail
