#include <climits>
#include <cstring>
#include <stdexcept>

#include "quillet/string.h"
#include "services/counted_chars.h"

namespace Brontal::Utility::String {

namespace {

bool IsSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Writes the decimal digits of `value` so that they end at `end`; returns their start.
char* WriteDigitsBackwards(unsigned long long value, char* end) noexcept {
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

DString DecimalText(unsigned long long magnitude, bool negative) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* begin = WriteDigitsBackwards(magnitude, end);
    if (negative) *--begin = '-';
    return DString(begin, static_cast<int>(end - begin));
}

}  // namespace

void detail::ThrowStringTooLong() {
    throw std::length_error("string too long");
}

DString::DString(const StringView_Base<char>& view)
    : m_chars(detail::CopyChars(view.characters, view.length)) {}

DString::DString(const char* characters, int count)
    : m_chars(detail::CopyChars(characters, count)) {}

DString::DString(const DString& other)
    : m_chars(detail::CopyChars<char>(other.m_chars, other.GetLength())) {}

DString::~DString() {
    detail::ReleaseChars(m_chars);
}

DString& DString::operator=(const DString& other) {
    if (this != &other) *this = DString(other);
    return *this;
}

DString& DString::operator=(DString&& other) noexcept {
    if (this != &other) {
        detail::ReleaseChars(m_chars);
        m_chars = other.m_chars;
        other.m_chars = nullptr;
    }
    return *this;
}

DString& DString::operator=(const StringView_Base<char>& view) {
    // The view may point into this string's own characters: copy before releasing.
    return *this = DString(view);
}

int DString::GetLength() const noexcept {
    return detail::LengthOf(m_chars);
}

DString::operator std::string_view() const noexcept {
    if (!m_chars) return {};
    return {m_chars, static_cast<std::size_t>(GetLength())};
}

char* DString::GetBufferSetLength(int count) {
    if (count < 0) count = 0;
    if (!m_chars || detail::HeaderOf(m_chars)->capacity < count) {
        char* grown = detail::AllocateChars<char>(count);
        int keep = GetLength() < count ? GetLength() : count;
        if (keep) std::memcpy(grown, m_chars, keep);
        detail::ReleaseChars(m_chars);
        m_chars = grown;
    }
    detail::SetLength(m_chars, count);
    return m_chars;
}

DString DString::Left(int count) const {
    if (count > GetLength()) count = GetLength();
    return DString(m_chars, count);
}

void DString::TrimLeft() {
    int length = GetLength();
    int skip = 0;
    while (skip < length && IsSpace(m_chars[skip]))
        ++skip;
    if (skip == 0) return;
    std::memmove(m_chars, m_chars + skip, length - skip);
    detail::SetLength(m_chars, length - skip);
}

void DString::TrimRight() {
    int length = GetLength();
    while (length > 0 && IsSpace(m_chars[length - 1]))
        --length;
    if (m_chars) detail::SetLength(m_chars, length);
}

void DString::MakeUpper() {
    int length = GetLength();
    for (int i = 0; i < length; ++i) {
        if (m_chars[i] >= 'a' && m_chars[i] <= 'z')
            m_chars[i] = static_cast<char>(m_chars[i] - 'a' + 'A');
    }
}

DString DString::From(int value) {
    // The magnitude is taken in unsigned arithmetic, so INT_MIN needs no special case.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    return DecimalText(magnitude, value < 0);
}

DString DString::From(Quillet::ULong value) {
    return DecimalText(value, false);
}

template <>
int DString::To<int>() const {
    const char* p = m_chars ? m_chars : "";
    while (IsSpace(*p))
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Accumulate towards the limit of the sign in hand; stop growing once it is passed.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit) magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool DString::operator==(const StringView_Base<char>& view) const noexcept {
    int length = view.characters && view.length > 0 ? view.length : 0;
    if (length != GetLength()) return false;
    return length == 0 || std::memcmp(m_chars, view.characters, length) == 0;
}

DString operator+(const DString& left, const DString& right) {
    DString result;
    result.m_chars =
        detail::ConcatChars<char>(left.m_chars, left.GetLength(), right.m_chars, right.GetLength());
    return result;
}

DString operator+(const DString& left, const StringView_Base<char>& right) {
    DString result;
    result.m_chars =
        detail::ConcatChars<char>(left.m_chars, left.GetLength(), right.characters, right.length);
    return result;
}

DString operator+(const DString& left, char right) {
    DString result;
    result.m_chars = detail::ConcatChars<char>(left.m_chars, left.GetLength(), &right, 1);
    return result;
}

}  // namespace Brontal::Utility::String
